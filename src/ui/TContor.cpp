/*
 * Covers a long operation with a small window that stays on top and shows a percentage bar.
 * StartProgress remembers and disables the active window before showing this one, and StopProgress
 * hides it and gives that window back. In between, pump runs pending events so that windows can
 * redraw while the operation holds the event loop.
 */
#include "ui/TContor.h"

#include "ui/GradientPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TContor::TContor(QWidget *parent) : QWidget(parent)
{
    setupUi();
}

TContor::~TContor() = default;

void TContor::setupUi()
{
    setObjectName(QStringLiteral("TContor"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(323, 65);
    setCursor(Qt::WaitCursor);

    GP1 = new GradientPanel(this);
    GP1->setObjectName(QStringLiteral("GP1"));
    GP1->setGeometry(rect());
    GP1->setDirection(GradientPanel::Direction::VerticalFromCentre);
    GP1->setColors(QColor(172, 184, 204), QColor(82, 102, 135));
    GP1->setSteps(32);

    Descr = new QLabel(GP1);
    Descr->setObjectName(QStringLiteral("Descr"));
    Descr->setGeometry(12, 6, 300, 20);
    Descr->setAlignment(Qt::AlignCenter);
    QFont bold = Descr->font();
    bold.setBold(true);
    Descr->setFont(bold);
    QPalette black = Descr->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Descr->setPalette(black);

    Bar = new QProgressBar(GP1);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setGeometry(12, 32, 300, 24);
    Bar->setRange(0, 100);
    Bar->setFormat(QStringLiteral("%p%"));
    Bar->setTextVisible(true);
    Bar->setAlignment(Qt::AlignCenter);
}

TContor &TContor::instance()
{
    // The pointer turns null if the window is deleted, and the next call then creates a new one.
    static QPointer<TContor> window;
    if (!window)
        window = new TContor();
    return *window;
}

void TContor::pump()
{
    // Input events are delivered too, so handlers of windows still enabled can run in the middle
    // of the caller's work.
    QCoreApplication::processEvents();
}

void TContor::setMaximum(int maximum)
{
    Bar->setMaximum(maximum);
}

void TContor::setPosition(int position)
{
    Bar->setValue(position);
}

void TContor::StartProgress()
{
    Bar->setValue(0);
    pump();
    if (isVisible())
        return; // a nested operation: it only moves the bar
    // Read before show, because this window may become the active one afterwards.
    m_covered = QApplication::activeWindow();
    if (m_covered) {
        m_covered->setEnabled(false);
        m_covered->setCursor(Qt::WaitCursor);
    }
    // rect().center() is half the window's size, so the subtraction turns the screen's centre into
    // a top left corner.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    pump();
}

void TContor::StopProgress()
{
    if (!isVisible())
        return;
    hide();
    pump();
    // Null when no window was active or it was deleted during the work. It is enabled before it is
    // activated, as a disabled window cannot take input.
    if (m_covered) {
        m_covered->setEnabled(true);
        m_covered->unsetCursor();
        if (m_covered->isVisible())
            m_covered->activateWindow();
    }
    pump();
    m_covered = nullptr;
}
