#include "rules/CalendarMonths.h"

QDate MonthsLater(const QDate &date, int months)
{
    // QDate clamps a day past the target month's end to its last day.
    return date.addMonths(months);
}

QDate OneYearBefore(const QDate &date)
{
    return date.addMonths(-12);
}
