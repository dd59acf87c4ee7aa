#include "register/TEvidenta.h"

#include "acts/ActDialogs.h"
#include "acts/ActOperations.h"
#include "changes/RegisterChanges.h"
#include "core/DataModule.h"
#include "documents/TRTFReplace.h"
#include "engine/dbf/Value.h"
#include "engine/sql/Query.h"
#include "listexport/ExportInExcel.h"
#include "register/PersonFinder.h"
#include "register/TAddCIM.h"
#include "register/TAddSalariat.h"
#include "register/TAddUnit.h"
#include "ui/DataGrid.h"
#include "ui/DropDownList.h"
#include "ui/FieldLabel.h"
#include "ui/FormHelpers.h"
#include "ui/GradientPanel.h"
#include "ui/Guarded.h"
#include "ui/HeadingBand.h"
#include "ui/ListReload.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <tuple>

namespace tables = core::tables;

namespace {

const QString &DisplayDash()
{
    // Built once and returned by reference, because the calculated fields ask for it on row after
    // row.
    static const QString dash = QStringLiteral("-");
    return dash;
}

const QColor SectionColor(187, 198, 215);

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter from pressing a button while the focus is elsewhere in the window.
    b->setAutoDefault(false);
    b->setFixedWidth(84);
    return b;
}

QLabel *sectionLabel(QWidget *parent, const char *text)
{
    auto *label = new QLabel(QLatin1String(text), parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    // Without this the label would not paint the palette's background colour.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, SectionColor);
    p.setColor(QPalette::WindowText, QColor(45, 56, 74));
    label->setPalette(p);
    label->setMinimumHeight(22);
    return label;
}

// One list section: its title above, a column of buttons to the left of its grid.
QWidget *section(QWidget *parent, const char *title, std::initializer_list<QPushButton *> buttons,
                 DataGrid *grid)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    for (QPushButton *b : buttons) {
        b->setParent(box);
        column->addWidget(b);
    }
    column->addStretch();
    grid->setParent(box);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(4, 4, 4, 4);
    body->addLayout(column);
    body->addWidget(grid, 1);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FieldLabel(sectionLabel(box, title), grid));
    layout->addLayout(body, 1);
    return box;
}

} // namespace

TEvidenta::TEvidenta(DataModule &dm, QWidget *parent) : VemoraDialog(parent), m_dm(dm)
{
    m_addUnit = new TAddUnit(dm, this);
    m_addSalariat = new TAddSalariat(this);
    m_addCIM = new TAddCIM(dm, this);
    RTF1 = new TRTFReplace(this);
    m_actDialogs = std::make_unique<ActDialogs>(dm, this);
    m_acts = std::make_unique<ActOperations>(*m_actDialogs->cerere, *m_actDialogs->actAditional,
                                             *m_actDialogs->decizie, *m_actDialogs->adeverinta);
    setupLists();
    m_changes = std::make_unique<changes::RegisterChanges>(dm, *Sx);
    setupUi();
    setupGrids();
    connectButtons();
}

// Defined here, where ActDialogs and ActOperations are complete types, as their unique_ptr members
// need for deletion.
TEvidenta::~TEvidenta() = default;

