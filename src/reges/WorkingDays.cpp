#include "reges/WorkingDays.h"

namespace reges {

QDate orthodoxEaster(int year)
{
    // The Julian computus; the Julian calendar runs 13 days behind in 1900-2099.
    const int a = year % 4;
    const int b = year % 7;
    const int c = year % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = (d + e + 114) % 31 + 1;
    return QDate(year, month, day).addDays(13);
}

bool isPublicHoliday(const QDate &date)
{
    static const int fixed[][2] = {{1, 1}, {1, 2},  {1, 6},   {1, 7},  {1, 24},  {5, 1},
                                   {6, 1}, {8, 15}, {11, 30}, {12, 1}, {12, 25}, {12, 26}};
    for (const auto &md : fixed) {
        if (date.month() == md[0] && date.day() == md[1])
            return true;
    }
    const qint64 fromEaster = orthodoxEaster(date.year()).daysTo(date);
    return fromEaster == -2 || fromEaster == 0 || fromEaster == 1 || fromEaster == 49 ||
           fromEaster == 50;
}

bool isWorkingDay(const QDate &date)
{
    return date.dayOfWeek() <= 5 && !isPublicHoliday(date);
}

QDate addWorkingDays(const QDate &date, int count)
{
    QDate d = date;
    while (count > 0) {
        d = d.addDays(1);
        if (isWorkingDay(d))
            --count;
    }
    return d;
}

int workingDaysBetween(const QDate &from, const QDate &to)
{
    int count = 0;
    for (QDate d = from.addDays(1); d <= to; d = d.addDays(1))
        count += isWorkingDay(d) ? 1 : 0;
    return count;
}

} // namespace reges
