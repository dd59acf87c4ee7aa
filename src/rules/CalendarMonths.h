#pragma once

#include <QDate>

// date moved by whole months: the same day of the month, or the last day of the target
// month when it is shorter (31.01.2024 + 1 is 29.02.2024).
QDate MonthsLater(const QDate &date, int months);

// The same calendar day a year earlier; 29 February becomes 28 February.
QDate OneYearBefore(const QDate &date);
