/*
 * Both functions share one replaceable date source, and while it is empty the system date is used.
 */
#include "acts/ActClock.h"

namespace {

std::function<QDate()> &todaySource()
{
    static std::function<QDate()> source;
    return source;
}

} // namespace

QDate ActToday()
{
    const auto &source = todaySource();
    return source ? source() : QDate::currentDate();
}

void SetActToday(std::function<QDate()> today)
{
    todaySource() = std::move(today);
}