void TEvidenta::setupLists()
{
    const auto list = [this](engine::Query *&member, const char *name) {
        // Owned by the window through Qt's parent link, so no list is deleted by hand.
        member = new engine::Query(m_dm.session(), this);
        member->setObjectName(QLatin1String(name));
    };
    list(Ax, "Ax");
    list(Bx, "Bx");
    list(Cx, "Cx");
    list(Dx, "Dx");
    list(Sx, "Sx");

    // Text columns that setupGrids shows in place of the raw date fields. They are declared before
    // a list is opened.
    Bx->addCalculatedField(QStringLiteral("CIDATAS"), 10);
    Bx->addCalculatedField(QStringLiteral("PMDATAS"), 10);
    Cx->addCalculatedField(QStringLiteral("DATASTOPS"), 10);
    Dx->addCalculatedField(QStringLiteral("DATASTOPS"), 10);

    // BxCalcFields, CxCalcFields, DxCalcFields: a date whose document is missing, or that
    // does not apply to the row's kind, shows as "-". They run for every row of a list when
    // it opens (tens of thousands of acts), so they read raw values and format dates by hand.
    Bx->setCalcFieldsHandler([](engine::Query &q) {
        // The date counts only with its document: a blank or all-space number gives "-", whatever
        // the date field holds.
        const auto shown = [&](const char *number, const char *date) {
            return q.value(QLatin1String(number)).toText().trimmed().isEmpty()
                       ? DisplayDash()
                       : engine::formatDate(q.value(QLatin1String(date)).toDate());
        };
        q.setCalculated(QStringLiteral("CIDATAS"), shown("CINR", "CIDATA"));
        q.setCalculated(QStringLiteral("PMDATAS"), shown("PMNR", "PMDATA"));
    });
    Cx->setCalcFieldsHandler([](engine::Query &q) {
        // A contract whose CIMC is 0 has no end to show, so its DATASTOP is not displayed.
        q.setCalculated(QStringLiteral("DATASTOPS"),
                        q.value(QStringLiteral("CIMC")).toNumber() != 0
                            ? engine::formatDate(q.value(QStringLiteral("DATASTOP")).toDate())
                            : DisplayDash());
    });
    Dx->setCalcFieldsHandler([](engine::Query &q) {
        // A CERERE row shows "-" and the other kinds show their DATASTOP. The type is trimmed
        // before it is compared.
        q.setCalculated(QStringLiteral("DATASTOPS"),
                        q.value(QStringLiteral("TIPACT")).toText().trimmed() == "CERERE"
                            ? DisplayDash()
                            : engine::formatDate(q.value(QStringLiteral("DATASTOP")).toDate()));
    });

    // The employee and contract steps run on every open, empty or not; the act step only
    // when the open finds rows, and on every move and re-filter. An open that finds rows
    // also reports a move, so the open handlers only cover an empty result: each step runs
    // once per open.
    Bx->setAfterOpen([this] {
        if (Bx->isEmpty())
            BxAfterScroll();
    });
    Bx->setAfterScroll([this] { BxAfterScroll(); });
    Cx->setAfterOpen([this] {
        if (Cx->isEmpty())
            CxAfterOpen();
    });
    Cx->setAfterScroll([this] { CxAfterOpen(); });
    Dx->setAfterScroll([this] { DxAfterScroll(); });
}

