#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The terms in which the online register must be told of each event of a contract.
namespace reges {

enum class Event
{
    Hire,           // a new contract
    ChangeOfTerms,  // function, duration, type, working time or place of work
    ChangeOfSalary, // base salary, allowances, bonuses
    Suspension,
    SuspensionOnCertificate, // a suspension that rests on a medical certificate
    SuspensionEnd,
    Termination,
};

struct DeadlineRule
{
    enum class Count
    {
        CalendarDaysBefore, // at the latest this many calendar days before the event
        WorkingDaysAfter,   // within this many working days after it
    };
    Event event;
    Count count;
    int days;
    const char *rule; // the rule it rests on, cited
};

const std::vector<DeadlineRule> &deadlineRules();

// The last day the register may be told of event, which takes effect on effective.
QDate deadline(Event event, const QDate &effective);
QString ruleOf(Event event);

// Whether a suspension under this ground (TemeiSuspendare) rests on a medical certificate,
// which the employer receives only after the leave has begun.
bool restsOnCertificate(const QString &ground);

enum class Urgency
{
    None,
    Due,  // within two working days
    Late, // the term has passed
};

Urgency urgency(const QDate &deadline, const QDate &today);

} // namespace reges
