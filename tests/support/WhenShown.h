#pragma once

#include <functional>

class QWidget;

// Runs act once the (modal) widget is on screen: queued before the dialog's own event loop
// starts, retried until it shows or is destroyed.
void WhenShown(QWidget *widget, std::function<void()> act);
