#pragma once

#include "ui/VemoraDialog.h"

#include <QString>

#include <functional>

class DataModule;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The administration window: locality and county of the installation, the administrator
// password, the network database folder, the automatic backup folder and the templates.
// Created once; after LoadSettings its controls hold the current values that the rest of the
// program reads (CaleSalvari for the automatic copy, Localit and JudetC for the suggestions,
// CaleServer for the network folder shown at start-up).
//
// Three things are the program's to supply:
//   folder chooser  asks for a folder (caption given); empty when cancelled. The default
//                   is the platform's folder dialog.
//   ExtractModels   writes back every missing carried file; without it the
//                   "Initializare model" entries stay disabled.
//   end program     called after a connect or disconnect, once the window has closed,
//                   since the database folder is chosen only at start-up. The default
//                   quits the application.
class TForm4 final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TForm4)
public:
    using FolderChooser = std::function<QString(QWidget *parent, const QString &caption)>;

    explicit TForm4(DataModule &dm, QWidget *parent = nullptr);
    ~TForm4() override;

    void setFolderChooser(FolderChooser chooser);
    void setExtractModels(std::function<void()> extractModels);
    void setEndProgram(std::function<void()> endProgram);

    int Execute();
    // Tells the clerk, once, of the edited templates a start found newer ones for.
    void TellNewModels();
    void CheckLocality();
    // The place the program is set up for, as the window shows it (saved or not).
    QString locality() const;
    QString county() const;
    void LoadSettings();
    void SaveSettings();

    // Handlers of the controls.
    void MemoPass();
    void ModiCaleBClick();
    void DelCaleBClick();
    void ModiSaveBClick();
    void DelSaveBClick();
    void ModListClick();
    void ModelEdit(const QString &fileName);
    void ModelIni(const QString &fileName);
    void SaveButClick();

    QLineEdit *Localit = nullptr;
    QComboBox *JudetC = nullptr;
    QPushButton *ModList = nullptr;
    QMenu *Pop1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *MemoPassB = nullptr;
    QLabel *CaleServer = nullptr;
    QToolButton *ModiCaleB = nullptr;
    QToolButton *DelCaleB = nullptr;
    QLabel *CaleSalvari = nullptr;
    QToolButton *ModiSaveB = nullptr;
    QToolButton *DelSaveB = nullptr;
    QPushButton *SaveBut = nullptr;
    QPushButton *CloseBut = nullptr;

private:
    void setupUi();
    QHBoxLayout *buildPlaceRow(); // the installation's locality and county
    QGroupBox *buildPasswordGroup();
    QGroupBox *buildFoldersGroup(); // the server and automatic-copy folders
    QHBoxLayout *buildButtonRow();
    void setupTemplateMenu();
    void connectControls();
    QString chooseFolder(const QString &caption, const QString &current);
    bool refuseQuotedPath(const QString &folder, const QString &title);
    void closeAndEndProgram();

    DataModule &m_data;
    FolderChooser m_chooser;
    QString m_chooserStart; // where the default chooser opens
    std::function<void()> m_extractModels;
    std::function<void()> m_endProgram;
};
