/*
 * Turns what the user confirmed in a dialog or question into one SQL statement on the acts table
 * plus one log entry. Each operation checks the administrator flag, asks the user, and takes what
 * it needs from the acts list while that list is still open. It then hands the statement and the
 * log text to changeActs, which closes the list, writes both as one change, reopens the list and
 * places it. The dialogs and queries are held by reference, so they must outlive the operations
 * that use them.
 */
#include "acts/ActOperations.h"

#include "acts/ActClock.h"
#include "acts/TAddActA.h"
#include "acts/TAddAdev.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"
#include "core/DataModule.h"
#include "engine/dbf/Value.h"
#include "engine/sql/Query.h"
#include "rules/ActStatements.h"
#include "ui/TErori.h"

#include <functional>

namespace {

namespace tables = core::tables;

ActLogSubject subjectOf(const ActContext &c)
{
    return {c.unitName, c.employeeName, c.contractNumber, c.contractDate};
}

ActOwners ownersOf(const ActContext &c)
{
    return {c.unitId, c.employeeId, c.contractId};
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

// Runs the statement and writes its log entry as one change, with the acts list closed and
// its views frozen; reopens the list, also when the change fails, and then lets stand place
// it. The entry takes logId when the caller drew it already, else the log's next id.
void changeActs(const ActContext &c, const QStringList &lines, const QString &logText,
                const QString &logId, const std::function<void(engine::Query &)> &stand)
{
    // The guard lets the views go on every way out, the rethrow included. Declared before the list
    // is closed, it is destroyed last, so the views wake up only once the list has been reopened
    // and placed.
    struct Frozen
    {
        engine::Query &q;
        explicit Frozen(engine::Query &query) : q(query) { q.disableControls(); }
        ~Frozen() { q.enableControls(); }
    } frozen(c.acts);

    // Callers have built lines and logText by now, partly from this list's current row, so closing
    // it loses nothing they still need.
    c.acts.close();
    try {
        // The statement runs before the log entry: if it throws, AddLog is not reached and no
        // entry is written for a change that did not happen.
        c.dm.inOneChange({tables::acts(), tables::actionLog()}, [&] {
            c.sx.setSql(lines);
            c.sx.execSql();
            if (logId.isEmpty())
                c.dm.AddLog(logText);
            else
                c.dm.AddLog(logText, logId);
        });
    } catch (...) {
        try {
            c.acts.open();
        } catch (...) {
            // The statement's error is the one to report.
        }
        // The inner exception is finished with here, so this passes on the one from the change;
        // stand is skipped.
        throw;
    }
    c.acts.open();
    stand(c.acts);
}

void standOn(const QString &actId, engine::Query &acts)
{
    acts.locate(tables::acts().idColumn, actId);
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
    // The act's id and its log entry's in one write of the counters.
    const QStringList ids = c.dm.NextIds({tables::acts().idColumn, tables::actionLog().idColumn});
    // The ids come back in the order asked for: the first goes into the new row, the second to the
    // log entry. They are drawn after the dialog was accepted, so giving up uses none.
    const QString &id = ids.at(0);
    const ActRecord act = d.record();
    changeActs(c, InsertActSql(c.dm.quotedTable(tables::acts()), ownersOf(c), id, act, ActToday()),
               ActLogText(QStringLiteral("Adaugare"), subjectOf(c), TipAct(kind),
                          QString::number(act.number), engine::formatDate(act.date)),
               ids.at(1), [&id](engine::Query &acts) { standOn(id, acts); });
    return true;
}

bool ActOperations::editAct(const ActContext &c)
{
    if (!mayChange(c) || !c.acts.isActive() || c.acts.isEmpty())
        return false;
    // A row whose TIPACT matches no known kind has no dialog to open and is left unchanged.
    const std::optional<ActKind> kind = KindOfTipAct(c.acts.asString(QStringLiteral("TIPACT")));
    if (!kind)
        return false;
    const QString id = c.acts.asString(tables::acts().idColumn);
    ActDialog &d = dialog(*kind);
    // The reset must come before the load: for a decision it empties and refills the article
    // choices, which would wipe an article already loaded.
    d.ResetFields();
    d.load(currentAct(c.acts, *kind));
    if (!d.Execute(id.toLongLong(), c.unitId.toLongLong(), c.employeeName, c.unitName))
        return false;
    const ActRecord act = d.record();
    changeActs(c, UpdateActSql(c.dm.quotedTable(tables::acts()), id, act),
               ActLogText(QStringLiteral("Modificare"), subjectOf(c), TipAct(*kind),
                          QString::number(act.number), engine::formatDate(act.date)),
               QString(), [&id](engine::Query &acts) { standOn(id, acts); });
    return true;
}

bool ActOperations::deleteAct(const ActContext &c)
{
    if (!mayChange(c) || !c.acts.isActive() || c.acts.isEmpty())
        return false;
    // The kind is used as plain text and not mapped to an ActKind, so a row that editAct turns
    // down can still be deleted.
    const QString tipAct = c.acts.asString(QStringLiteral("TIPACT"));
    if (TErori::Mesaj(QStringLiteral("Stergere ") + tipAct,
                      QStringLiteral("\rDoriti sa stergeti actul selectat?"),
                      TErori::Kind::Confirmation,
                      TErori::Button::Da | TErori::Button::Nu) != TErori::Result::Da)
        return false;
    const QString id = c.acts.asString(tables::acts().idColumn);
    changeActs(c, DeleteActSql(c.dm.quotedTable(tables::acts()), id),
               ActLogText(QStringLiteral("Stergere"), subjectOf(c), tipAct,
                          c.acts.asString(QStringLiteral("NRA")),
                          c.acts.asString(QStringLiteral("DATAA"))),
               QString(), [](engine::Query &acts) { acts.last(); });
    return true;
}
