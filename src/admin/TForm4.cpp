#include "admin/TForm4.h"

#include "admin/PasswordStore.h"
#include "core/DataModule.h"
#include "core/FixedPoint.h"
#include "engine/dbf/FolderFiles.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "rules/AdminRules.h"
#include "rules/TextChecks.h"
#include "ui/CapitalsInput.h"
#include "ui/FileOpener.h"
#include "ui/Guarded.h"
#include "ui/PasswordInput.h"
#include "ui/ProblemBalloon.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands in a path label where there is no folder. It is shorter than the limits tested in
// DelCaleBClick and DelSaveBClick, which is how those handlers know there is nothing to remove.
const QString kNoFolder = QStringLiteral("-");

// Only joins the names; the callers pass the result through folderfiles::resolve before they use
// the file.
QString dataFile(const DataModule &data, const QString &fileName)
{
    return data.DataFolder + QLatin1Char('/') + fileName;
}

} // namespace

TForm4::TForm4(DataModule &dm, QWidget *parent)
    : VemoraDialog(parent), m_data(dm), m_chooser([this](QWidget *owner, const QString &caption) {
          return QFileDialog::getExistingDirectory(owner, caption, m_chooserStart);
      }),
      m_endProgram([] { QCoreApplication::quit(); })
{
    setupUi();
    setupTemplateMenu();
    connectControls();
}

TForm4::~TForm4() = default;

void TForm4::setupUi()
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Administrare program"));

    QHBoxLayout *installation = buildPlaceRow();
    QGroupBox *passwordBox = buildPasswordGroup();
    QGroupBox *foldersBox = buildFoldersGroup();
    QHBoxLayout *bottom = buildButtonRow();

    // Enter belongs to the inputs here, never to a default button.
    for (QPushButton *button : {ModList, MemoPassB, SaveBut, CloseBut}) {
        // A push button inside a QDialog starts as autoDefault, and the dialog would then click
        // one on Enter in a field, in addition to what the field itself does with the key.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The two row layouts come back from their builders without a parent; addLayout hands them to
    // the page, which owns them from then on.
    auto *page = new QVBoxLayout(this);
    page->addLayout(installation);
    page->addWidget(passwordBox);
    page->addWidget(foldersBox);
    page->addLayout(bottom);

    // Each call puts its second widget directly after its first, so the calls form a chain and
    // have to stay in this order.
    setTabOrder(Localit, JudetC);
    setTabOrder(JudetC, ModList);
    setTabOrder(ModList, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, MemoPassB);
}

QHBoxLayout *TForm4::buildPlaceRow()
{
    Localit = new QLineEdit(this);
    Localit->setObjectName(QStringLiteral("Localit"));
    TypeInCapitals(Localit);
    JudetC = new QComboBox(this);
    JudetC->setObjectName(QStringLiteral("JudetC"));
    JudetC->addItems(admin::counties());
    JudetC->setMaxVisibleItems(16);
    ModList = new QPushButton(QStringLiteral("Modele de listare"), this);
    ModList->setObjectName(QStringLiteral("ModList"));
    ModList->setToolTip(QStringLiteral("Modificati sau initializati Modele de listare acte."));

    auto *place = new QFormLayout;
    place->addRow(QStringLiteral("Localitatea"), Localit);
    place->addRow(QStringLiteral("Judetul"), JudetC);
    auto *installation = new QHBoxLayout;
    installation->addLayout(place, 1);
    installation->addWidget(ModList, 0, Qt::AlignBottom);
    return installation;
}

QGroupBox *TForm4::buildPasswordGroup()
{
    auto *passwordBox = new QGroupBox(QStringLiteral(" Schimbare parola  "), this);
    // The fields are created as children of the window and move into the group box when their form
    // layout joins the box's own layout.
    auto masked = [this](const QString &name) {
        QLineEdit *edit = NewPasswordInput(this, name);
        // A 33rd character is not taken. Both fields have the same limit, so MemoPass compares
        // texts that were cut alike.
        edit->setMaxLength(32);
        return edit;
    };
    Edit1 = masked(QStringLiteral("Edit1"));
    Edit2 = masked(QStringLiteral("Edit2"));
    MemoPassB = new QPushButton(QStringLiteral("&Schimba parola"), passwordBox);
    MemoPassB->setObjectName(QStringLiteral("MemoPassB"));
    auto *passwordForm = new QFormLayout;
    passwordForm->addRow(QStringLiteral("Parola noua"), Edit1);
    passwordForm->addRow(QStringLiteral("Inca odata"), Edit2);
    auto *passwordRow = new QHBoxLayout(passwordBox);
    passwordRow->addLayout(passwordForm, 1);
    passwordRow->addWidget(MemoPassB, 0, Qt::AlignBottom);
    return passwordBox;
}

