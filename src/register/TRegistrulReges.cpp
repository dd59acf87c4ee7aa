#include "register/TRegistrulReges.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "reges/RegisterReader.h"
#include "register/TTrimiteReges.h"
#include "ui/GradientPanel.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"
#include "ui/TErori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace reges;

const QColor kLateColour(250, 214, 210);
const QColor kDueColour(255, 240, 190);

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QString detailOf(const Entry &e)
{
    if (e.state == EntryState::Incomplete)
        return QStringLiteral("lipseste ") + e.missing.join(QStringLiteral(", "));
    if (e.state == EntryState::Refused)
        return e.explanation;
    return {};
}

bool settable(const Entry &e)
{
    return e.state == EntryState::ToSend || e.state == EntryState::Incomplete ||
           e.state == EntryState::Refused;
}

} // namespace

TRegistrulReges::TRegistrulReges(DataModule &dm, QString application, QString version,
                                 QWidget *parent)
    : VemoraDialog(parent), m_dm(dm), m_application(std::move(application)),
      m_version(std::move(version))
{
    setupUi();
    connect(Unitate, &QComboBox::currentIndexChanged, this,
            guarded(this, &TRegistrulReges::UnitateChange));
    connect(Toate, &QCheckBox::toggled, this, guarded(this, &TRegistrulReges::UnitateChange));
    connect(Lista, &QTableWidget::itemSelectionChanged, this,
            guarded(this, &TRegistrulReges::ListaSelect));
    connect(ManualB, &QPushButton::clicked, this, guarded(this, &TRegistrulReges::ManualBClick));
    connect(TrimiteB, &QPushButton::clicked, this, guarded(this, &TRegistrulReges::TrimiteBClick));
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
}

