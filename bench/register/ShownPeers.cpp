#include "ShownPeers.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// The limit is appended as text, so sql must end after its ORDER BY, without a semicolon.
QString shown(QString sql)
{
    return sql + QStringLiteral(" LIMIT %1").arg(bench::ShownRows);
}

} // namespace

ShownPeers::ShownPeers(bench::Context &ctx, const officedata::Paths &office)
    : m_ctx(ctx), m_counts(office.counts)
{
    const QString copy = ctx.cacheFolder() + QStringLiteral("/shown-x%1.sqlite").arg(ctx.scale());
    // VACUUM INTO refuses a target that already holds data, and a log left from an earlier copy
    // must not be paired with the new file.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
    // A copy through SQLite itself: the file beside its log may not hold every change yet.
    bench::Sqlite(office.sqliteFile).exec(QStringLiteral("VACUUM INTO '%1'").arg(copy));
    m_file = copy;
    m_db = std::make_unique<bench::Sqlite>(copy);
    m_db->exec(QStringLiteral("PRAGMA synchronous=FULL;"
                              "CREATE INDEX acte_employee ON acte(IDSAL); ANALYZE;"));
    // Ids are counted in memory from here on, so no insert has to look up a maximum while it is
    // timed.
    m_nextLog = m_db->integer(QStringLiteral("SELECT MAX(IDLOG) FROM log")) + 1;
    m_nextContract = m_db->integer(QStringLiteral("SELECT MAX(IDCIM) FROM cim")) + 1;
    m_nextAct = m_db->integer(QStringLiteral("SELECT MAX(IDACT) FROM acte")) + 1;
}

qint64 ShownPeers::contractsOf(bench::Sqlite &db, qint64 employee)
{
    qint64 first = -1;
    db.rows(
        shown(
            QStringLiteral("SELECT IDCIM, * FROM cim WHERE IDSAL=%1 ORDER BY DATAC").arg(employee)),
        &first);
    return first;
}

void ShownPeers::actsOf(bench::Sqlite &db, qint64 contract)
{
    db.rows(
        shown(QStringLiteral("SELECT * FROM acte WHERE IDCIM=%1 ORDER BY DATAA").arg(contract)));
}

void ShownPeers::unitLists(bench::Sqlite &db, qint64 unit)
{
    qint64 employee = -1;
    db.rows(shown(QStringLiteral("SELECT IDSAL, * FROM salariati WHERE IDUNIT=%1 ORDER BY NUME")
                      .arg(unit)),
            &employee);
    actsOf(db, contractsOf(db, employee));
}

void ShownPeers::changeWithLog(const QString &change, const QString &logText)
{
    // logText and change are filled in together, so a % sequence in one is not taken for a
    // placeholder. logText must hold no single quote, and change needs no closing semicolon.
    m_db->exec(QStringLiteral("BEGIN; INSERT INTO log (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR) "
                              "VALUES (%1, date('now'), time('now'), '%2', 'bench'); %3; COMMIT;")
                   .arg(m_nextLog++)
                   .arg(logText, change));
}

qint64 ShownPeers::nextUnit()
{
    // Steps of 37 make successive runs touch different units: with 100 units the ids are 38, 75,
    // 12. Unless the count is a multiple of 37, each unit comes up before one repeats.
    m_unitTurn = (m_unitTurn + 37) % m_counts.units;
    return m_unitTurn + 1;
}

void ShownPeers::nextEmployee(qint64 &unit, qint64 &employee)
{
    unit = nextUnit();
    employee = m_db->integer(
        QStringLiteral("SELECT IDSAL FROM salariati WHERE IDUNIT=%1 ORDER BY NUME LIMIT 1")
            .arg(unit));
}

void ShownPeers::openLists(bench::Sqlite &db)
{
    db.rows(QStringLiteral("SELECT DISTINCT NUMEU FROM unitati ORDER BY NUMEU"));
    qint64 unit = -1;
    db.rows(shown(QStringLiteral("SELECT IDUNIT, * FROM unitati ORDER BY NUMEU")), &unit);
    unitLists(db, unit);
}

