#pragma once

#include "app/StartupSequence.h"
#include "core/DataModule.h"

#include <QWidget>

#include <functional>
#include <memory>

class GradientPanel;
class QLabel;
class QProgressBar;
class QTimer;
class TForm3;
class TForm4;

// The start-up window, shown while the start-up sequence runs, and the holder of the data
// module whose operations every window uses.
class TForm1 final : public QWidget, public app::StartupView
{
    Q_OBJECT
    Q_DISABLE_COPY(TForm1)
public:
    TForm1(engine::Session &session, app::StartupOptions options, QWidget *parent = nullptr);
    ~TForm1() override;

    // The windows the sequence writes into; set once they all exist.
    void setWindows(TForm3 *mainWindow, TForm4 *administration);
    // Called once the sequence has ended without an error.
    void setFinished(std::function<void(app::StartupSequence::Outcome)> finished);

    DataModule &data() { return m_data; }

    // Runs the start-up sequence once; the timer calls it about a second after the window
    // shows. The window hides itself when the program may go on.
    void Timer1Timer();

    // The data module's operations under the names the other windows know.
    QString NextId(const QString &key) { return m_data.NextId(key); }
    void SetIdCounter(const QString &key, qint64 fixed) { m_data.SetIdCounter(key, fixed); }
    void SyncIdCounters() { m_data.SyncIdCounters(); }
    void CreateTables() { m_data.CreateTables(); }
    void PackTable(const QString &path) { m_data.PackTable(path); }
    void AddLog(const QString &text) { m_data.AddLog(text); }
    void PurgeLog() { m_data.PurgeLog(); }
    QString ReadSetting(const QString &section, const QString &key) const
    {
        return m_data.ReadSetting(section, key);
    }
    qint64 ReadSettingNumber(const QString &section, const QString &key) const
    {
        return m_data.ReadSettingNumber(section, key);
    }
    void WriteSetting(const QString &section, const QString &key, const QString &text)
    {
        m_data.WriteSetting(section, key, text);
    }
    void WriteSettingNumber(const QString &section, const QString &key, qint64 fixed)
    {
        m_data.WriteSettingNumber(section, key, fixed);
    }
    QString ReadMachineSetting(const QString &key) const { return m_data.ReadMachineSetting(key); }
    void WriteMachineSetting(const QString &key, const QString &text)
    {
        m_data.WriteMachineSetting(key, text);
    }
    void ExtractModels();
    void CheckVersion();
    engine::Query &Sx() { return m_data.Sx(); }

    GradientPanel *Fundal = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Ver1 = nullptr;
    QLabel *Label5 = nullptr;
    QProgressBar *Bar1 = nullptr;
    QTimer *Timer1 = nullptr;

    // What the sequence shows and asks.
    void setStep(const QString &text) override;
    void setBarMaximum(int maximum) override;
    void setBarPosition(int position) override;
    void setModeText(const QString &text) override;
    void setMainCaption(const QString &caption) override;
    void loadSettings() override;
    void showServerFolder(const QString &folder) override;
    core::Progress progress() override;
    void pump() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setupUi();

    DataModule m_data;
    app::StartupSequence m_sequence;
    TForm3 *m_mainWindow = nullptr;
    TForm4 *m_administration = nullptr;
    std::function<void(app::StartupSequence::Outcome)> m_finished;
    bool m_timerStarted = false;
    bool m_stopped = false; // the sequence ended with an error
};
