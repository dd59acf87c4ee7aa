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
// module whose operations every window uses (through data()).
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
