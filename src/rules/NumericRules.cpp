/*
 * Decides whether a text may stand in a numeric input and converts between such texts and numbers.
 * Unfinished texts such as "" or "." can pass the check, and NumericValue then reads them as 0.
 */
#include "rules/NumericRules.h"

#include "engine/dbf/Value.h"

bool NumericTextAllowed(const QString &text, int maskInt, int maskZec, int maxLength)
{
    if (maxLength > 0 && text.size() > maxLength)
        return false;
    // "0" and "0.5" pass; "007" does not.
    if (text.startsWith(QLatin1String("00")))
        return false;
    int before = 0;
    int after = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (point || maskZec <= 0)
                return false;
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++(point ? after : before);
        } else {
            return false;
        }
    }
    // With maskInt 3 and maskZec 2, "12.5" counts 2 and 1 and passes; "1234" fails.
    return before <= maskInt && after <= maskZec;
}

double NumericValue(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

QString ShortestNumber(double value)
{
    return QString::fromLatin1(engine::formatNumber(value));
}
