#include "TestSupport.h"

#include "app/TForm1.h"
#include "engine/dbf/TableStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace testenv {

namespace {
QString g_root;

const char *const kFolders[] = {"data", "config", "tmp", "home", "runtime"};
} // namespace

void setUp(const QString &root)
{
    g_root = root;
    qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
    qputenv("TMPDIR", (root + "/tmp").toLocal8Bit());
    qputenv("HOME", (root + "/home").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toLocal8Bit());
    // A value inherited from the account running the tests could point outside the root.
    qunsetenv("XDG_DOCUMENTS_DIR");
    reset();
}

void reset()
{
    // The current folder may lie inside one that is about to be deleted, as after a test that
    // worked in a backup.
    QDir::setCurrent(g_root);
    for (const char *folder : kFolders) {
        QDir(g_root + u'/' + QLatin1String(folder)).removeRecursively();
        QDir().mkpath(g_root + u'/' + QLatin1String(folder));
    }
    // The XDG rules want the runtime folder open to its owner alone, and it has just been made
    // anew with default rights.
    QFile::setPermissions(g_root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString root()
{
    return g_root;
}

QString home()
{
    return g_root + QStringLiteral("/home");
}

Messages::Messages()
{
    // The responder keeps this object's address, so the destructor has to clear it. Use one
    // Messages object at a time: the end of a second one would also silence the first.
    TErori::setResponder([this](const MessageCall &call) {
        m_calls.append(call);
        return m_script.isEmpty() ? TErori::Result::Renunt : m_script.takeFirst();
    });
}

Messages::~Messages()
{
    TErori::clearResponder();
}

QStringList Messages::titles() const
{
    QStringList titles;
    for (const MessageCall &call : m_calls)
        titles << call.title;
    return titles;
}

std::unique_ptr<app::Program> start(const QStringList &arguments, const QDateTime &now)
{
    auto program = std::make_unique<app::Program>(
        app::StartupOptions{arguments, QStringLiteral(VEMORA_PROGRAM), [now] { return now; }});
    try {
        program->form1().Timer1Timer();
    } catch (const std::exception &error) {
        // In the program the error report would show it; here it fails the test.
        QTest::qFail(error.what(), __FILE__, __LINE__);
    }
    return program;
}

void whenShown(const char *className, std::function<void(QWidget *)> action)
{
    const QString name = QString::fromLatin1(className);
    auto attempts = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [name, action, attempts, poll] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && name == QLatin1String(widget->metaObject()->className())) {
                action(widget);
                *poll = nullptr; // breaks the cycle of the shared function
                return;
            }
        }
        // Tries are 10 ms apart, so the wait lasts about 200 times 10 ms, or 2 seconds.
        if (++*attempts > 200) {
            QTest::qFail(qPrintable(name + QStringLiteral(" was never shown")), __FILE__, __LINE__);
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

int recordsInFile(const QString &path)
{
    engine::TableStore store;
    return store.read(path)->recordCount();
}

int liveRecords(const QString &path)
{
    engine::TableStore store;
    const engine::TablePtr table = store.read(path);
    int live = 0;
    for (int r = 0; r < table->recordCount(); ++r)
        live += table->isDeleted(r) ? 0 : 1;
    return live;
}

} // namespace testenv
