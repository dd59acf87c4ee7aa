// The act changes of the register.
#include "changes/RegisterChanges.h"

#include "engine/dbf/Value.h"
#include "rules/ActStatements.h"

namespace changes {

namespace tables = core::tables;

namespace {

ActLogSubject logSubjectOf(const Subject &s)
{
    return {s.unitName, s.employeeName, s.contractNumber, s.contractDate};
}

} // namespace

void RegisterChanges::checkAct(const Subject &contract, const QString &actId, const ActRecord &act)
{
    const QString numberInput = QStringLiteral("NrA");
    if (act.number < 1)
        throw ChangeRefused({QStringLiteral("Lipseste Numarul!"), numberInput});
    const QString conflict =
        m_dm.CheckActNumber(contract.unitId, actId, act.date, QString::number(act.number));
    if (!conflict.isEmpty())
        throw ChangeRefused({conflict, numberInput});
}

QString RegisterChanges::addAct(const Subject &contract, const ActRecord &act,
                                const QDate &firstSaved, const Companions &companions)
{
    checkAct(contract, QStringLiteral("-1"), act);
    const ActOwners owners = {contract.unitId, contract.employeeId, contract.contractId};
    return run({{tables::acts()},
                ActLogText(QStringLiteral("Adaugare"), logSubjectOf(contract), TipAct(act.kind),
                           QString::number(act.number), engine::formatDate(act.date)),
                [&](const QString &id) -> QList<QStringList> {
                    return {InsertActSql(quoted(tables::acts()), owners, id, act, firstSaved)};
                },
                &tables::acts()},
               QString(), companions);
}

void RegisterChanges::changeAct(const Subject &act, const ActRecord &changed,
                                const Companions &companions)
{
    checkAct(act, act.actId, changed);
    run({{tables::acts()},
         ActLogText(QStringLiteral("Modificare"), logSubjectOf(act), TipAct(changed.kind),
                    QString::number(changed.number), engine::formatDate(changed.date)),
         [&](const QString &id) -> QList<QStringList> {
             return {UpdateActSql(quoted(tables::acts()), id, changed)};
         }},
        act.actId, companions);
}

void RegisterChanges::deleteAct(const Subject &act, const Companions &companions)
{
    const tables::TableList from = tables::withCompanions({tables::acts()});
    run({from,
         ActLogText(QStringLiteral("Stergere"), logSubjectOf(act), act.tipAct, act.actNumber,
                    act.actDate),
         [&](const QString &id) { return deletesOf(from, tables::acts().idColumn, id); }},
        act.actId, companions);
}

} // namespace changes
