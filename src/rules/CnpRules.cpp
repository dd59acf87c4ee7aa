/*
 * Checks a personal code, reads birth date and sex from it, and works out what a key press does to
 * the input that holds it. CnpCorect is the only full check; CnpNascutLa and CnpSex read just the
 * leading characters, so they also answer for unfinished or wrong codes. CnpApplyKey keeps no
 * state of its own: it takes one editing state and returns the next.
 */
#include "rules/CnpRules.h"

namespace {

// Needs an index inside the code and a digit there; CnpCorect makes sure of both first.
int digitAt(const QString &code, int index)
{
    return code.at(index).unicode() - '0';
}

bool allDigits(const QString &code)
{
    // Only ASCII digits pass, since digitAt subtracts '0' and other scripts' digits would give
    // wrong values.
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool CnpCorect(const QString &code, bool acceptEmpty)
{
    if (code.isEmpty())
        return acceptEmpty;
    if (code.size() != 13 || !allDigits(code))
        return false;

    int century = 0;
    // The first digit settles the century, which decides whether 29 February exists; 0, 3 and 4
    // are refused.
    switch (code.at(0).unicode()) {
    case '1':
    case '2':
    case '7':
    case '8':
    case '9':
        century = 1900;
        break;
    case '5':
    case '6':
        century = 2000;
        break;
    default:
        return false;
    }
    const int year = century + digitAt(code, 1) * 10 + digitAt(code, 2);
    const int month = digitAt(code, 3) * 10 + digitAt(code, 4);
    const int day = digitAt(code, 5) * 10 + digitAt(code, 6);
    if (!QDate::isValid(year, month, day))
        return false;

    static const char weights[] = "279146358279";
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digitAt(code, i) * (weights[i] - '0');
    // The control is one digit, so remainder 10 is written as 1: a sum of 65 leaves 10 and needs
    // 1, a sum of 64 leaves 9 and needs 9.
    int r = sum % 11;
    if (r == 10)
        r = 1;
    return r == digitAt(code, 12);
}

QDate CnpNascutLa(const QString &code)
{
    if (code.size() < 7)
        return {};
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    int year = code.mid(1, 2).toInt(&okYear);
    const int month = code.mid(3, 2).toInt(&okMonth);
    const int day = code.mid(5, 2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return {};
    const QChar first = code.at(0);
    // Any first character but 5 and 6 counts as 1900 here, even one that CnpCorect refuses.
    year += (first == QLatin1Char('5') || first == QLatin1Char('6')) ? 2000 : 1900;
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

QString CnpSex(const QString &code)
{
    if (code.isEmpty())
        return {};
    switch (code.at(0).unicode()) {
    case '1':
    case '5':
    case '7':
    case '9':
        return QStringLiteral("masculin");
    default:
        return QStringLiteral("feminin");
    }
}

CnpEditState CnpApplyKey(const CnpEditState &state, CnpKey key, QChar digit)
{
    CnpEditState s = state;
    const bool hasSelection = s.selectionLength > 0;
    // The selection goes first for every key, so Backspace and Delete have nothing more to do when
    // there was one, and a digit typed over part of a full code finds room.
    if (hasSelection) {
        s.text.remove(s.selectionStart, s.selectionLength);
        s.caret = s.selectionStart;
    }
    s.selectionStart = s.caret;
    s.selectionLength = 0;

    switch (key) {
    case CnpKey::Backspace:
        if (!hasSelection && s.caret > 0) {
            s.text.remove(s.caret - 1, 1);
            --s.caret;
        }
        break;
    case CnpKey::Delete:
        if (!hasSelection && s.caret < s.text.size())
            s.text.remove(s.caret, 1);
        break;
    case CnpKey::Digit:
        // Cleared before the length and "-" tests, with the caret moved to 0 so that the insert
        // position stays inside the text.
        if (s.text == QLatin1String("0")) {
            s.text.clear();
            s.caret = 0;
        }
        if (s.text.size() >= CnpMaxLength)
            break;
        if (s.caret < s.text.size() && s.text.at(s.caret) == QLatin1Char('-'))
            break;
        s.text.insert(s.caret, digit);
        ++s.caret;
        break;
    }
    // The caret may have moved since the selection was collapsed, so its start is set again.
    s.selectionStart = s.caret;
    return s;
}
