#include "acts/ActOperations.h"

#include "acts/ActClock.h"
#include "acts/TAddActA.h"
#include "acts/TAddAdev.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"
#include "changes/RegisterChanges.h"
#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "ui/ListReload.h"
#include "ui/TErori.h"

#include <functional>

namespace {

namespace tables = core::tables;

// The contract the context stands on, and the act its list stands on when there is one.
changes::Subject subjectOf(const ActContext &c)
{
    changes::Subject s;
    s.unitId = c.unitId;
    s.unitName = c.unitName;
    s.employeeId = c.employeeId;
    s.employeeName = c.employeeName;
    s.contractId = c.contractId;
    s.contractNumber = c.contractNumber;
    s.contractDate = c.contractDate;
    if (c.acts.isActive() && !c.acts.isEmpty()) {
        s.actId = c.acts.asString(tables::acts().idColumn);
        s.tipAct = c.acts.asString(QStringLiteral("TIPACT"));
        s.actNumber = c.acts.asString(QStringLiteral("NRA"));
        s.actDate = c.acts.asString(QStringLiteral("DATAA"));
    }
    return s;
}

bool mayChange(const ActContext &c)
{
    return c.dm.AdminOpen;
}

// The act the list stands on, as its dialog shows it.
ActRecord currentAct(const engine::Query &acts, ActKind kind)
{
    // Every column comes from the row the list stands on, so this has to run before changeActs
    // closes the list.
    ActRecord act;
    act.kind = kind;
    act.number = acts.asInteger(QStringLiteral("NRA"));
    act.date = acts.asDate(QStringLiteral("DATAA"));
    act.obs1 = acts.asString(QStringLiteral("OBS1"));
    act.obs2 = acts.asString(QStringLiteral("OBS2"));
    act.obs3 = acts.asString(QStringLiteral("OBS3"));
    act.obs4 = acts.asString(QStringLiteral("OBS4"));
    act.tipDec = acts.asString(QStringLiteral("TIPDEC"));
    act.dataStop = acts.asDate(QStringLiteral("DATASTOP"));
    return act;
}

// Runs change with the acts list closed and its views frozen, then reopens the list (also
// when the change fails) and stands on the act with the id change returns, or on the last
// act when it returns none.
void changeActs(const ActContext &c,
                const std::function<QString(changes::RegisterChanges &)> &change)
{
    changes::RegisterChanges changes(c.dm, c.sx);
    QString id;
    {
        FrozenLists frozen{&c.acts};
        ClosedLists closed{&c.acts};
        id = change(changes);
        closed.reopen({&c.acts});
    }
    if (id.isEmpty())
        c.acts.last();
    else
        c.acts.locate(tables::acts().idColumn, id);
}

} // namespace

ActContext CurrentActContext(DataModule &dm, engine::Query &units, engine::Query &employees,
                             engine::Query &contracts, engine::Query &acts, engine::Query &sx,
                             const QString &unitName)
{
    // The values are matched to the fields of ActContext by position. Most are plain strings, so
    // two swapped entries would still compile. The strings are copies of the current rows, while
    // acts and sx stay live references.
    return {dm,
            acts,
            sx,
            units.asString(tables::units().idColumn),
            unitName,
            employees.asString(tables::employees().idColumn),
            employees.asString(QStringLiteral("NUME")),
            contracts.asString(tables::contracts().idColumn),
            contracts.asString(QStringLiteral("NRC")),
            contracts.asString(QStringLiteral("DATAC"))};
}

ActOperations::ActOperations(TAddCerere &cerere, TAddActA &actAditional, TAddDecizie &decizie,
                             TAddAdev &adeverinta)
    : m_cerere(cerere), m_actAditional(actAditional), m_decizie(decizie), m_adeverinta(adeverinta)
{
}

// Adeverinta leaves the switch instead of returning inside it, which gives the function a return
// on every path.
ActDialog &ActOperations::dialog(ActKind kind) const
{
    switch (kind) {
    case ActKind::Cerere:
        return m_cerere;
    case ActKind::ActAditional:
        return m_actAditional;
    case ActKind::Decizie:
        return m_decizie;
    case ActKind::Adeverinta:
        break;
    }
    return m_adeverinta;
}

bool ActOperations::addAct(ActKind kind, const ActContext &c)
{
    if (!mayChange(c))
        return false;
    ActDialog &d = dialog(kind);
    if (!d.Execute(-1, c.unitId.toLongLong(), c.employeeName, c.unitName))
        return false;
    const ActRecord act = d.record();
    const changes::Subject contract = subjectOf(c);
    changeActs(c, [&](changes::RegisterChanges &changes) {
        return changes.addAct(contract, act, ActToday());
    });
    return true;
}

bool ActOperations::editAct(const ActContext &c)
{
    if (!mayChange(c) || !c.acts.isActive() || c.acts.isEmpty())
        return false;
    const std::optional<ActKind> kind = KindOfTipAct(c.acts.asString(QStringLiteral("TIPACT")));
    if (!kind)
        return false;
    const QString id = c.acts.asString(tables::acts().idColumn);
    ActDialog &d = dialog(*kind);
    d.ResetFields();
    d.load(currentAct(c.acts, *kind));
    if (!d.Execute(id.toLongLong(), c.unitId.toLongLong(), c.employeeName, c.unitName))
        return false;
    const ActRecord act = d.record();
    const changes::Subject subject = subjectOf(c);
    changeActs(c, [&](changes::RegisterChanges &changes) {
        changes.changeAct(subject, act);
        return subject.actId;
    });
    return true;
}

bool ActOperations::deleteAct(const ActContext &c)
{
    if (!mayChange(c) || !c.acts.isActive() || c.acts.isEmpty())
        return false;
    const QString tipAct = c.acts.asString(QStringLiteral("TIPACT"));
    if (TErori::Mesaj(QStringLiteral("Stergere ") + tipAct,
                      QStringLiteral("\rDoriti sa stergeti actul selectat?"),
                      TErori::Kind::Confirmation,
                      TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return false;
    const changes::Subject subject = subjectOf(c);
    changeActs(c, [&](changes::RegisterChanges &changes) {
        changes.deleteAct(subject);
        return QString();
    });
    return true;
}
