/*
 * Validates a fiscal code by dropping blanks and the leading non-digits, then comparing its last
 * digit with one computed from the others.
 */
#include "rules/CodFiscal.h"

#include "rules/TextChecks.h"

bool CodFiscalCorect(const QString &text)
{
    QString code = text.toUpper();
    code.remove(QLatin1Char(' '));
    if (code.size() < 3)
        return false;
    int start = 0;
    while (start < code.size() && !IsDigit(code.at(start)))
        ++start;
    code = code.mid(start);
    for (const QChar c : code) {
        if (!IsDigit(c))
            return false;
    }
    // The length is tested again because the prefix counted in the first test.
    if (code.size() < 3 || code.size() > 10)
        return false;
    // Zeros on the left line short codes up with the weights and add nothing to the sum.
    code = code.rightJustified(10, QLatin1Char('0'));

    static const char weights[] = "753217532";
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (code.at(i).unicode() - '0') * (weights[i] - '0');
    // A result of 10 becomes 0: sum 1 gives 10, then 0; sum 25 gives 250, then 8.
    const int control = (sum * 10) % 11 % 10;
    return control == code.at(9).unicode() - '0';
}
