#include "ui/Guarded.h"

#include "rules/UserErrorText.h"
#include "ui/SetAsideReport.h"
#include "ui/TErori.h"

#include <stdexcept>

bool runGuarded(const std::function<void()> &action)
{
    bool done = false;
    try {
        action();
        done = true;
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("Eroare neasteptata."));
    }
    // What the handler's statements found planted in the folder, once their locks are gone.
    ReportSetAside();
    return done;
}

void ReportError(const std::exception &error)
{
    TErori::Mesaj(QStringLiteral("Eroare"), UserErrorText(error), TErori::Kind::Error,
                  TErori::Button::OK);
}
