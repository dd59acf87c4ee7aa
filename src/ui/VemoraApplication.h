#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The application object. An exception that escapes an event handler (an engine, settings or
// archive error) is caught here, its text shown in the message dialog, and the event ends;
// the program goes on.
class VemoraApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY(VemoraApplication)
public:
    VemoraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the text of an error in the message dialog ("Eroare", kind error, "&OK").
void ReportError(const std::exception &error);

// Runs action; an error it raises is reported as above and goes no further. False when one
// was raised.
bool runGuarded(const std::function<void()> &action);

// A handler to connect to a signal when it can raise an engine or file error: the error is
// reported where the handler runs, so it never unwinds through the signal's emission (Qt's
// widget code is built without exception support and would skip its own clean-up).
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
