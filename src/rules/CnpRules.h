#pragma once

#include <QDate>
#include <QString>

// The personal numeric code: 13 digits, sex-and-century digit, two-digit year, month, day,
// five further digits and a control digit over the weights 279146358279.

// Valid by the checksum rule and with a real birth date. An empty code is valid only when
// acceptEmpty is set; a code holding anything but digits never is.
bool CnpCorect(const QString &code, bool acceptEmpty);

// The birth date the code encodes (the control digit is not consulted); a null date when
// fewer than 7 characters are there or they form no real date.
QDate CnpNascutLa(const QString &code);

// "masculin" for a first digit 1, 5, 7 or 9, "feminin" for any other, empty for no code.
QString CnpSex(const QString &code);

// The editing state of the code input: its text, the caret and the selected range.
struct CnpEditState
{
    QString text;
    int caret = 0;
    int selectionStart = 0;
    int selectionLength = 0;
    bool operator==(const CnpEditState &) const = default;
};

enum class CnpKey
{
    Digit,
    Backspace,
    Delete
};

inline constexpr int CnpMaxLength = 13;

// What one key does to the code input: digits enter only where the code has room, never
// before a "-", and replace a lone "0"; Backspace and Delete remove the selection or one
// character. The result's selection is always empty.
CnpEditState CnpApplyKey(const CnpEditState &state, CnpKey key, QChar digit = QChar());
