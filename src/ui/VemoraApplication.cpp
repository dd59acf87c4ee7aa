#include "ui/VemoraApplication.h"

#include "ui/TErori.h"

VemoraApplication::VemoraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VemoraApplication::notify(QObject *receiver, QEvent *event)
{
    // The one place where an error ends the operation that raised it: nothing may unwind
    // further into the event loop.
    try {
        return QApplication::notify(receiver, event);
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