double ShownPeers::openFirst()
{
    QElapsedTimer t;
    t.start();
    bench::Sqlite fresh(m_file);
    openLists(fresh);
    return double(t.nsecsElapsed()) / 1e6;
}

double ShownPeers::open()
{
    return m_ctx.median([&] { openLists(*m_db); });
}

double ShownPeers::unitSwitch()
{
    return m_ctx.median([&] {
        const QString name = officedata::unitName(int(nextUnit()));
        unitLists(
            *m_db,
            m_db->integer(QStringLiteral("SELECT IDUNIT FROM unitati WHERE NUMEU='%1'").arg(name)));
    });
}

double ShownPeers::find(const QString &part)
{
    return m_ctx.median([&] {
        // The first and last % are wildcards around %1: part ION gives '%ION%'. The leading one
        // keeps an ordinary index on the name from narrowing the search.
        m_db->rows(QStringLiteral("SELECT S.NUME, S.CNP, U.NUMEU FROM salariati S JOIN unitati U "
                                  "ON U.IDUNIT=S.IDUNIT WHERE S.NUME LIKE '%%1%' LIMIT 200")
                       .arg(part));
    });
}

double ShownPeers::addContract()
{
    qint64 unit = 0;
    qint64 employee = 0;
    return m_ctx.median(
        [&] {
            const qint64 id = m_nextContract++;
            changeWithLog(QStringLiteral("INSERT INTO cim (IDUNIT, IDSAL, IDCIM, NRC, DATAC, "
                                         "SALAR) VALUES (%1, %2, %3, 12, date('now'), 3500)")
                              .arg(unit)
                              .arg(employee)
                              .arg(id),
                          QStringLiteral("Adaugare CIM 12"));
            contractsOf(*m_db, employee);
            actsOf(*m_db, id);
        },
        [&] { nextEmployee(unit, employee); });
}

double ShownPeers::addAct()
{
    qint64 unit = 0;
    qint64 contract = 0;
    int number = 1000000;
    return m_ctx.median(
        [&] {
            ++number;
            // A clash is the same number, a lower number on a later date or a higher one on an
            // earlier date: against 1000001 of 31 December, an act 1000002 of 5 November. The rows
            // found are not used; the query is run for its cost.
            m_db->rows(QStringLiteral("SELECT TIPACT, NRA, DATAA FROM acte WHERE IDUNIT=%1 AND "
                                      "IDACT<>-1 AND DATAA>='2024-01-01' AND DATAA<'2025-01-01' "
                                      "AND ((NRA=%2) OR (NRA<%2 AND DATAA>'2024-12-31') OR "
                                      "(NRA>%2 AND DATAA<'2024-12-31'))")
                           .arg(unit)
                           .arg(number));
            changeWithLog(
                QStringLiteral("INSERT INTO acte (IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA, TIPACT, "
                               "OBS1) SELECT IDUNIT, IDSAL, IDCIM, %1, %2, '2024-12-31', 'CERERE', "
                               "'acordarea concediului de odihna' FROM cim WHERE IDCIM=%3")
                    .arg(m_nextAct++)
                    .arg(number)
                    .arg(contract),
                QStringLiteral("Adaugare CERERE"));
            actsOf(*m_db, contract);
        },
        [&] {
            unit = nextUnit();
            contract = m_db->integer(QStringLiteral("SELECT IDCIM FROM cim WHERE IDUNIT=%1 "
                                                    "ORDER BY IDSAL, DATAC LIMIT 1")
                                         .arg(unit));
        });
}

double ShownPeers::deleteEmployee()
{
    qint64 unit = 0;
    qint64 employee = 0;
    return m_ctx.median(
        [&] {
            // One argument fills all three %1. The deletion lasts, so when the unit comes round
            // again nextEmployee picks the next name.
            changeWithLog(QStringLiteral("DELETE FROM acte WHERE IDSAL=%1; DELETE FROM cim WHERE "
                                         "IDSAL=%1; DELETE FROM salariati WHERE IDSAL=%1")
                              .arg(employee),
                          QStringLiteral("Stergere Salariat"));
            unitLists(*m_db, unit);
        },
        [&] { nextEmployee(unit, employee); });
}
