#include "regesapi/RegisterExchange.h"

#include "core/DataModule.h"
#include "files/File.h"
#include "regesapi/ApiError.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>

namespace regesapi {

namespace {

using reges::StoredEntry;
using reges::StoredState;

const QString kSettingsSection = QStringLiteral("REGES");
const QString kConsumerKey = QStringLiteral("ConsumerId");

void pauseFor(std::chrono::milliseconds pause)
{
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec();
}

bool acknowledged(const StoredEntry &entry)
{
    return entry.state != StoredState::Sending;
}

// The stored entry a result answers: by its receipt, or, for a message sent again after its
// receipt was lost, by its message id while it waits.
StoredEntry *answered(std::vector<StoredEntry> &entries, const MessageResult &result)
{
    for (StoredEntry &e : entries)
        if (!e.receipt.isEmpty() && e.receipt.compare(result.responseId, Qt::CaseInsensitive) == 0)
            return &e;
    for (StoredEntry &e : entries)
        if ((e.state == StoredState::Sending || e.state == StoredState::Sent) &&
            e.messageId.compare(result.messageId, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

files::File openLock(const QString &path)
{
    files::File lock =
        files::File::openRegular(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (!lock.isOpen())
        throw ApiError(ApiError::Kind::NotConfigured,
                       QStringLiteral("Fisierul de blocare %1 nu poate fi deschis.").arg(path));
    return lock;
}

} // namespace

QString exchangeLockPath(const DataModule &dm)
{
    return dm.tablePath(QStringLiteral("Reges.lck"));
}

RegisterExchange::RegisterExchange(DataModule &dm, RegisterApi &api, std::chrono::milliseconds wait,
                                   Report report)
    : m_dm(dm), m_api(api), m_report(std::move(report))
{
    m_lockFile = std::make_unique<files::File>(openLock(exchangeLockPath(dm)));
    QElapsedTimer waited;
    waited.start();
    while (!m_lockFile->tryLock(true)) {
        if (waited.elapsed() > wait.count())
            throw ApiError(ApiError::Kind::NotAnswering,
                           QStringLiteral("Alt calculator trimite catre REGES din aceasta baza "
                                          "de date; incercati din nou mai tarziu."));
        pauseFor(std::chrono::milliseconds(200));
    }
    m_consumer = consumerId(dm);
    m_api.signOn();
}

RegisterExchange::~RegisterExchange() = default;

QString RegisterExchange::consumerId(DataModule &dm)
{
    QString id = dm.ReadSetting(kSettingsSection, kConsumerKey).trimmed();
    if (QUuid::fromString(id).isNull()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        dm.WriteSetting(kSettingsSection, kConsumerKey, id);
    }
    return id;
}

void RegisterExchange::send(const Outgoing &outgoing)
{
    StoredEntry entry = outgoing.entry;
    for (const StoredEntry &stored : reges::ReadEntries(m_dm))
        if (stored.messageId == entry.messageId) {
            if (acknowledged(stored))
                return;
            entry.receipt = stored.receipt;
        }
    entry.state = StoredState::Sending;
    entry.changed = QDate::currentDate();
    reges::WriteEntry(m_dm, entry);
    try {
        entry.receipt = m_api.send(entry.operation, outgoing.xml);
    } catch (const ApiError &e) {
        if (e.kind() != ApiError::Kind::SchemaRefused)
            throw;
        entry.state = StoredState::Refused;
        entry.explanation = QStringLiteral("Respins fata de schema: ") + e.detail();
        reges::WriteEntry(m_dm, entry);
        m_report(QStringLiteral("%1: respins fata de schema").arg(entry.operation));
        return;
    }
    entry.state = StoredState::Sent;
    reges::WriteEntry(m_dm, entry);
    m_report(QStringLiteral("%1: trimis, recipisa %2").arg(entry.operation, entry.receipt));
}

bool RegisterExchange::store(const MessageResult &result)
{
    std::vector<StoredEntry> entries = reges::ReadEntries(m_dm);
    StoredEntry *entry = answered(entries, result);
    if (!entry || (entry->state == StoredState::Accepted && !result.success)) {
        m_dm.AddLog(QStringLiteral("REGES: rezultat fara mesaj asteptat, %1 %2 %3")
                        .arg(result.operation, result.responseId,
                             result.success ? QStringLiteral("SUCCES") : result.description));
        return false;
    }
    if (entry->receipt.isEmpty())
        entry->receipt = result.responseId;
    entry->changed = QDate::currentDate();
    entry->explanation = result.description;
    if (result.success && !result.ref.isEmpty()) {
        if (entry->operation == u"InregistrareSalariat")
            entry->employeeRef = result.ref;
        else if (entry->operation == u"AdaugareContract" && entry->contractRef.isEmpty())
            entry->contractRef = result.ref;
    }
    if (!result.relatedResultsExpected)
        entry->state = result.success ? StoredState::Accepted : StoredState::Refused;
    reges::WriteEntry(m_dm, *entry);
    m_report(QStringLiteral("%1: %2 %3")
                 .arg(entry->operation,
                      result.success ? QStringLiteral("acceptat") : QStringLiteral("refuzat"),
                      result.description));
    return true;
}

int RegisterExchange::collectResults(std::chrono::milliseconds budget,
                                     std::chrono::milliseconds pause)
{
    QElapsedTimer elapsed;
    elapsed.start();
    int stored = 0;
    while (true) {
        const std::optional<MessageResult> result = m_api.readResult(m_consumer);
        if (result) {
            stored += store(*result) ? 1 : 0;
            m_api.commitRead(m_consumer);
            continue;
        }
        const auto entries = reges::ReadEntries(m_dm);
        const bool waiting = std::any_of(entries.begin(), entries.end(), [](const StoredEntry &e) {
            return e.state == StoredState::Sent;
        });
        if (!waiting || elapsed.elapsed() + pause.count() > budget.count())
            return stored;
        pauseFor(pause);
    }
}

} // namespace regesapi
