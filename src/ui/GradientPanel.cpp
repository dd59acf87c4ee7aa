/*
 * Paints solid stripes from m_from to m_to along one axis. The setters store a value and ask for a
 * repaint; paintEvent then reduces the six directions to an axis, a mirrored order or a start from
 * the middle, and takes each stripe's colour from bandColor.
 */
#include "ui/GradientPanel.h"

#include <QPainter>

#include <algorithm>

GradientPanel::GradientPanel(QWidget *parent) : QWidget(parent)
{
    // Qt then leaves out erasing the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::setColors(const QColor &from, const QColor &to)
{
    m_from = from;
    m_to = to;
    update();
}

void GradientPanel::setDirection(Direction direction)
{
    m_direction = direction;
    update();
}

void GradientPanel::setSteps(int steps)
{
    m_steps = std::max(1, steps);
    update();
}

QColor GradientPanel::bandColor(const QColor &from, const QColor &to, int i, int n)
{
    // Also keeps n - 1 below from being a zero divisor.
    if (n <= 1)
        return from;
    // Multiplies before dividing to keep the integer steps even: 0 to 255 in 4 bands gives 0, 85,
    // 170, 255.
    auto mix = [&](int a, int b) { return a + (b - a) * i / (n - 1); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

void GradientPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool horizontal = m_direction == Direction::LeftToRight ||
                            m_direction == Direction::RightToLeft ||
                            m_direction == Direction::HorizontalFromCentre;
    const int extent = horizontal ? width() : height();
    const int across = horizontal ? height() : width();
    auto fill = [&](int from, int to, const QColor &c) {
        // With more steps than pixels some bands are empty.
        if (to <= from)
            return;
        if (horizontal)
            p.fillRect(from, 0, to - from, across, c);
        else
            p.fillRect(0, from, across, to - from, c);
    };

    if (m_direction == Direction::HorizontalFromCentre ||
        m_direction == Direction::VerticalFromCentre) {
        // Each half holds all the steps, from the middle outwards.
        const int half = (extent + 1) / 2;
        for (int i = 0; i < m_steps; ++i) {
            const int a = half * i / m_steps;
            const int b = half * (i + 1) / m_steps;
            const QColor c = bandColor(m_from, m_to, i, m_steps);
            fill(half + a, half + b, c);
            fill(extent - half - b, extent - half - a, c);
        }
        return;
    }
    const bool reversed =
        m_direction == Direction::RightToLeft || m_direction == Direction::BottomToTop;
    for (int i = 0; i < m_steps; ++i) {
        // Each band ends where the next begins, without rounding gaps: extent 100 in 64 steps
        // gives 0-1, 1-3 and at last 98-100.
        const int a = extent * i / m_steps;
        const int b = extent * (i + 1) / m_steps;
        const QColor c = bandColor(m_from, m_to, i, m_steps);
        if (reversed)
            fill(extent - b, extent - a, c);
        else
            fill(a, b, c);
    }
}