void TEvidenta::setupUi()
{
    setObjectName(QStringLiteral("TEvidenta"));
    setWindowTitle(QStringLiteral("Evidenta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(884, 638);

    QWidget *heading = buildHeadingBand();
    QWidget *unitBand = buildUnitBand();
    buildListSections();
    buildActMenu();
    QWidget *bottom = buildBottomBand();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addWidget(unitBand);
    layout->addWidget(Splitter, 1);
    layout->addWidget(bottom);

    // Comes last, since it links widgets from all the bands built above.
    setupTabOrder();
}

QWidget *TEvidenta::buildHeadingBand()
{
    auto *heading = NewBlueBand(this);
    heading->setFixedHeight(34);
    auto *headingText =
        new QLabel(QStringLiteral("Evidenta Unitati / Salariati / CIM / Acte"), heading);
    StyleBandHeading(headingText, 1.25);
    auto *headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(10, 0, 10, 0);
    headingLayout->addWidget(headingText);
    return heading;
}

QWidget *TEvidenta::buildUnitBand()
{
    NumeU = new QComboBox(this);
    NumeU->setObjectName(QStringLiteral("NumeU"));
    NumeU->setEditable(false);
    MakeDropDownList(NumeU, 20);
    NumeU->setMinimumWidth(360);
    // Sized by its minimum, not by its longest unit: measuring every name when the window is
    // first shown cost more than reading the units (thousands of names shaped).
    NumeU->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QFont capitals = NumeU->font();
    capitals.setCapitalization(QFont::AllUppercase);
    NumeU->setFont(capitals);
    AddUnitB = button(this, "AddUnitB", "&Adauga");
    EditUnitB = button(this, "EditUnitB", "&Modifica");
    DelUnitB = button(this, "DelUnitB", "&Sterge");
    auto *unitBand = new QWidget(this);
    auto *unitLayout = new QHBoxLayout(unitBand);
    unitLayout->setContentsMargins(0, 4, 4, 4);
    auto *unitLabel = FieldLabel(sectionLabel(unitBand, "   Unitatea"), NumeU);
    unitLabel->setFixedWidth(100);
    unitLayout->addWidget(unitLabel);
    unitLayout->addWidget(NumeU, 1);
    for (QPushButton *b : {AddUnitB, EditUnitB, DelUnitB}) {
        b->setParent(unitBand);
        unitLayout->addWidget(b);
    }
    unitLayout->addWidget(buildSearch(unitBand));
    return unitBand;
}

QLineEdit *TEvidenta::buildSearch(QWidget *band)
{
    Cauta = new QLineEdit(band);
    Cauta->setObjectName(QStringLiteral("Cauta"));
    Cauta->setPlaceholderText(QStringLiteral("Cauta salariat (Ctrl+F)"));
    Cauta->setToolTip(QStringLiteral("O parte din nume sau inceputul CNP-ului; Enter il arata."));
    Cauta->setClearButtonEnabled(true);
    // Its hint goes once something is typed; a screen reader needs the name all along.
    Cauta->setAccessibleName(QStringLiteral("Cauta salariat"));
    Cauta->setMinimumWidth(120); // the window keeps its width
    Cauta->setMaximumWidth(220);
    Finder = new PersonFinder(m_dm, Cauta, this);
    Finder->setPicked([this](const people::Person &person) {
        standOn({person.unitId, person.employeeId, 0});
        SMDBGrid3->setFocus();
    });
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        Cauta->setFocus(Qt::ShortcutFocusReason);
        Cauta->selectAll();
    });
    return Cauta;
}

