#pragma once

#include "app/AutomaticCopy.h"
#include "app/Clock.h"

#include <QDialog>

#include <functional>
#include <memory>

class DataModule;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class TForm4;
class TForm5;
class TExportXLSModel;
class TLogView;
class TPerSelect;
class TContracteExpira;
class TRegistrulReges;
class TSugestii;

namespace engine {
class Query;
}

// The main window: a strip across the top of the screen with the buttons of the register,
// the reports, the utilities and the administration, and a status bar saying where the data
// is. The three working buttons stay hidden until "Administrare" has been passed.
//
// Button and menu handlers are connected through guarded() and queued: a handler that opens
// a window runs once the button or menu that started it is done with its signal, and an error
// it raises is reported where it runs.
class TForm3 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TForm3)
public:
    explicit TForm3(DataModule &dm, QWidget *parent = nullptr);
    ~TForm3() override;

    void setWindows(TForm4 *administration, TForm5 *password, TLogView *history);
    // The period choice and the report engine of the correspondence register.
    void setReports(TPerSelect *period, TExportXLSModel *report);
    // Opens the register window; without it "Evidenta" says the function is not there yet.
    void setRegister(std::function<void()> openRegister);
    // Opens the backup window; it returns true when a restore replaced the database.
    void setBackup(std::function<bool()> openBackup);
    void setSuggestions(TSugestii *suggestions);
    // The contracts that end: shown once the window is up, and from "Rapoarte".
    void setExpiring(TContracteExpira *expiring);
    // The online register's window, in the menu and with its warning at start.
    void setReges(TRegistrulReges *reges);
    void setClock(app::Clock clock);

    // The whole working period: start entry, the window shown modally until the close
    // prompt lets it go, end entry, the automatic copy when asked for, help documents gone.
    void Run();

    void setModeText(const QString &text);
    QString modeText() const;

    // Shows the working buttons; admin tells whether the administrator rights are granted.
    void UnlockButtons(bool admin);
    // Closes the window without asking: the program must end (a restore, a new server).
    void CloseWithoutQuestion();
    bool saveOnExit() const { return m_saveOnExit; }

    // The close prompt: true when the window may close. Sets saveOnExit.
    bool FormClose();

    void MBut1Click();
    void MBut2Click();
    void MBut3Click();
    void MButAdmClick();
    void ModelFClick();
    void SaveBClick();
    void Condicadesugestii1Click();
    void Istoricmodificaridate1Click();
    void Corespondenta1Click();
    void Contracteexpira1Click();
    void RegistrulReges1Click();

    QToolButton *MBut1 = nullptr;
    QToolButton *MBut2 = nullptr;
    QToolButton *MBut3 = nullptr;
    QToolButton *MButAdm = nullptr;
    QToolButton *ModelF = nullptr;
    QLabel *Image1 = nullptr; // hidden: the glyph of "Administrare" once unlocked
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Corespondenta1 = nullptr;
    QAction *Contracteexpira1 = nullptr; // only with setExpiring
    QAction *RegistrulReges1 = nullptr;  // only with setReges
    QAction *SaveB = nullptr;
    QAction *Condicadesugestii1 = nullptr;
    QAction *Istoricmodificaridate1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

public Q_SLOTS:
    void reject() override; // Escape, the close box and "Iesire" all pass the close prompt

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupUi();
    void connectControls();
    QToolButton *addButton(const char *name, const QString &caption, const QString &hint,
                           const QString &icon);
    void dropMenu(QToolButton *button, QMenu *menu);
    void forgetHoverWhenClosed(QToolButton *button, QMenu *menu);
    void notYetAvailable(const QString &title);
    QString backupFolder() const;

    DataModule &m_data;
    TForm4 *m_administration = nullptr;
    TForm5 *m_password = nullptr;
    TLogView *m_history = nullptr;
    TSugestii *m_suggestions = nullptr;
    TContracteExpira *m_expiring = nullptr;
    TRegistrulReges *m_reges = nullptr;
    TPerSelect *m_period = nullptr;
    TExportXLSModel *m_report = nullptr;
    std::unique_ptr<engine::Query> m_sx; // the window's own query, apart from the shared one
    std::function<void()> m_openRegister;
    std::function<bool()> m_openBackup;
    app::Clock m_clock = app::systemClock();
    QLabel *m_keysPanel = nullptr;
    QLabel *m_modePanel = nullptr;
    bool m_saveOnExit = false;
};
