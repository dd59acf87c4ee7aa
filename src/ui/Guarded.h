#pragma once

#include <exception>
#include <functional>

// The one way a window's handler reports an error: every handler that can raise an engine,
// settings, file or archive error is connected through guarded(), so the error is shown where
// the handler runs and never unwinds through a signal's emission (Qt's widget code is built
// without exception support and would skip its own clean-up).

// Shows an error in the message dialog ("Eroare", kind error, "&OK"): what happened and what
// to do in Romanian, then the technical text (UserErrorText).
void ReportError(const std::exception &error);

// Runs action; an error it raises is reported as above and goes no further. False when one
// was raised.
bool runGuarded(const std::function<void()> &action);

// A handler to connect to a signal: connect(timer, &QTimer::timeout, this, guarded([this] {...})).
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)] { runGuarded(handler); };
}

// The same for a window's own handler: connect(button, &QPushButton::clicked, this,
// guarded(this, &Window::Handler)).
template <typename Object> auto guarded(Object *object, void (Object::*method)())
{
    return guarded([object, method] { (object->*method)(); });
}
