#include "WhenShown.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

void tryAfter(int ms, QPointer<QWidget> widget, std::function<void()> act)
{
    // Polls through single-shot timers, so a modal event loop started meanwhile keeps it going.
    QTimer::singleShot(ms, [widget, act = std::move(act)]() mutable {
        // The QPointer is null once the widget is destroyed, which ends the retries.
        if (!widget)
            return;
        if (widget->isVisible())
            act();
        else
            tryAfter(5, widget, std::move(act));
    });
}

} // namespace

void WhenShown(QWidget *widget, std::function<void()> act)
{
    tryAfter(0, widget, std::move(act));
}