void TEvidenta::buildListSections()
{
    // The letter after each "&" differs across all the buttons of this window, including the unit
    // buttons and Inchide. A repeated letter would make its Alt shortcut ambiguous, so a new
    // caption needs a free one.
    AddSalB = button(this, "AddSalB", "A&dauga");
    EditSalB = button(this, "EditSalB", "M&odifica");
    DelSalB = button(this, "DelSalB", "S&terge");
    AddCIMB = button(this, "AddCIMB", "Ada&uga");
    EditCIMB = button(this, "EditCIMB", "Modi&fica");
    DelCIMB = button(this, "DelCIMB", "St&erge");
    ListCIMB = button(this, "ListCIMB", "&Listeaza");
    AddActB = button(this, "AddActB", "Adau&ga");
    EditActB = button(this, "EditActB", "Modifi&ca");
    DelActB = button(this, "DelActB", "Ste&rge");
    ListActB = button(this, "ListActB", "Listea&za");

    SMDBGrid3 = new DataGrid(this);
    SMDBGrid3->setObjectName(QStringLiteral("SMDBGrid3"));
    SMDBGrid1 = new DataGrid(this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    SMDBGrid2 = new DataGrid(this);
    SMDBGrid2->setObjectName(QStringLiteral("SMDBGrid2"));

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // No section can be dragged down to nothing, so the three lists stay visible together.
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(6);
    Splitter->addWidget(section(Splitter, "   Salariati", {AddSalB, EditSalB, DelSalB}, SMDBGrid3));
    Splitter->addWidget(section(Splitter, "   Contracte de munca",
                                {AddCIMB, EditCIMB, DelCIMB, ListCIMB}, SMDBGrid1));
    Splitter->addWidget(
        section(Splitter, "   Alte acte", {AddActB, EditActB, DelActB, ListActB}, SMDBGrid2));
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    Splitter->setStretchFactor(2, 2);
    // The starting heights; the stretch factors above give the employees the larger weight when
    // the window is resized.
    Splitter->setSizes({260, 150, 150});
}

void TEvidenta::buildActMenu()
{
    Pop1 = new QMenu(this);
    Pop1->setObjectName(QStringLiteral("Pop1"));
    // Stores each action in its member so that connectButtons can reach it. The menu owns the
    // actions.
    const auto item = [this](QAction *&member, const char *name, const char *caption) {
        member = Pop1->addAction(QLatin1String(caption));
        member->setObjectName(QLatin1String(name));
    };
    item(Cerere1, "Cerere1", "Cerere");
    item(Actaditional1, "Actaditional1", "Act aditional");
    item(Decizie1, "Decizie1", "Decizie");
    item(Adeverinta1, "Adeverinta1", "Adeverinta de vechime");
}

QWidget *TEvidenta::buildBottomBand()
{
    auto *bottom = NewBlueBand(this);
    bottom->setFixedHeight(40);
    CloseBut = button(bottom, "CloseBut", "&Inchide");
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(8, 4, 8, 4);
    bottomLayout->addStretch();
    bottomLayout->addWidget(CloseBut);
    return bottom;
}

void TEvidenta::setupTabOrder()
{
    enterMovesFocus(NumeU);
    // Each section's buttons, then its grid; Tab leaves a grid (arrows move inside it).
    QWidget *previous = NumeU;
    for (QWidget *w : std::initializer_list<QWidget *>{
             AddUnitB, EditUnitB, DelUnitB, AddSalB, EditSalB, DelSalB, SMDBGrid3, AddCIMB,
             EditCIMB, DelCIMB, ListCIMB, SMDBGrid1, AddActB, EditActB, DelActB, ListActB,
             SMDBGrid2, CloseBut}) {
        // Links the widgets pairwise, each to the one before it, so the list order is the Tab
        // order.
        setTabOrder(previous, w);
        previous = w;
    }
}

void TEvidenta::setupGrids()
{
    const QString adresa = QStringLiteral("Adresa");
    const QString act = QStringLiteral("Act de identitate");
    const QString permis = QStringLiteral("Permis de munca");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    SMDBGrid3->setQuery(Bx, {
                                {"NUME", "Nume si prenume", {}, 200, left},
                                {"CNP", "CNP", {}, 120, left},
                                {"LOC", "Localitatea", adresa, 110, left},
                                {"JUD", "Judetul", adresa, 90, left},
                                {"ADRESA", "Adresa", adresa, 200, left},
                                {"TIPCI", "Tip", act, 40, left},
                                {"CISERIA", "Seria", act, 50, left},
                                {"CINR", "Numar", act, 70, left},
                                {"CIELIB", "Eliberat", act, 110, left},
                                {"CIDATAS", "Data", act, 80, centre},
                                {"PMSERIA", "Seria", permis, 50, left},
                                {"PMNR", "Numar", permis, 70, left},
                                {"PMDATAS", "Data", permis, 80, centre},
                            });
    const QString contract = QStringLiteral("Contract");
    const QString perioada = QStringLiteral("Perioada");
    SMDBGrid1->setQuery(Cx, {
                                {"NRC", "Numar", contract, 70, right},
                                {"DATAC", "Data", contract, 80, centre},
                                {"DATASTART", "De la", perioada, 80, centre},
                                {"DATASTOPS", "Pana la", perioada, 80, centre},
                                {"NRLUNI", "Numar luni", {}, 90, right},
                                {"FUNCTIA", "Functia", {}, 220, left, true},
                                {"OREZI", "Ore pe zi", {}, 80, right},
                                {"SALAR", "Salariu", {}, 90, right, false, 2},
                            });
    SMDBGrid2->setQuery(Dx, {
                                {"TIPACT", "Tip Act", {}, 110, left},
                                {"TIPDEC", "Detalii", {}, 90, left},
                                {"NRA", "Numar", {}, 70, right},
                                {"DATAA", "Din data", {}, 80, centre},
                                {"DATASTOPS", "Data incetarii / suspendarii", {}, 210, centre},
                                {"OBS1", "Mentiuni", {}, 300, left, true},
                            });
    // Each exported list is titled with whose rows it holds.
    const auto title = [this](const char *list, bool ofEmployee, bool ofContract) {
        QStringList parts{QLatin1String(list)};
        if (ofEmployee && !Bx->isEmpty())
            parts << Bx->asString(QStringLiteral("NUME"));
        if (ofContract && !Cx->isEmpty())
            parts << QStringLiteral("contract nr. %1 din %2")
                         .arg(Cx->asString(QStringLiteral("NRC")),
                              Cx->asString(QStringLiteral("DATAC")));
        parts << NumeU->currentText();
        return parts.join(QStringLiteral(" - "));
    };
    listexport::addExportInExcel(SMDBGrid3, m_dm, {QStringLiteral("Salariati"), [title] {
                                                       return title("Salariati", false, false);
                                                   }});
    // The contract's other documents, beside its list's export.
    for (auto [member, name, caption] :
         {std::tuple{&ListInformare, "ListInformare", "Listeaza informarea"},
          std::tuple{&ListAdeverinta, "ListAdeverinta", "Listeaza adeverinta de salariat"}}) {
        *member = new QAction(QLatin1String(caption), SMDBGrid1);
        (*member)->setObjectName(QLatin1String(name));
        SMDBGrid1->addAction(*member);
    }
    SMDBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    listexport::addExportInExcel(SMDBGrid1, m_dm,
                                 {QStringLiteral("Contracte"),
                                  [title] { return title("Contracte de munca", true, false); }});
    listexport::addExportInExcel(SMDBGrid2, m_dm, {QStringLiteral("Acte"), [title] {
                                                       return title("Alte acte", true, true);
                                                   }});
    // The units are chosen in NumeU; their list has the unit dialog's captions.
    listexport::addExportInExcel(
        NumeU, m_dm, *Ax,
        {{"NUMEU", "Denumire unitate", {}},
         {"LOCU", "Localitatea", {}},
         {"ADRESAU", "Adresa", {}},
         {"JUDU", "Judetul", {}},
         {"TELU", "Telefon", {}},
         {"RJ", "Registrul comertului", {}},
         {"CF", "Cod fiscal", {}},
         {"REPREZ", "Reprezentant legal", {}}},
        {QStringLiteral("Unitati"), [] { return QStringLiteral("Unitati"); }});
}

void TEvidenta::connectButtons()
{
    // Every handler runs statements: an engine error is reported where it runs and never
    // unwinds through the signal.
    connect(NumeU, &QComboBox::activated, this, guarded(this, &TEvidenta::NumeUChange));
    connect(AddUnitB, &QPushButton::clicked, this, guarded(this, &TEvidenta::AddUnitBClick));
    connect(EditUnitB, &QPushButton::clicked, this, guarded(this, &TEvidenta::EditUnitBClick));
    connect(DelUnitB, &QPushButton::clicked, this, guarded(this, &TEvidenta::DelUnitBClick));
    connect(AddSalB, &QPushButton::clicked, this, guarded(this, &TEvidenta::AddSalBClick));
    connect(EditSalB, &QPushButton::clicked, this, guarded(this, &TEvidenta::EditSalBClick));
    connect(DelSalB, &QPushButton::clicked, this, guarded(this, &TEvidenta::DelSalBClick));
    connect(AddCIMB, &QPushButton::clicked, this, guarded(this, &TEvidenta::AddCIMBClick));
    connect(EditCIMB, &QPushButton::clicked, this, guarded(this, &TEvidenta::EditCIMBClick));
    connect(DelCIMB, &QPushButton::clicked, this, guarded(this, &TEvidenta::DelCIMBClick));
    connect(ListCIMB, &QPushButton::clicked, this, guarded(this, &TEvidenta::ListCIMBClick));
    connect(ListInformare, &QAction::triggered, this,
            guarded(this, &TEvidenta::ListInformareClick));
    connect(ListAdeverinta, &QAction::triggered, this,
            guarded(this, &TEvidenta::ListAdeverintaClick));
    connect(AddActB, &QPushButton::clicked, this, guarded(this, &TEvidenta::AddActBClick));
    connect(ListActB, &QPushButton::clicked, this, guarded(this, &TEvidenta::ListActBClick));
    connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cerere1, &QAction::triggered, this, guarded(this, &TEvidenta::Cerere1Click));
    connect(Actaditional1, &QAction::triggered, this,
            guarded(this, &TEvidenta::Actaditional1Click));
    connect(Decizie1, &QAction::triggered, this, guarded(this, &TEvidenta::Decizie1Click));
    connect(Adeverinta1, &QAction::triggered, this, guarded(this, &TEvidenta::Adeverinta1Click));
    connect(EditActB, &QPushButton::clicked, this, guarded(this, &TEvidenta::EditActBClick));
    connect(DelActB, &QPushButton::clicked, this, guarded(this, &TEvidenta::DelActBClick));
}

