#include "app/TForm3.h"

#include "admin/PasswordStore.h"
#include "admin/TForm4.h"
#include "app/TForm5.h"
#include "core/DataModule.h"
#include "engine/dbf/FolderFiles.h"
#include "engine/sql/Query.h"
#include "history/TLogView.h"
#include "register/TContracteExpira.h"
#include "register/TRegistrulReges.h"
#include "reports/CorrespondenceReport.h"
#include "reports/TExportXLSModel.h"
#include "reports/TPerSelect.h"
#include "suggestions/TSugestii.h"
#include "ui/ContorProgress.h"
#include "ui/Guarded.h"
#include "ui/TErori.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCrlf = QStringLiteral("\r\n");

// The TForm3 selector matches the class name known to Qt's meta-object system, so renaming the
// class means changing it here too. Where two states apply at once the later rule wins: a pressed
// button under the mouse gets the pressed colours, and one with focus keeps its yellow border, as
// the pressed rule sets no border. The text is read as Latin-1.
const char kStyle[] = R"(
TForm3 { background: rgb(64,80,106); }
QToolButton {
    background: rgb(136,154,183); color: rgb(25,32,45);
    border: 1px solid rgb(78,97,129); border-radius: 3px;
    font: 8pt 'Arial';
}
QToolButton:hover { background: rgb(187,198,215); color: rgb(25,32,45); }
QToolButton:focus { border: 2px solid yellow; }
QToolButton:pressed { background: rgb(78,97,129); color: yellow; }
QToolButton::menu-indicator { image: none; }
QStatusBar { background: rgb(186,197,214); }
QStatusBar::item { border: 1px solid rgb(136,154,183); }
QStatusBar QLabel { color: rgb(45,56,74); font: 8pt 'Tahoma'; padding: 0 4px; }
)";

} // namespace

TForm3::TForm3(DataModule &dm, QWidget *parent)
    : QDialog(parent), m_data(dm), m_sx(std::make_unique<engine::Query>(dm.session()))
{
    m_sx->setObjectName(QStringLiteral("Sx"));
    setupUi();
    connectControls();
}

// Defined here and not in the header, because destroying m_sx needs the full engine::Query type,
// which the header only declares.
TForm3::~TForm3() = default;

