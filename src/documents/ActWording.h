#pragma once

#include "documents/DocumentPairs.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What decisions, additional acts and certificates say about a contract's course. GUI-free.
namespace documents::acts {

// The contract as it stood on a date: its row with the salary, hours, function, COR code and
// end date that the additional acts in force by then set (their companions' values, each from
// its own date on).
Row contractOn(const Row &contract, const QList<HistoryAct> &history, const QDate &date);

// The date an act's changes take effect: its companion's, else the act's own date.
QString effectiveDate(const Row &act, const Row &actX);

// An additional act's changes, one a line: the companion's (salary, hours, function, end date)
// first, then the clauses the clerk typed.
QStringList additionalActChanges(const Row &act, const Row &actX);

// A decision's legal ground as printed: "art. " once, and the Labour Code named unless the
// clerk named a law already.
QString legalGround(const QString &typed);

enum class DecisionKind
{
    Ending,     // the contract ends or is terminated
    Suspension, // the contract is suspended
    Probation,  // ended during probation by written notice (art. 31(3))
};
DecisionKind decisionKind(const Row &act);
bool isDisciplinary(const Row &act);

// The decision's operative sentence: the contract by number and date, the employee by name
// and CNP, what happens to the contract, from when (and to when, for a suspension) and on what
// ground.
QString decisionSentence(const Row &employee, const Row &contract, const Row &act, const Row &actX);
// The notice line, only for an ending with a notice period.
QString decisionNotice(const Row &employee, const Row &act);
// The right to contest: its term and the court.
QString decisionContest(const Row &employee, const Row &act);

// The date the contract ended, empty while it runs on the given day: the last ending decision,
// or the end of a fixed term already past.
QString endDate(const Row &contract, const QList<HistoryAct> &history, const QDate &asOf);

// The certificate's account of the contract's course: each change with its date.
QStringList career(const QList<HistoryAct> &history, const QDate &asOf);

} // namespace documents::acts