void TEvidenta::setStatementObserver(std::function<void(const QStringList &)> observer)
{
    m_changes->setStatementObserver(std::move(observer));
}

void TEvidenta::Execute()
{
    Execute(RegisterPlace{});
}

void TEvidenta::Execute(const RegisterPlace &place)
{
    // Rights are read at every opening: the main window may have been unlocked meanwhile.
    m_canEdit = m_dm.AdminOpen;
    allowEdit(AddUnitB, true);
    // A search left from the last opening would stand for the clerk's own.
    Cauta->clear();
    {
        // The grids show the first unit's rows once, not first every act, contract and
        // employee of every unit.
        FrozenLists frozen{Ax, Bx, Cx, Dx};
        {
            FlagScope deferred(m_chainDeferred);
            unfilterDetails();
            OpenLists();
        }
        NumeUChange();
    }
    standOn(place);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    exec();
    for (engine::Query *list : {Ax, Bx, Cx, Dx})
        list->close();
}

changes::Companions TEvidenta::companionRows(
    const tables::TableDef &companion,
    const std::function<QStringList(const QString &id, bool exists)> &statement) const
{
    // Asked inside the change, so that another workstation's row is updated, not doubled.
    return {{companion, [this, &companion, statement](const QString &id) {
                 engine::Query q(m_dm.session());
                 q.setSql({QStringLiteral("SELECT ") + companion.idColumn +
                               QStringLiteral(" FROM ") + table(companion),
                           QStringLiteral("WHERE ") + companion.idColumn + u'=' + id});
                 q.open();
                 const bool exists = !q.isEmpty();
                 q.close();
                 return QList<QStringList>{statement(id, exists)};
             }}};
}