void TRegistrulReges::setupUi()
{
    setObjectName(QStringLiteral("TRegistrulReges"));
    setWindowTitle(QStringLiteral("Registrul REGES"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(980, 620);

    Unitate = new QComboBox(this);
    Unitate->setObjectName(QStringLiteral("Unitate"));
    Unitate->setMinimumContentsLength(30);
    Toate = new QCheckBox(QStringLiteral("&Arata si cele acceptate"), this);
    Toate->setObjectName(QStringLiteral("Toate"));
    auto *filters = new QHBoxLayout;
    auto *unitLabel = new QLabel(QStringLiteral("&Unitatea:"), this);
    unitLabel->setBuddy(Unitate);
    filters->addWidget(unitLabel);
    filters->addWidget(Unitate);
    filters->addSpacing(16);
    filters->addWidget(Toate);
    filters->addStretch();

    Lista = new QTableWidget(0, 7, this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setHorizontalHeaderLabels({QStringLiteral("Unitatea"), QStringLiteral("Operatia"),
                                      QStringLiteral("Salariatul"), QStringLiteral("Nr. contract"),
                                      QStringLiteral("Termen"), QStringLiteral("Starea"),
                                      QStringLiteral("Ce lipseste / raspunsul registrului")});
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->setWordWrap(false);
    Lista->setAccessibleName(QStringLiteral("Inregistrarile pentru registru"));

    Mesaj = new QPlainTextEdit(this);
    Mesaj->setObjectName(QStringLiteral("Mesaj"));
    Mesaj->setReadOnly(true);
    Mesaj->setLineWrapMode(QPlainTextEdit::NoWrap);
    Mesaj->setAccessibleName(QStringLiteral("Mesajul inregistrarii alese"));
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(Lista);
    split->addWidget(Mesaj);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    Stare = new QLabel(this);
    Stare->setObjectName(QStringLiteral("Stare"));
    ManualB = new QPushButton(QStringLiteral("Introdus &manual"), this);
    ManualB->setObjectName(QStringLiteral("ManualB"));
    ManualB->setAutoDefault(false);
    ManualB->setToolTip(QStringLiteral("Inregistrarea aleasa a fost introdusa in aplicatia web a "
                                       "registrului"));
    TrimiteB = new QPushButton(QStringLiteral("&Trimite unitatea..."), this);
    TrimiteB->setObjectName(QStringLiteral("TrimiteB"));
    TrimiteB->setAutoDefault(false);
    TrimiteB->setToolTip(QStringLiteral("Trimite registrului tot ce are de trimis unitatea "
                                        "aleasa"));
    CloseBut = new QPushButton(QStringLiteral("&Inchide"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    CloseBut->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Stare, 1);
    buttons->addWidget(TrimiteB);
    buttons->addWidget(ManualB);
    buttons->addWidget(CloseBut);

    auto *body = new QVBoxLayout;
    body->addLayout(filters);
    body->addWidget(split, 1);
    body->addLayout(buttons);
    StackHeadingBody(this,
                     QStringLiteral("Registrul general de evidenta a salariatilor "
                                    "(REGES-Online)"),
                     body);
}

void TRegistrulReges::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
}

TRegistrulReges::~TRegistrulReges()
{
    if (m_reading.joinable())
        m_reading.join();
}

void TRegistrulReges::workOut()
{
    m_entries = workOutEntries(m_dm, m_today());
    listUnits();
}

void TRegistrulReges::listUnits()
{
    const qint64 chosen = Unitate->currentData().toLongLong();
    const QSignalBlocker quiet(Unitate);
    Unitate->clear();
    Unitate->addItem(QStringLiteral("(toate unitatile)"), qint64(0));
    for (const UnitRow &u : readRegisterRows(m_dm).units)
        Unitate->addItem(u.name.trimmed(), u.id);
    Unitate->setCurrentIndex(std::max(0, Unitate->findData(chosen)));
}

void TRegistrulReges::show()
{
    QHash<qint64, QString> units;
    for (int i = 1; i < Unitate->count(); ++i)
        units.insert(Unitate->itemData(i).toLongLong(), Unitate->itemText(i));
    const qint64 unit = Unitate->currentData().toLongLong();
    const QDate today = m_today();
    Lista->setRowCount(0);
    m_shown.clear();
    int late = 0;
    int due = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        if ((unit != 0 && e.unitId != unit) || (!Toate->isChecked() && isSettled(e.state)))
            continue;
        const int row = Lista->rowCount();
        Lista->insertRow(row);
        const QStringList texts = {units.value(e.unitId),
                                   operationName(e.operation),
                                   e.employeeName,
                                   e.contractNumber,
                                   e.deadline.toString(QStringLiteral("dd.MM.yyyy")),
                                   entryStateText(e.state),
                                   detailOf(e)};
        for (int column = 0; column < texts.size(); ++column)
            Lista->setItem(row, column, cell(texts[column]));
        const Urgency urgent = isSettled(e.state) ? Urgency::None : urgency(e.deadline, today);
        if (urgent != Urgency::None) {
            (urgent == Urgency::Late ? late : due) += 1;
            for (int column = 0; column < Lista->columnCount(); ++column)
                Lista->item(row, column)
                    ->setBackground(urgent == Urgency::Late ? kLateColour : kDueColour);
        }
        m_shown.push_back(i);
    }
    Lista->resizeColumnsToContents();
    Lista->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    Stare->setText(QStringLiteral("%1 inregistrari, %2 cu termenul depasit, %3 scadente in cel "
                                  "mult doua zile lucratoare")
                       .arg(m_shown.size())
                       .arg(late)
                       .arg(due));
    if (!m_shown.empty())
        Lista->selectRow(0);
    else
        ListaSelect();
}

const Entry *TRegistrulReges::selected() const
{
    const int row = Lista->currentRow();
    if (row < 0 || row >= int(m_shown.size()) || Lista->selectedItems().isEmpty())
        return nullptr;
    return &m_entries[m_shown[std::size_t(row)]];
}

void TRegistrulReges::UnitateChange()
{
    show();
}

void TRegistrulReges::ListaSelect()
{
    const Entry *e = selected();
    ManualB->setEnabled(e != nullptr && settable(*e));
    if (e == nullptr) {
        Mesaj->clear();
        return;
    }
    if (e->stored() && !e->facts.header.messageId.isEmpty() && isSettled(e->state)) {
        Mesaj->setPlainText(QStringLiteral("Registrul are aceasta inregistrare (%1).")
                                .arg(entryStateText(e->state)));
        return;
    }
    const BuiltMessage built =
        buildEntryMessage(*e, m_dm.WorkstationUser, m_application, m_version);
    if (!built.missing.isEmpty()) {
        Mesaj->setPlainText(QStringLiteral("Mesajul nu se poate alcatui inca. Lipseste:\n  ") +
                            built.missing.join(QStringLiteral("\n  ")));
    } else if (!built.schemaErrors.isEmpty()) {
        Mesaj->setPlainText(QStringLiteral("Mesajul nu corespunde schemei registrului (o eroare a "
                                           "programului):\n") +
                            built.schemaErrors.join(QLatin1Char('\n')));
    } else {
        Mesaj->setPlainText(QString::fromUtf8(built.xml));
    }
}

void TRegistrulReges::ManualBClick()
{
    const Entry *e = selected();
    if (e == nullptr || !settable(*e))
        return;
    const QString what =
        operationName(e->operation) + QStringLiteral(", ") + e->employeeName +
        (e->contractNumber.isEmpty() ? QString()
                                     : QStringLiteral(", contractul ") + e->contractNumber);
    if (TErori::Mesaj(windowTitle(),
                      QStringLiteral("\r\nAti introdus in aplicatia web a registrului:\r\n") +
                          what +
                          QStringLiteral(" ?\r\nProgramul nu o va mai propune spre trimitere."),
                      TErori::Kind::Confirmation,
                      TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return;
    StoredEntry told;
    told.messageId = e->messageId;
    told.operation = operationName(e->operation);
    told.unitId = e->unitId;
    told.employeeId = e->employeeId;
    told.contractId = e->contractId;
    told.actId = e->actId;
    told.state = StoredState::EnteredByHand;
    told.changed = m_today();
    told.values = e->values;
    WriteEntries(m_dm, {told}, QStringLiteral("REGES introdus manual: ") + what);
    const int row = Lista->currentRow();
    workOut();
    show();
    Lista->selectRow(std::min(row, Lista->rowCount() - 1));
}

void TRegistrulReges::TrimiteBClick()
{
    qint64 unit = Unitate->currentData().toLongLong();
    if (unit == 0 && selected())
        unit = selected()->unitId;
    if (unit == 0) {
        TErori::Mesaj(QStringLiteral("REGES"), QStringLiteral("Alegeti unitatea de trimis!"),
                      TErori::Kind::Warning, TErori::Button::OK);
        Unitate->setFocus();
        return;
    }
    TTrimiteReges send(m_dm, unit, Unitate->itemText(Unitate->findData(unit)), m_application,
                       m_version, this);
    send.exec();
    workOut();
    show();
}

void TRegistrulReges::Execute()
{
    workOut();
    show();
    Lista->setFocus();
    exec();
}

void TRegistrulReges::ShowAtStart()
{
    if (m_reading.joinable())
        return;
    m_reading = std::thread([this, folder = m_dm.DataFolder, settings = m_dm.LocalDataFolder,
                             today = m_today()] {
        std::vector<Entry> entries;
        std::exception_ptr failure;
        try {
            engine::Session session;
            DataModule dm(session);
            dm.DataFolder = folder;
            dm.LocalDataFolder = settings;
            entries = workOutEntries(dm, today);
        } catch (...) {
            failure = std::current_exception();
        }
        // Dropped, with this window, if it is gone by then.
        QMetaObject::invokeMethod(this,
                                  guarded([this, entries = std::move(entries), failure]() mutable {
                                      WarnRead(std::move(entries), failure);
                                  }),
                                  Qt::QueuedConnection);
    });
}

void TRegistrulReges::WarnRead(std::vector<Entry> entries, const std::exception_ptr &failure)
{
    m_reading.join();
    if (failure)
        std::rethrow_exception(failure);
    m_entries = std::move(entries);
    int late = 0;
    int due = 0;
    for (const Entry &e : m_entries) {
        if (isSettled(e.state) || e.state == EntryState::Unlinked)
            continue;
        const Urgency u = urgency(e.deadline, m_today());
        late += u == Urgency::Late ? 1 : 0;
        due += u == Urgency::Due ? 1 : 0;
    }
    if (late == 0 && due == 0)
        return;
    if (TErori::Mesaj(windowTitle(),
                      QStringLiteral("\r\nRegistrul REGES: %1 inregistrari au termenul depasit si "
                                     "%2 sunt scadente in cel mult doua zile lucratoare.\r\n"
                                     "Deschideti registrul acum?")
                          .arg(late)
                          .arg(due),
                      TErori::Kind::Warning,
                      TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return;
    listUnits();
    show();
    Lista->setFocus();
    exec();
}
