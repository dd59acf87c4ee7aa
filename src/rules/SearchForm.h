#pragma once

#include <QString>
#include <QStringView>

namespace people {

// The text names are compared in: letter case and the marks of ă â î ș ş ț ţ (and of any
// other accented letter) taken away, so "stefan" and "ŞTEFAN" compare equal.
QString SearchForm(const QString &text);

// The same from the Unicode data of every character of text. SearchForm gives it from a table
// of the characters names are stored in (the code page's), so that indexing every employee
// does not decompose and fold each name; any other character sends the text here.
QString UnicodeSearchForm(const QString &text);

// SearchForm of text written from out on, one character for each of text's, made without a
// string; false, out left undefined, when a character of text is not the code page's.
bool CodePageSearchForm(QStringView text, char16_t *out);

} // namespace people