QString TEvidenta::table(const tables::TableDef &table) const
{
    return m_dm.quotedTable(table);
}

DeleteCounts TEvidenta::dependents(const QString &column, const QString &id) const
{
    engine::Query count(m_dm.session());
    const auto rows = [&](const tables::TableDef &t) {
        count.setSql({QStringLiteral("SELECT ") + t.idColumn, QStringLiteral("FROM ") + table(t),
                      QStringLiteral("WHERE ") + column + QLatin1Char('=') + id});
        count.open();
        const int n = count.recordCount();
        count.close();
        return n;
    };
    DeleteCounts counts;
    if (column == tables::units().idColumn)
        counts.employees = rows(tables::employees());
    counts.contracts = rows(tables::contracts());
    counts.acts = rows(tables::acts());
    return counts;
}

void TEvidenta::setListSql(engine::Query *list, const tables::TableDef &table,
                           const char *orderLine)
{
    // Select and order go in as separate lines of one statement. No unit, employee or contract is
    // named here: narrowing is left to the filters, so a move in one list needs no new statement
    // for the next.
    list->setSql(
        {QStringLiteral("SELECT * FROM ") + m_dm.quotedTable(table), QLatin1String(orderLine)});
}

void TEvidenta::refillUnitChoice()
{
    // Emptied first so that names from an earlier filling do not stay. The fill runs through Sx
    // and replaces the statement held there.
    NumeU->clear();
    FillComboDistinct(NumeU, *Sx, m_dm.quotedTable(tables::units()), QString(),
                      QStringLiteral("NUMEU"));
}

