/*
 * Takes over tooltip events for the whole application to give hints fixed colours and a fixed
 * display time. The static install needs an existing QApplication, which then owns the filter.
 */
#include "app/HintStyle.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace {
constexpr int kHideAfterMs = 5000;
}

HintStyle::HintStyle(QObject *parent) : QObject(parent) {}

void HintStyle::install()
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
    qApp->installEventFilter(new HintStyle(qApp));
}

bool HintStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Left to Qt, so a widget that builds its tips itself still gets the event.
    if (widget->toolTip().isEmpty())
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, kHideAfterMs);
    // Stops the event here; otherwise the widget would show its hint again with the default
    // duration.
    return true;
}
