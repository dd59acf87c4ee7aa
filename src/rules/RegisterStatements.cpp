#include "rules/RegisterStatements.h"

#include "engine/sql/SqlLiteral.h"

#include <QDate>

#include <utility>

namespace {

using engine::textLiteral;

// The bare digit for the yes-or-no columns CIMC and CIMH, written without quotes like the numbers.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Without a condition line after it this deletes every row of the table; DeleteWhereSql adds that
// line.
QString DeleteFromLine(const QString &quotedTable)
{
    return QStringLiteral("DELETE FROM ") + quotedTable;
}

// Column "IDSAL" and id "7" give the second line WHERE IDSAL=7. Both are joined in as they come,
// so id has to be a number in text form.
QStringList DeleteWhereSql(const QString &quotedTable, const QString &column, const QString &id)
{
    return {DeleteFromLine(quotedTable), QStringLiteral("WHERE ") + column + QLatin1Char('=') + id};
}

QStringList InsertUnitSql(const QString &quotedTable, const QString &id, const UnitRecord &u)
{
    // Values are matched to columns by position only: a column added to the list needs its value
    // at the same place below. The last value takes the closing bracket instead of a comma.
    return {
        QStringLiteral("INSERT INTO ") + quotedTable,
        QStringLiteral("(IDUNIT, NUMEU, LOCU, ADRESAU, JUDU, TELU, RJ, CF, REPREZ)"),
        QStringLiteral("VALUES ("),
        id + QLatin1Char(','),
        textLiteral(u.name) + QLatin1Char(','),
        textLiteral(u.locality) + QLatin1Char(','),
        textLiteral(u.address) + QLatin1Char(','),
        textLiteral(u.county) + QLatin1Char(','),
        textLiteral(u.phone) + QLatin1Char(','),
        textLiteral(u.tradeRegister) + QLatin1Char(','),
        textLiteral(u.fiscalCode) + QLatin1Char(','),
        textLiteral(u.representative) + QLatin1Char(')'),
    };
}

// IDUNIT only selects the row and is not among the assignments, so the unit keeps its id and the
// rows that refer to it still match.
QStringList UpdateUnitSql(const QString &quotedTable, const QString &id, const UnitRecord &u)
{
    // Each assignment but the last ends in a comma; one added after REPREZ has to move that comma
    // along.
    return {
        QStringLiteral("UPDATE ") + quotedTable,
        QStringLiteral("SET NUMEU=") + textLiteral(u.name) + QLatin1Char(','),
        QStringLiteral("LOCU=") + textLiteral(u.locality) + QLatin1Char(','),
        QStringLiteral("ADRESAU=") + textLiteral(u.address) + QLatin1Char(','),
        QStringLiteral("JUDU=") + textLiteral(u.county) + QLatin1Char(','),
        QStringLiteral("TELU=") + textLiteral(u.phone) + QLatin1Char(','),
        QStringLiteral("RJ=") + textLiteral(u.tradeRegister) + QLatin1Char(','),
        QStringLiteral("CF=") + textLiteral(u.fiscalCode) + QLatin1Char(','),
        QStringLiteral("REPREZ=") + textLiteral(u.representative),
        QStringLiteral("WHERE IDUNIT=") + id,
    };
}

// Leaving out the unit's own id lets it be saved again under an unchanged name: for unit 5 only
// rows with another id can answer. The name has to be in its stored spelling, or an equal one is
// not matched.
QStringList DuplicateUnitSql(const QString &quotedTable, const QString &id, const QString &name)
{
    return {
        QStringLiteral("SELECT NUMEU FROM ") + quotedTable,
        QStringLiteral("WHERE IDUNIT<>") + id,
        QStringLiteral("AND NUMEU=") + textLiteral(name),
    };
}

QStringList InsertEmployeeSql(const QString &quotedTable, const QString &unitId, const QString &id,
                              const EmployeeRecord &e)
{
    // The two ids come first and bare; the fourteen values after them are all quoted texts.
    QStringList sql = {
        QStringLiteral("INSERT INTO ") + quotedTable,
        QStringLiteral("(IDUNIT, IDSAL, NUME, LOC, ADRESA, JUD, TEL,"),
        QStringLiteral("TIPCI, CISERIA, CINR, CIELIB, CIDATA, CNP, PMSERIA, PMNR, PMDATA)"),
        QStringLiteral("VALUES ("),
        unitId + QLatin1Char(','),
        id + QLatin1Char(','),
    };
    // In the order of the columns from NUME to PMNR. These thirteen take a comma each; permitDate
    // is kept out of the list because it closes the bracket.
    const QStringList values = {e.name,   e.locality,     e.address,     e.county,   e.phone,
                                e.idType, e.idSeries,     e.idNumber,    e.idIssuer, e.idDate,
                                e.cnp,    e.permitSeries, e.permitNumber};
    for (const QString &v : values)
        sql << textLiteral(v) + QLatin1Char(',');
    sql << textLiteral(e.permitDate) + QLatin1Char(')');
    return sql;
}

QStringList UpdateEmployeeSql(const QString &quotedTable, const QString &id,
                              const EmployeeRecord &e)
{
    // Always adds a comma, so it cannot write the last assignment; PMDATA is spelled out below for
    // that reason.
    const auto set = [](const char *column, const QString &value) {
        return QLatin1String(column) + QLatin1Char('=') + textLiteral(value) + QLatin1Char(',');
    };
    // IDUNIT is not assigned, so an update never moves an employee to another unit.
    return {
        QStringLiteral("UPDATE ") + quotedTable,
        QStringLiteral("SET ") + set("NUME", e.name),
        set("LOC", e.locality),
        set("ADRESA", e.address),
        set("JUD", e.county),
        set("TEL", e.phone),
        set("TIPCI", e.idType),
        set("CISERIA", e.idSeries),
        set("CINR", e.idNumber),
        set("CIELIB", e.idIssuer),
        set("CIDATA", e.idDate),
        set("CNP", e.cnp),
        set("PMSERIA", e.permitSeries),
        set("PMNR", e.permitNumber),
        QStringLiteral("PMDATA=") + textLiteral(e.permitDate),
        QStringLiteral("WHERE IDSAL=") + id,
    };
}

QStringList InsertContractSql(const QString &quotedTable, const QString &unitId,
                              const QString &employeeId, const QString &id, const ContractRecord &c)
{
    const QLatin1Char comma(',');
    // Sixteen columns and sixteen values, paired by position. The bare numbers need a decimal
    // point: a salary of "1500,5" would be read as two values and break the pairing. COR is a code
    // and goes in as text.
    return {
        QStringLiteral("INSERT INTO ") + quotedTable,
        QStringLiteral("(IDUNIT,  IDSAL,  IDCIM,   NRC, DATAC, CIMC,  DATASTART,"),
        QStringLiteral("DATASTOP, NRLUNI, FUNCTIA, COR, CIMH,  OREZI, ORESAPT,"),
        QStringLiteral("ZILECON,  SALAR)"),
        QStringLiteral("VALUES ("),
        unitId + comma,
        employeeId + comma,
        id + comma,
        c.number + comma,
        textLiteral(c.date) + comma,
        flag(c.fixedTerm) + comma,
        textLiteral(c.start) + comma,
        textLiteral(c.stop) + comma,
        c.months + comma,
        textLiteral(c.occupation) + comma,
        textLiteral(c.occupationCode) + comma,
        flag(c.partTime) + comma,
        c.hoursPerDay + comma,
        c.hoursPerWeek + comma,
        c.holidayDays + comma,
        c.salary + QLatin1Char(')'),
    };
}

QStringList UpdateContractSql(const QString &quotedTable, const QString &id,
                              const ContractRecord &c)
{
    const QLatin1Char comma(',');
    // The contract's links to its unit and employee are left as they were inserted. SALAR ends the
    // assignments, so it has no comma before the WHERE line.
    return {
        QStringLiteral("UPDATE ") + quotedTable,
        QStringLiteral("SET NRC=") + c.number + comma,
        QStringLiteral("DATAC=") + textLiteral(c.date) + comma,
        QStringLiteral("CIMC=") + flag(c.fixedTerm) + comma,
        QStringLiteral("DATASTART=") + textLiteral(c.start) + comma,
        QStringLiteral("DATASTOP=") + textLiteral(c.stop) + comma,
        QStringLiteral("NRLUNI=") + c.months + comma,
        QStringLiteral("FUNCTIA=") + textLiteral(c.occupation) + comma,
        QStringLiteral("COR=") + textLiteral(c.occupationCode) + comma,
        QStringLiteral("CIMH=") + flag(c.partTime) + comma,
        QStringLiteral("OREZI=") + c.hoursPerDay + comma,
        QStringLiteral("ORESAPT=") + c.hoursPerWeek + comma,
        QStringLiteral("ZILECON=") + c.holidayDays + comma,
        QStringLiteral("SALAR=") + c.salary,
        QStringLiteral("WHERE IDCIM=") + id,
    };
}

namespace {

using Assignments = QList<std::pair<QString, QString>>;

// A whole number of a companion's small columns, 0 (the default) for anything else.
QString wholeOrNone(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    return QString::number(ok && n > 0 && n < 1000 ? n : 0);
}

QStringList companionRowSql(const QString &quotedTable, const Assignments &keys,
                            const Assignments &values, bool rowExists)
{
    if (rowExists) {
        QStringList set;
        for (const auto &[column, value] : values)
            set << column + u'=' + value;
        return {QStringLiteral("UPDATE ") + quotedTable,
                QStringLiteral("SET ") + set.join(QStringLiteral(", ")),
                QStringLiteral("WHERE ") + keys.last().first + u'=' + keys.last().second};
    }
    QStringList columns;
    QStringList literals;
    for (const auto &[column, value] : keys + values) {
        columns << column;
        literals << value;
    }
    return {QStringLiteral("INSERT INTO ") + quotedTable,
            u'(' + columns.join(QStringLiteral(", ")) + u')',
            QStringLiteral("VALUES (") + literals.join(QStringLiteral(", ")) + u')'};
}

} // namespace

QStringList UnitDocumentSql(const QString &quotedTable, const QString &unitId,
                            const UnitDocumentRecord &r, bool rowExists)
{
    Assignments values = {
        {QStringLiteral("FORMAJ"), textLiteral(r.legalForm.trimmed().toUpper())},
        {QStringLiteral("CALITATE"), textLiteral(r.capacity.trimmed())},
        {QStringLiteral("CCMNR"), textLiteral(r.agreementNumber.trimmed())},
        {QStringLiteral("CCMLOC"), textLiteral(r.agreementPlace.trimmed())},
        {QStringLiteral("PLATA"), textLiteral(r.payment.trimmed())},
        {QStringLiteral("ZIPLATA"), wholeOrNone(r.payDay)},
        {QStringLiteral("PREAVC"), wholeOrNone(r.dismissalNotice)},
        {QStringLiteral("PREAVD"), wholeOrNone(r.resignationNotice)},
    };
    const QDate date = QDate::fromString(r.agreementDate.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        values.append({QStringLiteral("CCMDATA"), engine::dateLiteral(date)});
    return companionRowSql(quotedTable, {{QStringLiteral("IDUNIT"), unitId}}, values, rowExists);
}

QStringList ContractDocumentSql(const QString &quotedTable, const QString &unitId,
                                const QString &employeeId, const QString &contractId,
                                const ContractDocumentRecord &r, bool rowExists)
{
    const Assignments values = {
        {QStringLiteral("PROBA"), wholeOrNone(r.probationDays)},
        {QStringLiteral("LOCTIP"),
         QString::number(r.placeKind >= 0 && r.placeKind <= 2 ? r.placeKind : 0)},
        {QStringLiteral("LOCMUNCA"), textLiteral(r.place.trimmed())},
        {QStringLiteral("TRANSPORT"), textLiteral(r.transport.trimmed())},
        {QStringLiteral("ORAINC"), textLiteral(r.from.trimmed())},
        {QStringLiteral("ORASF"), textLiteral(r.to.trimmed())},
        {QStringLiteral("PROGRAM"), textLiteral(r.schedule.trimmed())},
        {QStringLiteral("PREAVC"), wholeOrNone(r.dismissalNotice)},
        {QStringLiteral("PREAVD"), wholeOrNone(r.resignationNotice)},
        {QStringLiteral("SPORURI"), textLiteral(r.allowances.trimmed())},
    };
    return companionRowSql(quotedTable,
                           {{QStringLiteral("IDUNIT"), unitId},
                            {QStringLiteral("IDSAL"), employeeId},
                            {QStringLiteral("IDCIM"), contractId}},
                           values, rowExists);
}