void TEvidenta::OpenLists()
{
    // Makes NumeUChange return at once while the box and the lists are only partly filled.
    FlagScope reloading(m_reloading);
    refillUnitChoice();
    // Opened from the acts up to the units, so a list's details are already open when the list
    // itself opens. The orders keep acts of a contract and contracts of an employee together by
    // date, and employees of a unit by name.
    setListSql(Dx, tables::acts(), "ORDER BY IDCIM, DATAA");
    Dx->open();
    setListSql(Cx, tables::contracts(), "ORDER BY IDSAL, DATAC");
    Cx->open();
    setListSql(Bx, tables::employees(), "ORDER BY IDUNIT, NUME");
    Bx->open();
    setListSql(Ax, tables::units(), "ORDER BY NUMEU");
    Ax->open();
}

void TEvidenta::setListFilter(engine::Query *list, const QString &expression)
{
    // The expression is set before the filter is switched on, so the previous expression never
    // selects rows in between.
    list->setFilter(expression);
    if (!list->filtered())
        list->setFiltered(true);
}

void TEvidenta::unfilterDetails()
{
    for (engine::Query *list : {Bx, Cx, Dx})
        list->setFiltered(false);
}

void TEvidenta::allowEdit(QPushButton *button, bool when)
{
    // The one place where the list's state and the editing right meet. Buttons that only list are
    // enabled directly instead.
    button->setEnabled(when && m_canEdit);
}

void TEvidenta::NumeUChange()
{
    // Ignored during a reload, and also while the units are closed, when there is nothing to
    // locate in.
    if (m_reloading || !Ax->isActive())
        return;
    const QString name = NumeU->currentText();
    // Moves Ax to the chosen unit as well, so its current row is the one the unit's handlers work
    // on. With unit 7 the filter becomes IDUNIT=7.
    if (Ax->locate(QStringLiteral("NUMEU"), name))
        setListFilter(Bx, QStringLiteral("IDUNIT=") + Ax->asString(tables::units().idColumn));
    else
        setListFilter(Bx, QStringLiteral("IDUNIT=-1"));
    const bool chosen = !name.isEmpty();
    allowEdit(EditUnitB, chosen);
    allowEdit(DelUnitB, chosen);
    allowEdit(AddSalB, chosen);
}

void TEvidenta::BxAfterScroll()
{
    if (m_chainDeferred)
        return;
    // The step also runs after an open that found nothing, so it has to tell an empty list from a
    // current row.
    const bool any = Bx->isActive() && !Bx->isEmpty();
    allowEdit(EditSalB, any);
    allowEdit(DelSalB, any);
    allowEdit(AddCIMB, any);
    // Setting this filter makes Cx report a move, which runs CxAfterOpen in turn. For employee 12
    // it is IDSAL=12; without an employee it is IDSAL=-1, which leaves no contracts and therefore
    // no acts.
    setListFilter(Cx, any ? QStringLiteral("IDSAL=") + Bx->asString(tables::employees().idColumn)
                          : QStringLiteral("IDSAL=-1"));
}

