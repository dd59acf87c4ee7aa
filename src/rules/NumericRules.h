#pragma once

#include <QString>

#include <optional>

// What the numeric input lets its text become. Without fraction digits (maskZec 0): digits
// only, at most maskInt. With them: a number as a clerk writes it (ReadTypedNumber), possibly
// unfinished ("1.", "1.250,"), with at most maskInt digits before the decimal mark and maskZec
// after it. Never a text beginning with "00", never longer than maxLength (0: no limit).
bool NumericTextAllowed(const QString &text, int maskInt, int maskZec, int maxLength);

// A typed number in the forms a clerk writes: "1250,5", "1250.5", "1.250,50". A comma is the
// decimal mark and dots before it separate thousands. Without a comma, several dots separate
// thousands, and so does one dot with one to three digits before it and exactly three after
// ("1.250" is 1250); any other lone dot is the decimal mark. nullopt for an empty text or one
// that is no number in these forms.
std::optional<double> ReadTypedNumber(const QString &text);

// A number as a Romanian clerk reads it: dots between thousands, a decimal comma and exactly
// decimals fraction digits ("1.250,50" for 1250.5 with 2; "-3" for -3 with 0).
QString RomanianNumber(double value, int decimals);

// The number a stored text holds (point as decimal mark, as the tables write it); 0 for an
// empty text or one that is no number.
double NumericValue(const QString &text);

// A number written in its shortest stored form: 7, 12.5 (no trailing zeros, no exponent).
QString ShortestNumber(double value);
