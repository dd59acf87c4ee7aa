#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The text side of filling an RTF template: values made safe for RTF, and placeholders
// replaced by them. GUI-free and file-free.
namespace documents {

// A value as RTF source in 7-bit ASCII, read alike by every RTF reader: "{" and "}" become
// "(" and ")", a backslash "\\", each line break "\line ", a tab "\tab ", other control
// characters nothing. Decomposed letters are composed first; the s and t with cedilla that the
// tables keep print as the Romanian letters with comma below. Every character from U+0080 up
// is "\uN" (N its UTF-16 unit as a signed number) followed by its code page 1250 byte as the
// fallback of readers without Unicode, "?" for a character the code page lacks (one for each
// character, also outside the basic plane). "Nr." is kept from the ligature some substitute
// fonts draw as the numero sign (see kNumero).
QByteArray rtfEscape(const QString &value);

// "Nr." as RTF source that every reader prints as the three characters: the r in a group of
// its own, so that a shaper never sees the N, r and dot together. The usual substitute of Times
// New Roman on Linux desktops ligates the three into the numero sign.
inline constexpr char kNumero[] = "N{\\expndtw0 r}.";

struct Replacement
{
    QByteArray key;   // matched without regard to the case of ASCII letters
    QByteArray value; // already escaped, written as it stands
};

// The template's lines joined into one (line ends dropped), every occurrence of every key
// replaced by its value. Where keys compete for a position the one given first wins, and an
// inserted value is never searched again; for templates whose placeholders do not overlap
// this equals replacing the keys one after the other, in order, each everywhere.
QByteArray fillPlaceholders(const QByteArray &rtf, const QList<Replacement> &replacements);

} // namespace documents
