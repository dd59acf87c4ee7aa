#pragma once

#include <QColor>
#include <QWidget>

// A panel filled with a gradient drawn in a fixed number of bands of solid colour.
class GradientPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(GradientPanel)
public:
    enum class Direction
    {
        LeftToRight,
        RightToLeft,
        TopToBottom,
        BottomToTop,
        HorizontalFromCentre, // "from" in the middle, "to" at the left and right edges
        VerticalFromCentre,   // "from" in the middle, "to" at the top and bottom edges
    };

    explicit GradientPanel(QWidget *parent = nullptr);

    void setColors(const QColor &from, const QColor &to);
    void setDirection(Direction direction);
    void setSteps(int steps);

    QColor fromColor() const { return m_from; }
    QColor toColor() const { return m_to; }
    Direction direction() const { return m_direction; }
    int steps() const { return m_steps; }

    // Colour of band i of n, going from "from" (i = 0) to "to" (i = n - 1).
    static QColor bandColor(const QColor &from, const QColor &to, int i, int n);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from = Qt::white;
    QColor m_to = Qt::black;
    Direction m_direction = Direction::LeftToRight;
    int m_steps = 64;
};
