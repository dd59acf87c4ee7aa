#pragma once

#include "rules/ActRecord.h"

#include <QStringList>

// The statements and log texts of the act operations, as the lines the statement runner
// holds. Tables are given as quoted full paths; ids as their digits; texts are quoted as every
// statement value is (engine::textLiteral).

struct ActOwners
{
    QString unitId;
    QString employeeId;
    QString contractId;
};

// A new act. DATASTOP is the kind's: the act date for a request and an additional act, the
// decision's own date, and firstSaved (the day it is saved) for a certificate.
QStringList InsertActSql(const QString &quotedActe, const ActOwners &owners, const QString &actId,
                         const ActRecord &act, const QDate &firstSaved);

// A changed act: its number, date and the fields its kind owns; DATASTOP only for a decision.
QStringList UpdateActSql(const QString &quotedActe, const QString &actId, const ActRecord &act);

// verb + " Unitatea: " + unit + ", Salariat: " + employee + ", CIM: " + number/date of the
// contract + ", " + TIPACT + ": " + number/date of the act.
struct ActLogSubject
{
    QString unitName;
    QString employeeName;
    QString contractNumber;
    QString contractDate;
};
QString ActLogText(const QString &verb, const ActLogSubject &subject, const QString &tipAct,
                   const QString &number, const QString &date);
