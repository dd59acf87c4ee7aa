#include "RegisterFixture.h"

#include <QTest>

TestDatabase::TestDatabase()
{
    exec(QStringLiteral("CREATE TABLE \"%1/Cor.dbf\" (COR DECIMAL(10,0), FUNCTIA CHAR(165))"));
    // Out of name order on purpose; "SUDOR" is carried by two codes; one name is longer than
    // the contract's 50-character column.
    const QList<QPair<int, QString>> cor = {
        {721208, "SUDOR"},
        {512001, "BUCATAR"},
        {411001, "FUNCTIONAR ADMINISTRATIV"},
        {721207, "SUDOR"},
        {243103, "SPECIALIST IN MARKETING SI RELATII PUBLICE PENTRU PRODUSE ALIMENTARE"},
        {251201, "ANALIST"},
    };
    // The values go in with replace() and markers of their own, since "%1" must stay in the text
    // for the database folder.
    for (const auto &[code, name] : cor)
        exec(QStringLiteral("INSERT INTO \"%1/Cor.dbf\" (COR, FUNCTIA) VALUES (@C, \"@N\")")
                 .replace("@C", QString::number(code))
                 .replace("@N", name));
}

// Relies on logTexts() listing the oldest entry first. An empty log gives an empty string, because
// constLast() may not be called on an empty list.
QString TestDatabase::lastLog()
{
    const QStringList all = logTexts();
    return all.isEmpty() ? QString() : all.constLast();
}

int TestDatabase::logCount()
{
    return int(logTexts().size());
}

void TestDatabase::addUnit(int id, const QString &name)
{
    exec(
        QStringLiteral("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU, LOCU, ADRESAU, JUDU, TELU, "
                       "RJ, CF, REPREZ) VALUES (@I, \"@N\", \"BRASOV\", \"Str. Lunga 1\", "
                       "\"BRASOV\", \"0268111222\", \"J08/1/2001\", \"18547290\", \"POPESCU ION\")")
            .replace("@I", QString::number(id))
            .replace("@N", name));
    exec(QStringLiteral("INSERT INTO \"%1/UnitatiX.dbf\" (IDUNIT, FORMAJ) VALUES (@I, \"SRL\")")
             .replace("@I", QString::number(id)));
}

// Gives each employee the same personal code and permit date; a test that needs others updates the
// row afterwards.
void TestDatabase::addEmployee(int unitId, int id, const QString &name, const QString &cinr,
                               const QString &pmnr)
{
    QString s = QStringLiteral(
        "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, LOC, ADRESA, JUD, TEL, TIPCI, "
        "CISERIA, CINR, CIELIB, CIDATA, CNP, PMSERIA, PMNR, PMDATA) VALUES (@U, @S, \"@N\", "
        "\"SIBIU\", \"Str. Mica 2\", \"SIBIU\", \"\", \"C.I.\", \"SB\", \"@C\", \"SPCLEP SIBIU\", "
        "\"10.05.2015\", \"1800101080016\", \"\", \"@P\", \"11.06.2016\")");
    s.replace("@U", QString::number(unitId)).replace("@S", QString::number(id));
    // The markers are filled one after another over the whole statement, so a value must not
    // itself contain a marker that is still to be filled.
    s.replace("@N", name).replace("@C", cinr).replace("@P", pmnr);
    exec(s);
}

void TestDatabase::addContract(int unitId, int employeeId, int id, int number, bool fixedTerm,
                               const QString &start, const QString &stop)
{
    QString s = QStringLiteral(
        "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, CIMC, DATASTART, DATASTOP, "
        "NRLUNI, FUNCTIA, COR, CIMH, OREZI, ORESAPT, ZILECON, SALAR) VALUES (@U, @S, @I, @R, "
        "\"@D\", @F, \"@D\", \"@E\", @M, \"BUCATAR\", \"512001\", 0, 8, 40, 21, 3000.5)");
    s.replace("@U", QString::number(unitId)).replace("@S", QString::number(employeeId));
    s.replace("@I", QString::number(id)).replace("@R", QString::number(number));
    s.replace("@F", fixedTerm ? "1" : "0").replace("@M", fixedTerm ? "6" : "0");
    s.replace("@D", start).replace("@E", stop);
    exec(s);
    exec(QStringLiteral("INSERT INTO \"%1/CIMX.dbf\" (IDUNIT, IDSAL, IDCIM, PROBA) VALUES (@U, "
                        "@S, @I, 30)")
             .replace("@U", QString::number(unitId))
             .replace("@S", QString::number(employeeId))
             .replace("@I", QString::number(id)));
}

// The id is also the act's number: act 1000 gets NRA 1000. The dates are fixed, 05.03.2024 for the
// act and 20.03.2024 for its stop.
void TestDatabase::addAct(int unitId, int employeeId, int contractId, int id, const QString &kind)
{
    QString s = QStringLiteral(
        "INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA, TIPACT, OBS1, OBS2, "
        "OBS3, OBS4, TIPDEC, DATASTOP) VALUES (@U, @S, @C, @I, @I, \"05.03.2024\", \"@K\", "
        "\"concediu\", \"\", \"\", \"\", \"\", \"20.03.2024\")");
    s.replace("@U", QString::number(unitId)).replace("@S", QString::number(employeeId));
    s.replace("@C", QString::number(contractId)).replace("@I", QString::number(id));
    s.replace("@K", kind);
    exec(s);
}

void TestDatabase::syncIds()
{
    dm.SyncIdCounters();
}