void TEvidenta::CxAfterOpen()
{
    if (m_chainDeferred)
        return;
    const bool any = Cx->isActive() && !Cx->isEmpty();
    allowEdit(AddActB, any);
    allowEdit(EditCIMB, any);
    allowEdit(DelCIMB, any);
    ListCIMB->setEnabled(any);
    ListInformare->setEnabled(any);
    ListAdeverinta->setEnabled(any);
    setListFilter(Dx, any ? QStringLiteral("IDCIM=") + Cx->asString(tables::contracts().idColumn)
                          : QStringLiteral("IDCIM=-1"));
}

void TEvidenta::DxAfterScroll()
{
    if (m_chainDeferred)
        return;
    // The end of the chain: no further list hangs on the acts, so only the buttons are set.
    const bool any = Dx->isActive() && !Dx->isEmpty();
    allowEdit(EditActB, any);
    allowEdit(DelActB, any);
    ListActB->setEnabled(any);
}

changes::Subject TEvidenta::currentSubject() const
{
    const auto hasRow = [](const engine::Query *list) {
        return list->isActive() && !list->isEmpty();
    };
    changes::Subject s;
    s.unitName = NumeU->currentText();
    if (hasRow(Ax))
        s.unitId = Ax->asString(tables::units().idColumn);
    if (hasRow(Bx)) {
        s.employeeId = Bx->asString(tables::employees().idColumn);
        s.employeeName = Bx->asString(QStringLiteral("NUME"));
    }
    if (hasRow(Cx)) {
        s.contractId = Cx->asString(tables::contracts().idColumn);
        s.contractNumber = Cx->asString(QStringLiteral("NRC"));
        s.contractDate = Cx->asString(QStringLiteral("DATAC"));
    }
    return s;
}

void TEvidenta::AddActBClick()
{
    if (!canEdit())
        return;
    // Opens at the button's lower left corner. popup() returns at once, and the chosen kind
    // arrives later through the menu items' own handlers.
    Pop1->popup(AddActB->mapToGlobal(QPoint(0, AddActB->height())));
}

void TEvidenta::runAct(const std::function<void(ActOperations &, const ActContext &)> &operation)
{
    // An act belongs to a contract, so without a current one nothing is done, even if a handler is
    // reached while its button is disabled.
    if (!canEdit() || !Cx->isActive() || Cx->isEmpty())
        return;
    // The context is put together at each call, so the operation works on the rows current at that
    // moment.
    operation(*m_acts, CurrentActContext(m_dm, *Ax, *Bx, *Cx, *Dx, *Sx, NumeU->currentText()));
}

void TEvidenta::Cerere1Click()
{
    // The four add handlers differ only in the kind they pass; rights, contract and context are
    // dealt with in runAct.
    runAct([](ActOperations &acts, const ActContext &c) { acts.addAct(ActKind::Cerere, c); });
}

void TEvidenta::Actaditional1Click()
{
    runAct([](ActOperations &acts, const ActContext &c) { acts.addAct(ActKind::ActAditional, c); });
}

void TEvidenta::Decizie1Click()
{
    runAct([](ActOperations &acts, const ActContext &c) { acts.addAct(ActKind::Decizie, c); });
}

void TEvidenta::Adeverinta1Click()
{
    runAct([](ActOperations &acts, const ActContext &c) { acts.addAct(ActKind::Adeverinta, c); });
}

void TEvidenta::EditActBClick()
{
    // The act to edit is the current row of Dx, handed over in the context. DxAfterScroll enables
    // this button only while there is one.
    runAct([](ActOperations &acts, const ActContext &c) { acts.editAct(c); });
}

void TEvidenta::DelActBClick()
{
    runAct([](ActOperations &acts, const ActContext &c) { acts.deleteAct(c); });
}

void TEvidenta::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

void TEvidenta::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window from whichever child let the key through. Returning here keeps
        // the base class from handling the same key again.
        reject();
        return;
    }
    VemoraDialog::keyPressEvent(event);
}
