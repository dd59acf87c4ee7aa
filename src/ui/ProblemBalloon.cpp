/*
 * Shows one message balloon at a time beside a control. show closes the earlier balloon, records
 * the message and the control's name for last, and creates a new one, whose constructor measures
 * and places it before it appears. placeAt fixes the size, m_pointsUp and m_tipX, and outline
 * builds from these the shape that both the mask and paintEvent use. The balloon closes itself on
 * a timer, a key press, a focus change or the hiding of its window.
 */
#include "ui/ProblemBalloon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int Tip = 12; // height of the pointer
constexpr int Pad = 8;
constexpr int IconSize = 16;
constexpr int TextWidth = 280;

const QString &title()
{
    static const QString t = QStringLiteral("Problema !");
    return t;
}

QFont titleFont(const QFont &base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

// The balloon deletes itself after closing; QPointer then turns null instead of dangling.
QPointer<ProblemBalloon> &shownBalloon()
{
    static QPointer<ProblemBalloon> b;
    return b;
}

ProblemBalloon::Shown &lastShown()
{
    static ProblemBalloon::Shown s;
    return s;
}

} // namespace

ProblemBalloon::ProblemBalloon(const QString &message, QWidget *control)
    : QWidget(control ? control->window() : nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_message(message), m_control(control)
{
    setObjectName(QStringLiteral("ProblemBalloon"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    placeAt(control);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    QTimer::singleShot(DisplayMs, this, &QWidget::close);
    // Typing or moving to another field closes it, so it never covers the next input. Hooked
    // once the event that showed it is over: showing often comes with a focus move.
    QTimer::singleShot(0, this, [this] {
        connect(qApp, &QApplication::focusChanged, this, &QWidget::close);
        // An application-wide filter, since the balloon is shown without activation and the keys
        // go to other widgets.
        qApp->installEventFilter(this);
    });
}

bool ProblemBalloon::eventFilter(QObject *watched, QEvent *event)
{
    // A balloon outliving its dialog would point at nothing.
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        close();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A modifier alone is only the start of a key combination.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
            key != Qt::Key_AltGr && key != Qt::Key_Meta)
            close();
    }
    // The base returns false, so the key that closes the balloon still reaches its target.
    return QWidget::eventFilter(watched, event);
}

void ProblemBalloon::show(const QString &message, QWidget *control)
{
    if (QPointer<ProblemBalloon> &old = shownBalloon())
        old->close();
    // Stays readable through last after the balloon is gone.
    lastShown() = {message, control ? control->objectName() : QString()};
    auto *balloon = new ProblemBalloon(message, control);
    shownBalloon() = balloon;
    // Qualified because the static show hides the inherited one.
    balloon->QWidget::show();
}

ProblemBalloon::Shown ProblemBalloon::last()
{
    return lastShown();
}

void ProblemBalloon::clearLast()
{
    lastShown() = {};
}

ProblemBalloon *ProblemBalloon::current()
{
    return shownBalloon();
}

void ProblemBalloon::placeAt(QWidget *control)
{
    ensurePolished(); // the font it paints with
    const QFontMetrics titleMetrics(titleFont(font()), this);
    const QRect textRect =
        QFontMetrics(font(), this)
            .boundingRect(QRect(0, 0, TextWidth, 1000), Qt::TextWordWrap, m_message);
    const int bodyWidth =
        std::max(textRect.width(), IconSize + 6 + titleMetrics.horizontalAdvance(title())) +
        2 * Pad + 6; // room for the rounding of the outline
    const int bodyHeight =
        Pad + std::max(IconSize, titleMetrics.height()) + 4 + textRect.height() + Pad;
    resize(bodyWidth, bodyHeight + Tip);

    // Below the control, pointing up at it; above it when the screen has no room below.
    QPoint anchor =
        control
            ? control->mapToGlobal(QPoint(std::min(20, control->width() / 2), control->height()))
            : QCursor::pos();
    const QRect screen =
        (control ? control->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // A balloon 92 high under an anchor at 900 ends at 992 and fits a screen whose bottom is 1079;
    // from 1040 it would end at 1132, so it goes above the control.
    m_pointsUp = anchor.y() + height() <= screen.bottom();
    if (!m_pointsUp && control)
        anchor.setY(control->mapToGlobal(QPoint(0, 0)).y());
    m_tipX = 20;
    int x = anchor.x() - m_tipX;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires,
    // when the balloon is wider than the screen.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - width()));
    // Follows the anchor after the shift: width 300, right edge 1919 and anchor 1850 give x 1619
    // and a tip at 231.
    m_tipX = std::clamp(anchor.x() - x, Tip, width() - 2 * Tip);
    move(x, m_pointsUp ? anchor.y() : anchor.y() - height());

    // Last, because outline reads the size, m_pointsUp and m_tipX set above.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}

QPainterPath ProblemBalloon::outline() const
{
    const int bodyHeight = height() - Tip;
    const int top = m_pointsUp ? Tip : 0;
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, top + 0.5, width() - 1.5, bodyHeight - 1.5), 6, 6);
    QPolygonF pointer;
    // The pointer's base lies 2 pixels inside the body, so united joins them into one outline.
    if (m_pointsUp)
        pointer << QPointF(m_tipX, 0.5) << QPointF(m_tipX - 2, Tip + 2)
                << QPointF(m_tipX + Tip, Tip + 2);
    else
        pointer << QPointF(m_tipX, height() - 0.5) << QPointF(m_tipX - 2, bodyHeight - 2)
                << QPointF(m_tipX + Tip, bodyHeight - 2);
    QPainterPath tip;
    tip.addPolygon(pointer);
    tip.closeSubpath();
    return body.united(tip);
}

void ProblemBalloon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = outline();
    const int top = m_pointsUp ? Tip : 0;
    p.fillPath(path, QColor(255, 255, 225));
    p.setPen(QColor(96, 96, 96));
    p.drawPath(path);

    const QPixmap mark =
        style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(IconSize, IconSize);
    // The offsets from here on repeat the sums in placeAt and have to change with them: a 16 pixel
    // title line puts the message at top + 28.
    const QFontMetrics titleMetrics(titleFont(font()));
    const int lineHeight = std::max(IconSize, titleMetrics.height());
    int y = top + Pad;
    p.drawPixmap(Pad, y + (lineHeight - IconSize) / 2, mark);
    p.setFont(titleFont(font()));
    p.setPen(Qt::black);
    p.drawText(QRect(Pad + IconSize + 6, y, width(), lineHeight), Qt::AlignVCenter, title());
    y += lineHeight + 4;
    p.setFont(font());
    p.drawText(QRect(Pad, y, width() - 2 * Pad, height()), Qt::TextWordWrap, m_message);
}

void ShowProblem(const QString &message, QWidget *control)
{
    ProblemBalloon::show(message, control);
}