QGroupBox *TForm4::buildFoldersGroup()
{
    auto *foldersBox =
        new QGroupBox(QStringLiteral("Copie de siguranta automata / Lucru in retea"), this);
    auto small = [this](const QString &name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(hint);
        return button;
    };
    // Starting with the placeholder makes the handlers see "no folder" until LoadSettings has
    // filled the labels.
    auto pathLabel = [this](const QString &name) {
        auto *label = new QLabel(kNoFolder, this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setMinimumWidth(260);
        return label;
    };
    CaleServer = pathLabel(QStringLiteral("CaleServer"));
    ModiCaleB = small(QStringLiteral("ModiCaleB"), QStyle::SP_DirOpenIcon,
                      QStringLiteral("Modificare cale server."));
    DelCaleB = small(QStringLiteral("DelCaleB"), QStyle::SP_TrashIcon,
                     QStringLiteral("Stergere cale server. Lucru local."));
    CaleSalvari = pathLabel(QStringLiteral("CaleSalvari"));
    ModiSaveB = small(QStringLiteral("ModiSaveB"), QStyle::SP_DirOpenIcon,
                      QStringLiteral("Modificare cale salvari automate."));
    DelSaveB = small(QStringLiteral("DelSaveB"), QStyle::SP_TrashIcon,
                     QStringLiteral("Stergere cale salvari automate."));
    auto *folders = new QGridLayout(foldersBox);
    folders->addWidget(new QLabel(QStringLiteral("Cale Server :"), foldersBox), 0, 0);
    folders->addWidget(CaleServer, 0, 1);
    folders->addWidget(ModiCaleB, 0, 2);
    folders->addWidget(DelCaleB, 0, 3);
    folders->addWidget(new QLabel(QStringLiteral("Cale Salvari :"), foldersBox), 1, 0);
    folders->addWidget(CaleSalvari, 1, 1);
    folders->addWidget(ModiSaveB, 1, 2);
    folders->addWidget(DelSaveB, 1, 3);
    // Spare width goes to the column of the paths, so a long one gets the room while captions and
    // buttons keep their size.
    folders->setColumnStretch(1, 1);
    return foldersBox;
}

QHBoxLayout *TForm4::buildButtonRow()
{
    SaveBut = new QPushButton(QStringLiteral("&Memoreaza"), this);
    SaveBut->setObjectName(QStringLiteral("SaveBut"));
    CloseBut = new QPushButton(QStringLiteral("&Renunt"), this);
    CloseBut->setObjectName(QStringLiteral("CloseBut"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SaveBut);
    bottom->addWidget(CloseBut);
    return bottom;
}

void TForm4::setupTemplateMenu()
{
    Pop1 = new QMenu(this);
    Pop1->setObjectName(QStringLiteral("Pop1"));
    for (const admin::TemplateEntry &entry : admin::templates()) {
        QMenu *sub = Pop1->addMenu(QString::fromLatin1(entry.title));
        // Copied into both lambdas by value, since they run long after this loop has ended.
        const QString fileName = QString::fromLatin1(entry.fileName);
        QAction *edit = sub->addAction(QStringLiteral("Aranjare model"));
        edit->setObjectName(QString::fromLatin1(entry.editName));
        connect(edit, &QAction::triggered, this,
                guarded([this, fileName] { ModelEdit(fileName); }));
        QAction *reset = sub->addAction(QStringLiteral("Initializare model"));
        // setExtractModels finds the action again by this name, so the name must be set here and
        // be different for each template.
        reset->setObjectName(QString::fromLatin1(entry.resetName));
        reset->setEnabled(false); // until the program supplies ExtractModels
        connect(reset, &QAction::triggered, this,
                guarded([this, fileName] { ModelIni(fileName); }));
    }
}

void TForm4::connectControls()
{
    // Edit2 is left out because Enter there runs MemoPass, the same as the button.
    enterMovesFocus({Localit, JudetC, Edit1});
    // The handlers write settings and files, whose errors are reported at the handler.
    const auto handler = [this](void (TForm4::*method)()) { return guarded(this, method); };
    connect(Edit2, &QLineEdit::returnPressed, this, handler(&TForm4::MemoPass));
    connect(MemoPassB, &QPushButton::clicked, this, handler(&TForm4::MemoPass));
    connect(ModiCaleB, &QToolButton::clicked, this, handler(&TForm4::ModiCaleBClick));
    connect(DelCaleB, &QToolButton::clicked, this, handler(&TForm4::DelCaleBClick));
    connect(ModiSaveB, &QToolButton::clicked, this, handler(&TForm4::ModiSaveBClick));
    connect(DelSaveB, &QToolButton::clicked, this, handler(&TForm4::DelSaveBClick));
    connect(ModList, &QPushButton::clicked, this, handler(&TForm4::ModListClick));
    connect(SaveBut, &QPushButton::clicked, this, handler(&TForm4::SaveButClick));
    connect(CloseBut, &QPushButton::clicked, this, &TForm4::reject);
}

// A supplied chooser receives the owner and the caption but not the starting folder, which only
// the default one uses. With an empty function chooseFolder answers as if the user had cancelled.
void TForm4::setFolderChooser(FolderChooser chooser)
{
    m_chooser = std::move(chooser);
}

// Can be called again later: an empty function disables the reset entries once more. A template
// whose action is not found under Pop1 is passed over.
void TForm4::setExtractModels(std::function<void()> extractModels)
{
    m_extractModels = std::move(extractModels);
    for (const admin::TemplateEntry &entry : admin::templates()) {
        if (auto *reset = Pop1->findChild<QAction *>(QString::fromLatin1(entry.resetName)))
            reset->setEnabled(bool(m_extractModels));
    }
}

void TForm4::setEndProgram(std::function<void()> endProgram)
{
    m_endProgram = std::move(endProgram);
}

int TForm4::Execute()
{
    Edit1->clear();
    Edit2->clear();
    Localit->setFocus();
    QTimer::singleShot(0, this, guarded(this, &TForm4::TellNewModels));
    return exec();
}

void TForm4::TellNewModels()
{
    const QString section = QStringLiteral("CONST");
    const QString names = m_data.ReadSetting(section, QLatin1String(admin::kNewModels));
    if (names.isEmpty())
        return;
    m_data.WriteSetting(section, QLatin1String(admin::kToldModels), names);
    m_data.WriteSetting(section, QLatin1String(admin::kNewModels), QString());
    TErori::Mesaj(QStringLiteral("Modele noi"), admin::newModelsText(names),
                  TErori::Kind::Information, TErori::Button::OK);
}

QString TForm4::locality() const
{
    return Localit->text();
}

QString TForm4::county() const
{
    return JudetC->currentText();
}

void TForm4::CheckLocality()
{
    // A locality of blanks counts as missing. The question is put once per call; after the window
    // closes the field is not checked again.
    if (!Localit->text().trimmed().isEmpty())
        return;
    const TErori::Result answer = TErori::Mesaj(
        QStringLiteral("Atentionare"),
        QStringLiteral("Nu ati completat Localitatea la ") + QStringLiteral("Administrare") +
            QStringLiteral("!") + QStringLiteral("\rDoriti sa o completati acum?"),
        TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu);
    if (answer == TErori::Result::Da)
        Execute();
}

void TForm4::LoadSettings()
{
    QString backups = m_data.ReadMachineSetting(QStringLiteral("CALESALVARI"));
    if (backups.isEmpty()) {
        // Reached only when nothing is stored. A stored "-" is not empty, so it skips the search
        // and a backup folder the user removed stays removed.
        backups = admin::chooseDefaultBackupFolder(admin::defaultBackupRoots());
        if (backups.isEmpty())
            backups = kNoFolder; // shown only: the search runs again at the next load
        else
            m_data.WriteMachineSetting(QStringLiteral("CALESALVARI"), backups);
    }
    CaleSalvari->setText(backups);

    // SERVER and CALESALVARI are machine settings, kept for this workstation, while locality and
    // county belong to the settings of the database and are read through ReadSetting.
    const QString server = m_data.ReadMachineSetting(QStringLiteral("SERVER"));
    CaleServer->setText(server.isEmpty() ? kNoFolder : server);

    Localit->setText(m_data.ReadSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT")));
    // The stored number is a fixed-point value, not an index; countyIndex turns it into a position
    // for the list. See SaveSettings for the way back.
    JudetC->setCurrentIndex(admin::countyIndex(
        m_data.ReadSettingNumber(QStringLiteral("CONST"), QStringLiteral("JUDET"))));
}

void TForm4::SaveSettings()
{
    const QString locality = StoredText(Localit->text());
    // The stored form goes back into the field first, so the control, which other parts of the
    // program read, agrees with the settings.
    Localit->setText(locality);
    m_data.WriteSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT"), locality);
    // The index is written as a fixed-point number: entry 3 becomes 3 * One. Widening to qint64
    // first makes the multiplication 64-bit. With no county selected the index is -1 and minus One
    // is stored.
    m_data.WriteSettingNumber(QStringLiteral("CONST"), QStringLiteral("JUDET"),
                              qint64(JudetC->currentIndex()) * core::fixedpoint::One);
}

void TForm4::SaveButClick()
{
    // Saving comes before accept: when a write throws, accept is skipped and the window stays open
    // with the typed values.
    SaveSettings();
    accept();
}

void TForm4::MemoPass()
{
    const QString title = QStringLiteral("Eroare la completare");
    // Two empty fields are equal and pass on to the question about switching the password off; one
    // empty and one filled are refused here.
    if (Edit1->text() != Edit2->text()) {
        TErori::Mesaj(title,
                      QStringLiteral("Nu ati scris parola noua la fel in cele doua casute !"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    PasswordStore store(m_data);
    if (!Edit2->text().isEmpty()) {
        // A failed hash or write throws out of change, so the confirmation appears and the fields
        // are cleared only after the new password has been written.
        store.change(Edit2->text());
        TErori::Mesaj(QStringLiteral("Confirmare"),
                      QStringLiteral("Parola a fost schimbata cu succes!"),
                      TErori::Kind::Information, TErori::Button::OK);
        Edit1->clear();
        Edit2->clear();
        return;
    }
    const TErori::Result answer = TErori::Mesaj(
        title, QStringLiteral("ATENTIE !\r\nDoriti sa dezactivati parola de administrator?"),
        TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu);
    // An empty value is what PasswordStore takes for "no password". The answer Nu leaves the
    // stored one as it was.
    if (answer == TErori::Result::Da)
        store.change(QString());
}

QString TForm4::chooseFolder(const QString &caption, const QString &current)
{
    // Open on the folder the setting names, else the data folder, never the working folder.
    m_chooserStart = QFileInfo(current).isDir() ? current : m_data.DataFolder;
    // Empty stands for a cancelled dialog as well as for no chooser; both callers then return
    // without a message. With "-" as the current text there is normally no such folder, so the
    // dialog opens on the data folder.
    const QString folder = m_chooser ? m_chooser(this, caption) : QString();
    return folder.isEmpty() ? folder : admin::withoutTrailingSeparator(folder);
}

// True means the path was refused and the user already told, so the caller only has to return. The
// title is the caller's, to show which setting was being changed.
bool TForm4::refuseQuotedPath(const QString &folder, const QString &title)
{
    if (!admin::hasQuote(folder))
        return false;
    TErori::Mesaj(title,
                  QStringLiteral("Calea ") + folder + QStringLiteral("\rcontine ghilimele (\")!") +
                      QStringLiteral("\rAlegeti alta cale, fara ghilimele!"),
                  TErori::Kind::Error, TErori::Button::OK);
    return true;
}

// Closes through reject, so locality and county edits that were not saved are not written. With no
// end function set the window closes and the program runs on, still with the data folder chosen at
// its start.
void TForm4::closeAndEndProgram()
{
    reject();
    if (m_endProgram)
        m_endProgram();
}

void TForm4::ModiCaleBClick()
{
    const QString folder =
        chooseFolder(QStringLiteral("Indicati baza de date din retea"), CaleServer->text());
    if (folder.isEmpty() || refuseQuotedPath(folder, QStringLiteral("Conectare server")))
        return;
    if (admin::sameFolder(folder, m_data.DataFolder) ||
        admin::sameFolder(folder, m_data.LocalDataFolder)) {
        TErori::Mesaj(QStringLiteral("Selectare Cale salvari"),
                      QStringLiteral("Nu puteti salva aici!"), TErori::Kind::Error,
                      TErori::Button::OK);
        return;
    }
    if (!admin::holdsDataTables(folder)) {
        TErori::Mesaj(QStringLiteral("Conectare server"),
                      QStringLiteral("Baza de date ") + folder +
                          QStringLiteral("\rNU este corecta!") +
                          QStringLiteral("\rVerificati ce-ati ales!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    CaleServer->setText(folder);
    m_data.WriteMachineSetting(QStringLiteral("SERVER"), folder);
    TErori::Mesaj(QStringLiteral("Conectat la server"),
                  QStringLiteral("Conectarea la server a reusit!\rPorniti programul din nou !"),
                  TErori::Kind::Information, TErori::Button::OK);
    closeAndEndProgram();
}

void TForm4::DelCaleBClick()
{
    // Both texts that mean "no server" fall below the limit: "-" has one character and the "  -"
    // set further down has three. A text of seven or more is treated as a server path.
    if (CaleServer->text().size() < 7) {
        ShowProblem(QStringLiteral("Nu aveti ce sterge."), CaleServer);
        return;
    }
    const TErori::Result answer =
        TErori::Mesaj(QStringLiteral("Stergere cale server"),
                      QStringLiteral("Doriti sa va deconectati de la server?"),
                      TErori::Kind::Confirmation, TErori::Button::Da | TErori::Button::Nu);
    if (answer != TErori::Result::Da)
        return;
    CaleServer->setText(QStringLiteral("  -"));
    // SERVER is emptied, not set to "-": LoadSettings shows the placeholder for an empty value
    // and, unlike for the backup folder, looks for no default.
    m_data.WriteMachineSetting(QStringLiteral("SERVER"), QString());
    TErori::Mesaj(QStringLiteral("Deconectat de la server"),
                  QStringLiteral("Sunteti deconectat de la server!\rPorniti programul din nou !"),
                  TErori::Kind::Information, TErori::Button::OK);
    closeAndEndProgram();
}

void TForm4::ModiSaveBClick()
{
    if (m_data.isNetworkWork()) {
        TErori::Mesaj(QStringLiteral("Salvare Automata"),
                      QStringLiteral("Numai Serverul poate salva automat!"), TErori::Kind::Error,
                      TErori::Button::OK);
        return;
    }
    const QString folder =
        chooseFolder(QStringLiteral("Indicati calea salvarilor automate"), CaleSalvari->text());
    if (folder.isEmpty() || refuseQuotedPath(folder, QStringLiteral("Stabilire cale salvari")))
        return;
    if (!admin::canWriteIn(folder)) {
        TErori::Mesaj(QStringLiteral("Stabilire cale salvari"),
                      QStringLiteral("Nu pot scrie in ") + folder + QStringLiteral(" !") +
                          QStringLiteral("\rAlegeti alta cale, unde sa pot scrie!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    CaleSalvari->setText(folder);
    m_data.WriteMachineSetting(QStringLiteral("CALESALVARI"), folder);
    TErori::Mesaj(QStringLiteral("Salvari automate"),
                  QStringLiteral("Calea pentru Salvari Automate este acum \r") + folder +
                      QStringLiteral("."),
                  TErori::Kind::Information, TErori::Button::OK);
}

void TForm4::DelSaveBClick()
{
    // After trimming, "-" has one character and a blank label none, so both mean that copying is
    // already off. Two characters or more count as a folder.
    if (CaleSalvari->text().trimmed().size() < 2) {
        ShowProblem(QStringLiteral("Salvarea automata este deja dezactivata."), CaleSalvari);
        return;
    }
    const TErori::Result answer =
        TErori::Mesaj(QStringLiteral("Stergere cale salvari"),
                      QStringLiteral("Doriti sa dezactivati salvarea automata?"),
                      TErori::Kind::Confirmation, TErori::Button::Da | TErori::Button::Nu);
    if (answer != TErori::Result::Da)
        return;
    CaleSalvari->setText(kNoFolder);
    // The placeholder itself is stored, since an empty value would make LoadSettings pick a
    // default folder again and store it.
    m_data.WriteMachineSetting(QStringLiteral("CALESALVARI"), kNoFolder);
    TErori::Mesaj(QStringLiteral("Salvare Automata"),
                  QStringLiteral("Salvarea automata a fost dezactivata!"),
                  TErori::Kind::Information, TErori::Button::OK);
}

void TForm4::ModListClick()
{
    // popup returns at once, unlike exec, so this handler is finished before an entry is chosen;
    // the entry's action then runs its own guarded handler.
    Pop1->popup(ModList->mapToGlobal(ModList->rect().bottomLeft()));
}

// Opens the file in DataFolder, the same one that ModelIni replaces, so edits made here are what a
// reset discards.
void TForm4::ModelEdit(const QString &fileName)
{
    // No message when nothing opens it: the desktop has no program for the type.
    FileOpener::open(engine::folderfiles::resolve(dataFile(m_data, fileName)));
}

void TForm4::ModelIni(const QString &fileName)
{
    const QString title = QStringLiteral("Initializare model");
    const TErori::Result answer =
        TErori::Mesaj(title, QStringLiteral("\rDoriti sa refaceti Modelul de listare initial?"),
                      TErori::Kind::Warning, TErori::Button::Da | TErori::Button::Nu);
    if (answer != TErori::Result::Da || !m_extractModels)
        return;
    // ExtractModels writes only the files the program carries, and only where none exists.
    // The user's template is set aside rather than deleted, and comes back when no initial
    // one took its place: a template the program does not carry is never lost.
    const QString path = engine::folderfiles::resolve(dataFile(m_data, fileName));
    // Stays empty when there was no template to move; putBack and the removal at the end then do
    // nothing.
    QString aside;
    if (QFile::exists(path)) {
        // Takes the first free name, so leftovers of an earlier reset are not overwritten: the
        // empty name enters the loop, n = 0 gives ".vechi0", and if that exists n = 1 gives
        // ".vechi1".
        for (int n = 0; aside.isEmpty() || QFile::exists(aside); ++n)
            aside = path + QStringLiteral(".vechi") + QString::number(n);
        try {
            // A failure here ends the reset before ExtractModels runs. It has its own message,
            // while errors from the later renames pass on to the guard around the menu action.
            files::renameFile(path, aside);
        } catch (const files::FileError &) {
            TErori::Mesaj(title, QStringLiteral("\rNu pot sterge ") + path + QStringLiteral(" !"),
                          TErori::Kind::Error, TErori::Button::OK);
            return;
        }
    }
    const auto putBack = [&] {
        if (!aside.isEmpty())
            files::renameFile(aside, path);
    };
    try {
        // Works on every missing carried file, not only this one, so other templates absent from
        // the folder can reappear as well.
        m_extractModels();
    } catch (...) {
        // The user's template is put back before the error travels on, so it is in place again by
        // the time the error is reported.
        putBack();
        throw;
    }
    // ExtractModels returns nothing, so the presence of the file is the only sign of success. The
    // name is resolved afresh because the folder's content may have changed since path was worked
    // out.
    if (!QFile::exists(engine::folderfiles::resolve(dataFile(m_data, fileName)))) {
        putBack();
        TErori::Mesaj(title,
                      QStringLiteral("\rModelul initial nu este inclus in aceasta versiune!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    // The old template goes only now that a new one is known to exist. The result of remove is not
    // used: a failure leaves an extra ".vechi" file and the reset still counts as done.
    if (!aside.isEmpty())
        QFile::remove(aside);
    TErori::Mesaj(title, QStringLiteral("\rModelul a fost refacut!"), TErori::Kind::Information,
                  TErori::Button::OK);
}
