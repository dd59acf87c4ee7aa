#pragma once

#include <QDate>

// Working days as the Labour Code counts them: Monday to Friday, except the public holidays
// of its art. 139 (1): 1 and 2 January, 6 and 7 January, 24 January, the Orthodox Good Friday,
// Easter Sunday and Monday, 1 May, 1 June, Pentecost Sunday and Monday, 15 August,
// 30 November, 1 December, 25 and 26 December.
namespace reges {

// The Orthodox Easter Sunday of year (Gregorian date), for 1900 to 2099.
QDate orthodoxEaster(int year);

bool isPublicHoliday(const QDate &date);
bool isWorkingDay(const QDate &date);

// The date count working days after date (count >= 0), date itself not counted.
QDate addWorkingDays(const QDate &date, int count);

// How many working days lie after from, up to and including to; 0 when to is not later.
int workingDaysBetween(const QDate &from, const QDate &to);

} // namespace reges
