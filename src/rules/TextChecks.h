#pragma once

#include <QString>

// Checks and clean-up of typed texts, free of any window.

// Trims blanks and control characters at both ends, turns every double quote into a blank,
// shrinks runs of blanks to one and trims the blanks again. The result can stand between
// double quotes in a statement. Line breaks inside the text stay, so multi-line texts use it too.
QString CleanText(const QString &text);

// A typed text as the tables will give it back: cleaned, and spelled as code page 1250 keeps
// it (the comma-below letters a Romanian keyboard types become the cedilla letters, a
// character the code page lacks becomes "?"). Every typed text that reaches a statement or
// is looked up among stored texts passes through here, so what is looked up is what was
// stored.
QString StoredText(const QString &text);

// The first character of text that code page 1250 cannot hold (an emoji, a Cyrillic or
// Greek letter, ...), whole even when it takes two halves; empty when every character fits.
// The comma-below letters fit: they are kept as their cedilla forms.
QString UnstorableCharacter(const QString &text);

// The refusal shown where such a character was typed or pasted, naming it and its code.
QString UnstorableCharacterMessage(const QString &character);

// Ten digits, written with any separators, beginning with 07, 03, 02 or 01.
bool TelefonCorect(const QString &text);

// At least three characters before the one at sign and five after it, only letters, digits,
// "-", "." and "_", and the first dot after the at sign followed by two or three characters.
bool EmailCorect(const QString &text);

// Characters as the user sees them: a letter with its accents, an emoji made of two halves,
// count one each. Every "at least N characters" rule counts these.
qsizetype VisibleLength(const QString &text);

// The digits of codes and numbers: 0 to 9. A digit of another script is no digit anywhere.
bool IsDigit(QChar c);
