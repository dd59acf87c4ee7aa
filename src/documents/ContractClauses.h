#pragma once

#include "documents/DocumentPairs.h"

#include <QString>
#include <QStringList>

// The clauses of a contract the register's data fills, with the defaults the law sets where a
// clerk typed nothing. GUI-free.
namespace documents::clauses {

bool isFixedTerm(const Row &contract);
bool isPartTime(const Row &contract);

// "pe durată nedeterminată, începând cu data de 05.02.2024", or the fixed term with its
// months, start and end.
QString duration(const Row &contract);

// The probation in days and whether they are working days: the contract's own, or the most
// the law allows for a post of execution: 90 calendar days (art. 31(1)); for a fixed term by
// its length 5, 15 or 30 working days (art. 85).
struct Probation
{
    int days = 0;
    bool workingDays = false;
};
Probation probation(const Row &contract, const Row &contractX);
QString probationText(const Row &contract, const Row &contractX);

// Where the work is done: the employer's seat, another address, or no fixed place with what
// the employer provides for travel (art. 17(3)(b)).
QString placeOfWork(const Row &unit, const Row &contractX);

// "normă întreagă, 8 ore pe zi, 40 de ore pe săptămână" or the part time.
QString workingTime(const Row &contract);
// How the hours are spread: the contract's schedule, its hours from and to, or five days of
// its daily hours.
QString schedule(const Row &contract, const Row &contractX);
// For part time, what art. 105 requires the contract to say (empty for full time).
QString partTimeClause(const Row &contract);

// "7.800,50 lei".
QString salary(const QString &stored);
QString allowances(const Row &contractX);
QString payment(const Row &unitX);

// Working days of notice: the contract's, the unit's default, or 20 (art. 75(1), 81(4)).
int dismissalNotice(const Row &unitX, const Row &contractX);
int resignationNotice(const Row &unitX, const Row &contractX);

QString collectiveAgreement(const Row &unitX);

} // namespace documents::clauses
