#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Code page 1250 is the byte form of every text on disk. The mapping is a bijection on all
// 256 bytes (the five unassigned bytes map to the C1 controls of the same value), so any byte
// string survives decode then encode; the scrambled password relies on that.
namespace cp1250 {

QString decode(QByteArrayView bytes);
// The same written from out on, one character for each byte.
void decode(QByteArrayView bytes, char16_t *out);

// Characters outside the code page become '?', one for each character. Decomposed letters are
// composed first (NFC). The Romanian s and t with comma below are written as their cedilla
// forms, which the code page has.
QByteArray encode(const QString &text);

// A text of the tables as documents and workbooks print it: s and t with cedilla, the code
// page's only forms, become the Romanian letters with comma below.
QString printed(QString text);

} // namespace cp1250
