#include "WhenShown.h"

#include <QTimer>
#include <QWidget>

namespace {

void tryAfter(int ms, QWidget *widget, std::function<void()> act)
{
    QTimer::singleShot(ms, [widget, act = std::move(act)]() mutable {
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
