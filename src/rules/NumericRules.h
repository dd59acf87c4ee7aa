#pragma once

#include <QString>

// What the numeric input lets its text become: digits, at most maskInt of them before the
// point and, when maskZec allows fraction digits, one point and at most maskZec after it;
// never a text beginning with "00" and never longer than maxLength (0: no limit).
bool NumericTextAllowed(const QString &text, int maskInt, int maskZec, int maxLength);

// The number a numeric input's text holds; 0 for an empty text or one that is no number.
double NumericValue(const QString &text);

// A number written in its shortest form: 7, 12.5 (no trailing zeros, no exponent).
QString ShortestNumber(double value);
