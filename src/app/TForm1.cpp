#include "app/TForm1.h"

#include "admin/TForm4.h"
#include "app/AppInfo.h"
#include "app/Formats.h"
#include "app/TForm3.h"
#include "ui/ContorProgress.h"
#include "ui/GradientPanel.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// The sequence receives this object as its view before setupUi has created Label5 and Bar1, so the
// view methods can be used only once the constructor is done. m_data has to stay declared ahead of
// m_sequence, which is constructed with it.
TForm1::TForm1(engine::Session &session, app::StartupOptions options, QWidget *parent)
    : QWidget(parent), m_data(session), m_sequence(m_data, *this, std::move(options))
{
    // The formats come first: everything created afterwards formats with them.
    app::fixFormats();
    setupUi();
    // The sequence's errors are reported where the timer calls it, never unwinding through
    // the timer's signal.
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
}

TForm1::~TForm1() = default;

void TForm1::setupUi()
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Start..."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(420, 230);
    setCursor(Qt::WaitCursor);

    Fundal = new GradientPanel(this);
    Fundal->setObjectName(QStringLiteral("Fundal"));
    Fundal->setColors(QColor(78, 97, 129), Qt::black);
    Fundal->setDirection(GradientPanel::Direction::TopToBottom);
    Fundal->setSteps(64);
    auto *whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(Fundal);

    Image1 = new QLabel(Fundal);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/program.png")));
    Image1->setFixedSize(96, 96);

    const QString white = QStringLiteral("color: white; background: transparent;");
    Label1 = new QLabel(QStringLiteral("Evidenta"), Fundal);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(white + QStringLiteral("font: bold 24pt 'Arial';"));
    Label2 = new QLabel(QStringLiteral("contracte de munca"), Fundal);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(white + QStringLiteral("font: bold 14pt 'Arial';"));
    Ver1 = new QLabel(app::versionLabel(), Fundal);
    Ver1->setObjectName(QStringLiteral("Ver1"));
    Ver1->setStyleSheet(white + QStringLiteral("font: 9pt 'Arial';"));
    Label5 = new QLabel(QStringLiteral("Incarcare date"), Fundal);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(white + QStringLiteral("font: 9pt 'Arial';"));
    Bar1 = new QProgressBar(Fundal);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    Bar1->setRange(0, 100);
    Bar1->setValue(0);
    Bar1->setTextVisible(false);
    Bar1->setFixedHeight(16);

    auto *grid = new QGridLayout(Fundal);
    grid->setContentsMargins(18, 18, 18, 16);
    grid->setHorizontalSpacing(18);
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(Label1, 0, 1, Qt::AlignBottom);
    grid->addWidget(Label2, 1, 1, Qt::AlignTop);
    grid->addWidget(Ver1, 2, 1, Qt::AlignTop | Qt::AlignRight);
    // The empty row 3 takes the spare height and so keeps the step label and the bar at the bottom
    // edge.
    grid->setRowStretch(3, 1);
    grid->addWidget(Label5, 4, 0, 1, 2);
    grid->addWidget(Bar1, 5, 0, 1, 2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
}

void TForm1::setWindows(TForm3 *mainWindow, TForm4 *administration)
{
    m_mainWindow = mainWindow;
    m_administration = administration;
}

void TForm1::setFinished(std::function<void(app::StartupSequence::Outcome)> finished)
{
    m_finished = std::move(finished);
}

void TForm1::Timer1Timer()
{
    // Matters when the method is called directly while the second is still running: the pending
    // timeout would start the sequence again.
    Timer1->stop();
    // An error leaves the window as the only one; Escape then closes it and the program.
    struct OnError
    {
        TForm1 *form;
        bool done = false;
        // Runs on both ways out of Timer1Timer. When run() throws, done is still false, so
        // unwinding marks the window as stopped and the error travels on to the guarded call.
        ~OnError()
        {
            if (!done) {
                form->m_stopped = true;
                form->setCursor(Qt::ArrowCursor);
            }
        }
    } onError{this};
    const app::StartupSequence::Outcome outcome = m_sequence.run();
    onError.done = true;
    setCursor(Qt::ArrowCursor);
    // Hidden for both outcomes and before the callback, so that this stay-on-top window does not
    // cover what the callback opens.
    hide();
    if (m_finished)
        m_finished(outcome);
}

void TForm1::setStep(const QString &text)
{
    Label5->setText(text);
}

void TForm1::setBarMaximum(int maximum)
{
    Bar1->setMaximum(maximum);
}

void TForm1::setBarPosition(int position)
{
    // Qt ignores a value outside the range, so the maximum has to be set first: with the initial 0
    // to 100, a position of 150 would leave the bar where it was.
    Bar1->setValue(position);
}

void TForm1::setModeText(const QString &text)
{
    if (m_mainWindow)
        m_mainWindow->setModeText(text);
}

void TForm1::setMainCaption(const QString &caption)
{
    if (m_mainWindow)
        m_mainWindow->setWindowTitle(caption);
}

void TForm1::loadSettings()
{
    if (m_administration)
        m_administration->LoadSettings();
}

void TForm1::showServerFolder(const QString &folder)
{
    if (m_administration)
        m_administration->CaleServer->setText(folder);
}

core::Progress TForm1::progress()
{
    return ContorProgress();
}

void TForm1::pump()
{
    // Events are handled here in the middle of run(). The timer cannot enter the sequence a second
    // time, since it is one-shot and already stopped, and Escape does nothing while m_stopped is
    // false.
    QCoreApplication::processEvents();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    // Showing the window again centres it again but does not start a second run.
    if (!m_timerStarted) {
        m_timerStarted = true;
        Timer1->start();
    }
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (m_stopped && event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
