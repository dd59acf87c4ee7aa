/*
 * Turns exceptions into a message dialog and a false result; the catch-all wraps anything not
 * derived from std::exception in a runtime_error, so both go through ReportError.
 */
#include "ui/Guarded.h"

#include "rules/UserErrorText.h"
#include "ui/TErori.h"

#include <stdexcept>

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
    TErori::Mesaj(QStringLiteral("Eroare"), UserErrorText(error), TErori::Kind::Error,
                  TErori::Button::OK);
}
