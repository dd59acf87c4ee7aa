#include "rules/ActStatements.h"

#include "core/LogText.h"
#include "engine/sql/SqlLiteral.h"

namespace {

using engine::dateLiteral;
using engine::textLiteral;

// The value is appended untouched, so it must already be a finished literal.
QString assignment(const char *column, const QString &quotedValue)
{
    return QLatin1String(column) + QLatin1Char('=') + quotedValue;
}

// The remaining insert values, TIPACT to DATASTOP, each quoted.
QStringList kindValues(const ActRecord &act, const QDate &firstSaved)
{
    const QString tip = TipAct(act.kind);
    // Fills the columns a kind does not use, since the insert names all of them whatever the kind.
    const QString none;
    // Each case gives seven values in the order of the insert's column list: TIPACT, OBS1 to OBS4,
    // TIPDEC, DATASTOP. A value left out or moved would shift the later ones into the wrong
    // columns.
    switch (act.kind) {
    case ActKind::Cerere:
        return {textLiteral(tip),  textLiteral(act.obs1), textLiteral(none),    textLiteral(none),
                textLiteral(none), textLiteral(none),     dateLiteral(act.date)};
    case ActKind::ActAditional:
        return {textLiteral(tip),      textLiteral(act.obs1), textLiteral(act.obs2),
                textLiteral(act.obs3), textLiteral(act.obs4), textLiteral(none),
                dateLiteral(act.date)};
    case ActKind::Decizie:
        return {textLiteral(tip),         textLiteral(act.obs1), textLiteral(act.obs2),
                textLiteral(act.obs3),    textLiteral(act.obs4), textLiteral(act.tipDec),
                dateLiteral(act.dataStop)};
    // The only kind that reads firstSaved; the others take DATASTOP from the act itself.
    case ActKind::Adeverinta:
        return {textLiteral(tip),  textLiteral(act.obs1), textLiteral(act.obs2),  textLiteral(none),
                textLiteral(none), textLiteral(none),     dateLiteral(firstSaved)};
    }
    return {};
}

// The SET assignments after NRA and DATAA.
QStringList kindAssignments(const ActRecord &act)
{
    // Only the columns a kind owns are assigned, so the others keep what the row already holds.
    // TIPACT is never among them: an update does not change the kind of a stored act.
    switch (act.kind) {
    case ActKind::Cerere:
        return {assignment("OBS1", textLiteral(act.obs1))};
    case ActKind::ActAditional:
        return {
            assignment("OBS1", textLiteral(act.obs1)), assignment("OBS2", textLiteral(act.obs2)),
            assignment("OBS3", textLiteral(act.obs3)), assignment("OBS4", textLiteral(act.obs4))};
    case ActKind::Decizie:
        return {assignment("OBS1", textLiteral(act.obs1)),
                assignment("OBS2", textLiteral(act.obs2)),
                assignment("OBS3", textLiteral(act.obs3)),
                assignment("OBS4", textLiteral(act.obs4)),
                assignment("TIPDEC", textLiteral(act.tipDec)),
                assignment("DATASTOP", dateLiteral(act.dataStop))};
    // DATASTOP is left out, so the day written by the insert survives later edits.
    case ActKind::Adeverinta:
        return {assignment("OBS1", textLiteral(act.obs1)),
                assignment("OBS2", textLiteral(act.obs2))};
    }
    return {};
}

// Each line followed by ",", the last by last.
QStringList joinedLines(QStringList lines, const QString &last)
{
    // With last ")" the lines a, b, c become "a,", "b,", "c)"; with an empty last the final line
    // stays bare, as the SET list needs before WHERE.
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i] += i + 1 < lines.size() ? QStringLiteral(",") : last;
    return lines;
}

} // namespace

QStringList InsertActSql(const QString &quotedActe, const ActOwners &owners, const QString &actId,
                         const ActRecord &act, const QDate &firstSaved)
{
    QStringList lines = {QStringLiteral("INSERT INTO ") + quotedActe,
                         QStringLiteral("(IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA,"),
                         QStringLiteral("TIPACT,  OBS1, OBS2, OBS3, OBS4, TIPDEC, DATASTOP)"),
                         QStringLiteral("VALUES (")};
    // These five go in unquoted, as numbers, in the order IDUNIT, IDSAL, IDCIM, IDACT, NRA; the
    // act date follows as DATAA.
    for (const QString &number :
         {owners.unitId, owners.employeeId, owners.contractId, actId, QString::number(act.number)})
        lines << number + QLatin1Char(',');
    lines << dateLiteral(act.date) + QLatin1Char(',');
    // The closing bracket of VALUES comes from here, on the last kind value.
    lines << joinedLines(kindValues(act, firstSaved), QStringLiteral(")"));
    return lines;
}

QStringList UpdateActSql(const QString &quotedActe, const QString &actId, const ActRecord &act)
{
    // Both head lines end in a comma, which relies on kindAssignments giving at least one
    // assignment for the kind.
    QStringList lines = {QStringLiteral("UPDATE ") + quotedActe,
                         QStringLiteral("SET NRA=") + QString::number(act.number) +
                             QLatin1Char(','),
                         assignment("DATAA", dateLiteral(act.date)) + QLatin1Char(',')};
    lines << joinedLines(kindAssignments(act), QString());
    // The id is the only condition, so it alone decides which rows change.
    lines << QStringLiteral("WHERE IDACT=") + actId;
    return lines;
}

// The unit and employee names are passed as name pieces, apart from the fixed wording; contract
// number, dates and TIPACT are joined in as plain text.
QString ActLogText(const QString &verb, const ActLogSubject &s, const QString &tipAct,
                   const QString &number, const QString &date)
{
    return LogText({verb + QStringLiteral(" Unitatea: "), LogPiece::name(s.unitName),
                    QStringLiteral(", Salariat: "), LogPiece::name(s.employeeName),
                    QStringLiteral(", CIM: ") + s.contractNumber + QLatin1Char('/') +
                        s.contractDate + QStringLiteral(", ") + tipAct + QStringLiteral(": ") +
                        number + QLatin1Char('/') + date});
}
