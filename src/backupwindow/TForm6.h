#pragma once

#include "ui/VemoraDialog.h"

#include <QString>

class DataModule;
class QFileDialog;
class QPushButton;

// The backup window: saves the whole database folder into an archive of the user's choice
// and restores it from one. A restore leaves the program's open tables belonging to the
// folder that was replaced, so after one the caller must end the program.
//
// The window runs its own modal loop instead of QDialog::exec: it hides itself during the
// long steps, and hiding a dialog inside exec would end it. After a failed save or restore
// it shows again, so that the modal window is never an invisible one.
class TForm6 final : public VemoraDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TForm6)
public:
    explicit TForm6(DataModule &dm, QWidget *parent = nullptr);
    ~TForm6() override;

    // Shows the window modally. Restoring is offered only outside a backup file and in a
    // run with the right to change data. True when a restore replaced the database.
    bool Execute();

    void SaveDate();
    void LoadDate();

    QPushButton *SaveBut = nullptr;
    QPushButton *LoadBut = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;

    bool Restored = false;

private:
    void setupUi();
    // The chosen file, or empty when the dialog was cancelled.
    static QString choose(QFileDialog *dialog);
    // Whether an existing backup at path can be replaced: it is a file, and its folder takes
    // the new file that is renamed over it.
    static bool canReplace(const QString &path);

    DataModule &m_data;
};
