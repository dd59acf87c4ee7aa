#include "backupwindow/TForm6.h"

#include "backup/Archive.h"
#include "backup/PrivateFolder.h"
#include "core/DataModule.h"
#include "ui/ContorProgress.h"
#include "ui/FieldLabel.h"
#include "ui/Guarded.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

const QString kFilter = QStringLiteral("Salvare Vemora (*.slr)");

// Shows the window again when a step leaves early, an error included.
struct ShowAgain
{
    QWidget *window;
    // Set just before a successful end; while it is false, the destructor shows the window on
    // return or during unwinding.
    bool done = false;
    ~ShowAgain()
    {
        if (!done)
            window->show();
    }
};

} // namespace

TForm6::TForm6(DataModule &dm, QWidget *parent) : VemoraDialog(parent), m_data(dm)
{
    setupUi();
    // Queued, so the button is drawn released before the dialogs take over.
    connect(SaveBut, &QPushButton::clicked, this, guarded(this, &TForm6::SaveDate),
            Qt::QueuedConnection);
    connect(LoadBut, &QPushButton::clicked, this, guarded(this, &TForm6::LoadDate),
            Qt::QueuedConnection);
}

TForm6::~TForm6() = default;

void TForm6::setupUi()
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Copie - inlocuieste baza de date"));
    setWindowModality(Qt::ApplicationModal);
    // A small fixed window: nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    SaveBut = new QPushButton(QStringLiteral("Salveaza o copie a datelor"), this);
    SaveBut->setObjectName(QStringLiteral("SaveBut"));
    LoadBut = new QPushButton(QStringLiteral("Incarca o salvare anterioara"), this);
    LoadBut->setObjectName(QStringLiteral("LoadBut"));
    for (QPushButton *button : {SaveBut, LoadBut}) {
        button->setAutoDefault(false);
        button->setMinimumSize(260, 40);
    }

    SaveDialog1 = new QFileDialog(this, QStringLiteral("Unde salvam datele ?"));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // SaveDate asks itself before replacing a backup.
    SaveDialog1->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);

    OpenDialog1 = new QFileDialog(this, QStringLiteral("Indicati o salvare Vemora!"));
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name that does not exist is reported by LoadDate.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setOptions(QFileDialog::DontUseNativeDialog);

    SaveDialog1->setLabelText(QFileDialog::Accept, QStringLiteral("Salveaza"));
    OpenDialog1->setLabelText(QFileDialog::Accept, QStringLiteral("Deschide"));
    for (QFileDialog *dialog : {SaveDialog1, OpenDialog1}) {
        dialog->setNameFilter(kFilter);
        dialog->setDefaultSuffix(QStringLiteral("slr"));
        // The user's own folder rather than wherever the program was started.
        dialog->setDirectory(QDir::homePath());
        dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Cauta in:"));
        dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Nume fisier:"));
        dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Tip fisier:"));
        dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Renunt"));
        // Qt's dialog points its labels at the file name only; its two drop-downs would be
        // read by the item they show.
        for (const auto &[label, list] : {std::pair{"lookInLabel", "lookInCombo"},
                                          std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
            auto *caption = dialog->findChild<QLabel *>(QLatin1String(label));
            auto *combo = dialog->findChild<QComboBox *>(QLatin1String(list));
            if (caption && combo)
                FieldLabel(caption, combo);
        }
    }

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->setSpacing(10);
    page->addWidget(SaveBut);
    page->addWidget(LoadBut);
    // Wide enough for the whole caption in the title bar.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

bool TForm6::Execute()
{
    // Reset on each run, so a window used again does not report an earlier restore.
    Restored = false;
    LoadBut->setEnabled(m_data.OpenedBackup.isEmpty() && m_data.AdminOpen);
    QEventLoop loop;
    // hide() does not emit finished, so the loop survives the long steps. accept() and closing the
    // window do emit it, and accept() does so even while the window is hidden.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec();
    return Restored;
}

QString TForm6::choose(QFileDialog *dialog)
{
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

bool TForm6::canReplace(const QString &path)
{
    const QFileInfo info(path);
    return !info.isDir() && ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
}

void TForm6::SaveDate()
{
    const QString path = choose(SaveDialog1);
    if (path.isEmpty())
        return;
    if (backup::IsDatabaseFolderTarget(path, m_data.DataFolder, m_data.LocalDataFolder)) {
        TErori::Mesaj(QStringLiteral("Salvare date"), QStringLiteral("Nu puteti salva aici!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    if (QFileInfo::exists(path)) {
        if (TErori::Mesaj(QStringLiteral("Atentionare"),
                          QStringLiteral("Vreti sa inlocuiti salvarea ") + path +
                              QStringLiteral("?"),
                          TErori::Kind::Warning,
                          TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
            return;
        // The earlier backup goes only when the new one is complete and renamed over it.
        if (!canReplace(path)) {
            TErori::Mesaj(QStringLiteral("Salvare"),
                          QStringLiteral("Fisierul ") + path +
                              QStringLiteral(" nu poate fi sters?"),
                          TErori::Kind::Error, TErori::Button::OK);
            return;
        }
    }
    hide();
    ShowAgain showAgain{this};
    QStringList notSaved;
    const backup::SaveOutcome outcome = backup::AutoSave(
        m_data.DataFolder, m_data.WindowsFolder, path, ContorProgress(), nullptr, &notSaved);
    if (outcome == backup::SaveOutcome::NoScratchCopy) {
        TErori::Mesaj(QStringLiteral("Salvare"), QStringLiteral("Nu pot scrie pe harddisk!!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    if (outcome != backup::SaveOutcome::Saved)
        return;
    showAgain.done = true;
    accept();
    // The archive holds all a restore can give back; what it could not hold is named.
    TErori::Mesaj(QStringLiteral("Informatie"),
                  (QStringList{QStringLiteral("Salvare incheiata cu succes !")} + notSaved)
                      .join(QLatin1Char('\r')),
                  notSaved.isEmpty() ? TErori::Kind::Information : TErori::Kind::Warning,
                  TErori::Button::OK);
}

void TForm6::LoadDate()
{
    if (TErori::Mesaj(QStringLiteral("Incarcare date"),
                      QStringLiteral("Prin preluarea datelor dintr-o salvare anterioara,\r"
                                     "se sterg datele curente si sunt inlocuite cu cele din "
                                     "salvare!\rContinuam operatiunea?"),
                      TErori::Kind::Warning,
                      TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return;
    const QString path = choose(OpenDialog1);
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        TErori::Mesaj(QStringLiteral("Eroare"),
                      QStringLiteral("Salvarea ") + path + QStringLiteral(" nu exista !"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    hide();
    ShowAgain showAgain{this};
    const std::unique_ptr<backup::PrivateFolder> scratch =
        backup::NewPrivateDir(m_data.ProgramFolder);
    if (!scratch) {
        TErori::Mesaj(QStringLiteral("Incarcare date"), QStringLiteral("Nu pot scrie pe harddisk!"),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    QString problem;
    if (!backup::RestoreDatabase(path, scratch->path(), m_data.DataFolder,
                                 m_data.ProgramFolder + QStringLiteral("/DataBAK"),
                                 ContorProgress(), &problem)) {
        // The restore replaces the folder whole or not at all, so the clerk may go on working.
        TErori::Mesaj(QStringLiteral("Restaurare date"),
                      QStringLiteral("Restaurare esuata!") +
                          (problem.isEmpty() ? QString() : u'\r' + problem) +
                          QStringLiteral("\rDatele au ramas cum erau."),
                      TErori::Kind::Error, TErori::Button::OK);
        return;
    }
    showAgain.done = true;
    TErori::Mesaj(QStringLiteral("Informatie"),
                  QStringLiteral("Restaurare incheiata cu succes !\r\n"
                                 "Va rog sa porniti programul din nou !"),
                  TErori::Kind::Information, TErori::Button::OK);
    Restored = true;
    accept();
}
