#include "reges/Deadlines.h"

#include "reges/WorkingDays.h"

#include <QStringList>

#include <algorithm>

namespace reges {

namespace {

constexpr int kDueWithin = 2; // working days

} // namespace

const std::vector<DeadlineRule> &deadlineRules()
{
    using Count = DeadlineRule::Count;
    static const std::vector<DeadlineRule> rules = {
        {Event::Hire, Count::CalendarDaysBefore, 1,
         "HG 295/2025 art. 4 and Labour Code art. 16 (2): a hire is entered at the latest on "
         "the day before the employee starts work"},
        {Event::ChangeOfTerms, Count::CalendarDaysBefore, 1,
         "HG 295/2025 art. 4: a change of function, duration, type, working time or place of "
         "work is entered at the latest on the day before it takes effect"},
        {Event::ChangeOfSalary, Count::WorkingDaysAfter, 20,
         "HG 295/2025 art. 4: a change of the salary, allowances or bonuses is entered within "
         "20 working days of taking effect"},
        {Event::Suspension, Count::CalendarDaysBefore, 1,
         "HG 295/2025 art. 4: a suspension is entered at the latest on the day before it "
         "begins"},
        {Event::SuspensionOnCertificate, Count::WorkingDaysAfter, 3,
         "HG 295/2025 art. 4: a suspension on a medical certificate is entered within 3 "
         "working days"},
        {Event::SuspensionEnd, Count::CalendarDaysBefore, 1,
         "HG 295/2025 art. 4: the end of a suspension is entered at the latest on the day "
         "before it ends"},
        {Event::Termination, Count::CalendarDaysBefore, 0,
         "HG 295/2025 art. 4: a termination is entered at the latest on the day it takes "
         "effect"},
    };
    return rules;
}

namespace {

const DeadlineRule &ruleFor(Event event)
{
    const std::vector<DeadlineRule> &rules = deadlineRules();
    return *std::find_if(rules.begin(), rules.end(),
                         [&](const DeadlineRule &r) { return r.event == event; });
}

} // namespace

QDate deadline(Event event, const QDate &effective)
{
    if (!effective.isValid())
        return {};
    const DeadlineRule &rule = ruleFor(event);
    return rule.count == DeadlineRule::Count::CalendarDaysBefore
               ? effective.addDays(-rule.days)
               : addWorkingDays(effective, rule.days);
}

QString ruleOf(Event event)
{
    return QString::fromUtf8(ruleFor(event).rule);
}

bool restsOnCertificate(const QString &ground)
{
    // Labour Code art. 50: lit. a maternity leave, lit. b sick leave, lit. c quarantine.
    static const QStringList grounds = {QStringLiteral("Art50LiteraA"),
                                        QStringLiteral("Art50LiteraB"),
                                        QStringLiteral("Art50LiteraC")};
    return grounds.contains(ground);
}

Urgency urgency(const QDate &deadline, const QDate &today)
{
    if (!deadline.isValid())
        return Urgency::None;
    if (today > deadline)
        return Urgency::Late;
    return workingDaysBetween(today, deadline) <= kDueWithin ? Urgency::Due : Urgency::None;
}

} // namespace reges
