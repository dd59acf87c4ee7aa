#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The text side of filling an RTF template: values made safe for RTF, and placeholders
// replaced by them. GUI-free and file-free.
namespace documents {

// A value as RTF source in 7-bit ASCII: "{" and "}" become "(" and ")", a backslash "\\",
// each line break "\line ", and every character from 0x80 up the \'xx escape of its code
// page 1250 byte (one the code page lacks becomes "?").
QByteArray rtfEscape(const QString &value);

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