void TForm3::setupUi()
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QString::fromLatin1(kStyle));
    setAttribute(Qt::WA_StyledBackground);

    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(4, 0, 4, 0);
    strip->setSpacing(2);
    MBut1 = addButton("MBut1", QStringLiteral("&Evidenta"), QStringLiteral("Evidenta ajutoare."),
                      QStringLiteral("evidenta"));
    MBut2 = addButton("MBut2", QStringLiteral("&Rapoarte"), QStringLiteral("Rapoarte diverse."),
                      QStringLiteral("rapoarte"));
    MBut3 = addButton("MBut3", QStringLiteral("&Utilitare"),
                      QStringLiteral("Operatii cu datele. Sugestii. Explicatii. Legislatie."),
                      QStringLiteral("utilitare"));
    MButAdm = addButton("MButAdm", QStringLiteral("&Administrare"),
                        QStringLiteral("Administrare program."), QStringLiteral("admin"));
    ModelF = addButton("ModelF", QStringLiteral("&Iesire"), QStringLiteral("Inchide programul."),
                       QStringLiteral("iesire"));
    for (QToolButton *button : {MBut1, MBut2, MBut3, MButAdm, ModelF})
        strip->addWidget(button);
    strip->addStretch();
    // Hidden explicitly, which isHidden() reports even before the window itself is shown.
    // FormClose and the function keys rely on that; isVisible() would also be false for an
    // unlocked button in a window not yet shown.
    for (QToolButton *button : {MBut1, MBut2, MBut3})
        button->hide();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/admin_open.png")));
    Image1->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Corespondenta1 = PopupMenu1->addAction(QStringLiteral("Corespondenta"));
    Corespondenta1->setObjectName(QStringLiteral("Corespondenta1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    SaveB = PopupMenu2->addAction(QStringLiteral("Salvare / Incarcare baza de date"));
    SaveB->setObjectName(QStringLiteral("SaveB"));
    Condicadesugestii1 = PopupMenu2->addAction(QStringLiteral("Condica de sugestii"));
    Condicadesugestii1->setObjectName(QStringLiteral("Condicadesugestii1"));
    Istoricmodificaridate1 = PopupMenu2->addAction(QStringLiteral("Istoricul modificarii datelor"));
    Istoricmodificaridate1->setObjectName(QStringLiteral("Istoricmodificaridate1"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(18);
    m_keysPanel = new QLabel(QStringLiteral("ESC - Iesire din program"), StatusBar1);
    m_keysPanel->setMinimumWidth(130);
    m_modePanel = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_keysPanel);
    StatusBar1->addWidget(m_modePanel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(strip);
    layout->addWidget(StatusBar1);
    // The button height of 76 plus the 18 of the status bar, with no vertical margins or spacing
    // in between. Changing either height means changing this sum.
    setFixedHeight(94);
}

QToolButton *TForm3::addButton(const char *name, const QString &caption, const QString &hint,
                               const QString &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(QIcon(QStringLiteral(":/icons/") + icon + QStringLiteral(".png")));
    button->setIconSize(QSize(40, 40));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(80, 76);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab (and Alt + the underlined letter); a click does not leave a focus frame.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void TForm3::connectControls()
{
    // Queued, so the button is drawn released before the window it opens takes over.
    const auto on = [this](auto *sender, auto signal, void (TForm3::*handler)()) {
        connect(sender, signal, this, guarded(this, handler), Qt::QueuedConnection);
    };
    on(MBut1, &QToolButton::clicked, &TForm3::MBut1Click);
    on(MBut2, &QToolButton::clicked, &TForm3::MBut2Click);
    on(MBut3, &QToolButton::clicked, &TForm3::MBut3Click);
    on(MButAdm, &QToolButton::clicked, &TForm3::MButAdmClick);
    on(ModelF, &QToolButton::clicked, &TForm3::ModelFClick);
    on(Corespondenta1, &QAction::triggered, &TForm3::Corespondenta1Click);
    on(SaveB, &QAction::triggered, &TForm3::SaveBClick);
    on(Condicadesugestii1, &QAction::triggered, &TForm3::Condicadesugestii1Click);
    on(Istoricmodificaridate1, &QAction::triggered, &TForm3::Istoricmodificaridate1Click);
    forgetHoverWhenClosed(MBut2, PopupMenu1);
    forgetHoverWhenClosed(MBut3, PopupMenu2);
}

void TForm3::setWindows(TForm4 *administration, TForm5 *password, TLogView *history)
{
    m_administration = administration;
    m_password = password;
    m_history = history;
}

void TForm3::setBackup(std::function<bool()> openBackup)
{
    m_openBackup = std::move(openBackup);
}

void TForm3::setReports(TPerSelect *period, TExportXLSModel *report)
{
    m_period = period;
    m_report = report;
}

void TForm3::setRegister(std::function<void()> openRegister)
{
    m_openRegister = std::move(openRegister);
}

void TForm3::setSuggestions(TSugestii *suggestions)
{
    m_suggestions = suggestions;
}

// A second call replaces the window but returns before adding another menu entry. The entry is
// connected here and not in connectControls because it does not exist when the constructor runs.
void TForm3::setExpiring(TContracteExpira *expiring)
{
    m_expiring = expiring;
    if (Contracteexpira1)
        return;
    Contracteexpira1 = PopupMenu1->addAction(QStringLiteral("Contracte care expira"));
    Contracteexpira1->setObjectName(QStringLiteral("Contracteexpira1"));
    connect(Contracteexpira1, &QAction::triggered, this,
            guarded(this, &TForm3::Contracteexpira1Click), Qt::QueuedConnection);
}

void TForm3::setReges(TRegistrulReges *reges)
{
    m_reges = reges;
    if (RegistrulReges1)
        return;
    RegistrulReges1 = PopupMenu1->addAction(QStringLiteral("Registrul REGES"));
    RegistrulReges1->setObjectName(QStringLiteral("RegistrulReges1"));
    connect(RegistrulReges1, &QAction::triggered, this,
            guarded(this, &TForm3::RegistrulReges1Click), Qt::QueuedConnection);
}

void TForm3::setClock(app::Clock clock)
{
    m_clock = std::move(clock);
}

void TForm3::setModeText(const QString &text)
{
    m_modePanel->setText(text);
}

QString TForm3::modeText() const
{
    return m_modePanel->text();
}

void TForm3::Run()
{
    if (const QScreen *screen = this->screen()) {
        setFixedWidth(screen->geometry().width());
        move(screen->geometry().topLeft());
    }
    m_data.AddLog(QStringLiteral("Pornire program"));
    m_administration->LoadSettings();
    MButAdm->setFocus();
    if (m_expiring)
        QTimer::singleShot(0, this, guarded([this] { m_expiring->ShowAtStart(); }));
    if (m_reges)
        QTimer::singleShot(0, this, guarded([this] { m_reges->ShowAtStart(); }));
    exec();
    m_data.AddLog(QStringLiteral("Inchidere Program."));
    if (m_saveOnExit && app::WriteAutomaticCopy(m_data, backupFolder(), m_clock().date(),
                                                ContorProgress()) == app::CopyResult::NotWritable)
        return; // the help documents stay, as the message said nothing was written
    app::DeleteHelpDocuments(m_data.ProgramFolder);
}

// The three buttons appear whatever admin says; the flag only sets AdminOpen. With false, the next
// click on MButAdm asks for the password again, so a user without rights can still gain them later
// in the same run.
void TForm3::UnlockButtons(bool admin)
{
    for (QToolButton *button : {MBut1, MBut2, MBut3})
        button->show();
    MButAdm->setIcon(QIcon(Image1->pixmap()));
    MButAdm->update();
    m_data.AdminOpen = admin;
}

// Hiding MBut1 puts the window back in the locked state, where FormClose returns true at once with
// m_saveOnExit false. Run then writes its end entry and deletes the help documents, but makes no
// automatic copy.
void TForm3::CloseWithoutQuestion()
{
    MBut1->hide();
    close();
}

bool TForm3::FormClose()
{
    // Cleared on each attempt, so that a yes given earlier cannot outlive a later prompt or a
    // forced close.
    m_saveOnExit = false;
    if (MBut1->isHidden())
        return true;
    const auto ask = [](const QString &title, const QString &text) {
        return TErori::Mesaj(title, text, TErori::Kind::Confirmation,
                             TErori::Button::Da | TErori::Button::Nu);
    };
    // An open backup file leads to the question about keeping its changes. Local work with a
    // usable backup folder leads to the offer of a copy. Network work, or local work without such
    // a folder, falls through to the plain closing question.
    if (!m_data.OpenedBackup.isEmpty() || (!m_data.isNetworkWork() && !backupFolder().isEmpty())) {
        const TErori::Result answer =
            m_data.OpenedBackup.isEmpty()
                ? ask(QStringLiteral("Salvare Automata"),
                      kCrlf + QStringLiteral("Doriti sa facem o copie la datele de azi?"))
                : ask(QStringLiteral("Salvare modificari"),
                      QStringLiteral("Doriti sa pastrati modificarile facute?"));
        m_saveOnExit = answer == TErori::Result::Da;
        // Da and Nu both close the window and differ only in m_saveOnExit. Any other result keeps
        // it open.
        return answer == TErori::Result::Da || answer == TErori::Result::Nu;
    }
    return ask(QStringLiteral("Inchidere program"),
               kCrlf + QStringLiteral("Doriti sa inchideti programul?")) == TErori::Result::Da;
}

// QDialog's close handling calls reject() for a visible dialog, so close() ends up here as well.
// When FormClose returns false nothing is hidden, the close event is refused and exec() keeps
// running.
void TForm3::reject()
{
    if (FormClose())
        QDialog::reject();
}

void TForm3::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F12:
        close();
        return;
    // As clicks, so that the handlers run through their queued connections.
    case Qt::Key_F1:
        // click() works on a hidden button too, so without this test F1 would open the register
        // before the window is unlocked.
        if (!MBut1->isHidden())
            MBut1->click();
        return;
    case Qt::Key_F2:
        if (!MBut2->isHidden())
            MBut2->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button reached with Tab. It is used up even when no button has the
        // focus, and so never gets to QDialog's own handling of the key.
        if (auto *button = qobject_cast<QToolButton *>(focusWidget()))
            button->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Reads the administration window's field on each call, so a folder changed there counts from the
// next close prompt on. setWindows must have been called.
QString TForm3::backupFolder() const
{
    // "-" or an empty text names no folder: the automatic copy is switched off.
    const QString folder = m_administration->CaleSalvari->text().trimmed();
    // A relative path, or a folder that does not exist at the moment, counts as no folder as well.
    // FormClose then asks the plain question for local work instead of offering a copy.
    return QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir() ? folder : QString();
}

void TForm3::dropMenu(QToolButton *button, QMenu *menu)
{
    // popup() returns at once, unlike exec(), so the highlight below is set while the menu is
    // open. For a menu without entries value(0) gives a null action and nothing is highlighted.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    // Dropped with Alt and a letter, the first entry is ready for Enter.
    menu->setActiveAction(menu->actions().value(0));
}

void TForm3::forgetHoverWhenClosed(QToolButton *button, QMenu *menu)
{
    // The mouse left the button for the menu, so the button never saw it go: without this it
    // stays drawn as under the mouse after the menu closes.
    connect(menu, &QMenu::aboutToHide, button, [button, menu] {
        menu->setActiveAction(nullptr);
        // Set from the real pointer position and not simply cleared, so a button that has the
        // mouse over it when the menu closes stays highlighted.
        button->setAttribute(Qt::WA_UnderMouse,
                             button->rect().contains(button->mapFromGlobal(QCursor::pos())));
        button->setDown(false);
        button->update();
    });
}

void TForm3::notYetAvailable(const QString &title)
{
    TErori::Mesaj(title, kCrlf + QStringLiteral("Functie indisponibila in aceasta versiune."),
                  TErori::Kind::Information, TErori::Button::OK);
}

void TForm3::MBut1Click()
{
    m_administration->CheckLocality();
    if (m_openRegister)
        m_openRegister();
    else
        notYetAvailable(QStringLiteral("Evidenta"));
}

void TForm3::MBut2Click()
{
    dropMenu(MBut2, PopupMenu1);
}

void TForm3::MBut3Click()
{
    dropMenu(MBut3, PopupMenu2);
}

// A successful pass only unlocks the window; the administration window itself opens on the next
// click, when AdminOpen is already true. Cancelling the password box or typing a wrong password
// changes nothing, so buttons that are already showing stay.
void TForm3::MButAdmClick()
{
    if (m_data.AdminOpen) {
        m_administration->Execute();
        return;
    }
    const PasswordStore passwords(m_data);
    // With no password stored there is nothing to ask for: after the warning the full rights are
    // granted.
    if (!passwords.isSet()) {
        TErori::Mesaj(QStringLiteral("Administrare"),
                      kCrlf + QStringLiteral("    ATENTIE!") + kCrlf +
                          QStringLiteral("Nu aveti nici o parola!"),
                      TErori::Kind::Warning, TErori::Button::OK);
        UnlockButtons(true);
        return;
    }
    QString typed;
    if (!m_password->InputQuery2(typed))
        return;
    // An empty entry that was confirmed is a choice of its own: the buttons appear but AdminOpen
    // stays false. It is tested before accepts(), so an empty text is never compared with the
    // stored password.
    if (typed.isEmpty()) {
        UnlockButtons(false);
        TErori::Mesaj(QStringLiteral("Bine ati venit!"),
                      QStringLiteral("Nu aveti dreptul sa modificati datele!"),
                      TErori::Kind::Warning, TErori::Button::OK);
    } else if (passwords.accepts(typed)) {
        UnlockButtons(true);
    } else {
        TErori::Mesaj(QStringLiteral("Greseala!"), QStringLiteral("PAROLA INCORECTA !"),
                      TErori::Kind::Error, TErori::Button::OK);
    }
}

void TForm3::ModelFClick()
{
    close();
}

void TForm3::SaveBClick()
{
    // The open tables belong to the folder a restore replaced: the program must end.
    if (m_openBackup && m_openBackup())
        CloseWithoutQuestion();
}

// Needs setSuggestions to have been called before the entry can be chosen, as the pointer is used
// without a check.
void TForm3::Condicadesugestii1Click()
{
    m_suggestions->Execute();
}

void TForm3::Istoricmodificaridate1Click()
{
    m_history->Execute();
}

void TForm3::Contracteexpira1Click()
{
    m_expiring->Execute();
}

void TForm3::RegistrulReges1Click()
{
    m_reges->Execute();
}

// Goes from the period choice to the query, then to the model, and last to the filled report. A
// cancelled period choice ends it before the query is opened.
void TForm3::Corespondenta1Click()
{
    namespace correspondence = reports::correspondence;
    if (!m_period || !m_report) {
        notYetAvailable(QStringLiteral("Corespondenta"));
        return;
    }
    if (!m_period->Execute())
        return;
    const QString unit = m_period->unitName();
    correspondence::openQuery(*m_sx, m_data, unit, m_period->from(), m_period->to());
    // Closes the query on each way out below: the missing model, an error while filling, and the
    // normal end. It must be declared in this scope and not in an inner one, because FillFromQuery
    // still reads the open query.
    struct CloseOnExit
    {
        engine::Query &query;
        ~CloseOnExit() { query.close(); }
    } closer{*m_sx};
    const QString model = engine::folderfiles::resolve(
        m_data.tablePath(QString::fromLatin1(correspondence::kTemplateName)));
    // Tested before any text is replaced or filled in; the message names the path tried and where
    // the model can be made again.
    if (!m_report->OpenModel(model)) {
        TErori::Mesaj(QStringLiteral("Corespondenta"),
                      kCrlf + QStringLiteral("Nu gasesc modelul raportului ") + model +
                          QStringLiteral(" !") + kCrlf +
                          QStringLiteral("Il puteti reface din Administrare, \"Initializare "
                                         "model\"."),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    m_report->ReplaceText(QString::fromLatin1(correspondence::kUnitMarker), unit);
    m_report->FillFromQuery(*m_sx);
    // Comes last, so that the saved report holds both the unit name and the rows.
    m_report->SaveAndShow();
}
