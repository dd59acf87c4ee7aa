#include "ui/VemoraApplication.h"

#include "ui/TErori.h"

#include <stdexcept>

VemoraApplication::VemoraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VemoraApplication::notify(QObject *receiver, QEvent *event)
{
    // An error escaping an event handler ends that event: nothing may unwind further into
    // the event loop.
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool runGuarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("Eroare neasteptata."));
    }
    return false;
}

void ReportError(const std::exception &error)
{
    TErori::Mesaj(QStringLiteral("Eroare"), QString::fromUtf8(error.what()), TErori::Error,
                  TErori::OK);
}
