// The engine against SQLite on the statements the windows run over an office-scale database.
// Both sides answer the same question from the same rows: ours through Query::open (which
// leaves values in the table pictures until they are shown), SQLite by stepping every row and
// fetching every column. Statements whose text is varied between runs are computed each time;
// the "reopen" line repeats the very same text, as the register does after each change.

#include "framework/Bench.h"
#include "OfficeData.h"
#include "Sqlite.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <memory>
#include <stdexcept>

namespace {

using bench::Sqlite;

// Copies the generated tables to a folder the run may change. The copies keep an old
// modification time, as tables at rest have, so the engine trusts its cached pictures.
QString workingCopy(const QString &from, const QString &cache)
{
    // The folder is emptied first because QFile::copy refuses a target that exists, and because an
    // earlier run leaves its inserted, updated and deleted rows in it.
    const QString to = cache + QStringLiteral("/run");
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    const QDateTime rest = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        const QString target = to + QLatin1Char('/') + name;
        if (!QFile::copy(from + QLatin1Char('/') + name, target))
            throw std::runtime_error("cannot copy the bench tables");
        // setFileTime needs an open file, and the time has to be set after the copy, which creates
        // the file anew. A failure stops the bench, since a table that looks just written would be
        // timed under other conditions.
        QFile f(target);
        if (!f.open(QIODevice::ReadWrite) ||
            !f.setFileTime(rest, QFileDevice::FileModificationTime))
            throw std::runtime_error("cannot age the bench tables");
    }
    return to;
}

// SQLite's side holds dates as ISO text, whose string order is also date order, so conditions on
// DATAA need this form: "14.02.2016" becomes "2016-02-14". Text that is no valid date gives an
// empty string.
QString iso(const QString &ddMMyyyy)
{
    return QDate::fromString(ddMMyyyy, QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate);
}

class EngineBench
{
public:
    // The tables must exist before they are copied. The counts are kept because the cases compute
    // unit numbers and free act ids from them. settle() is called last, once both sides are open.
    explicit EngineBench(bench::Context &ctx) : m_ctx(ctx)
    {
        const officedata::Paths paths = officedata::prepare(ctx.cacheFolder(), ctx.scale());
        m_counts = paths.counts;
        m_folder = workingCopy(paths.dbfFolder, ctx.cacheFolder());
        m_sqlite = std::make_unique<Sqlite>(paths.sqliteFile);
        m_sqlitePath = paths.sqliteFile;
        m_session = std::make_unique<engine::Session>();
        bench::Context::settle();
    }

    // The order matters. coldOpen() replaces the session and opens the lists again for the cases
    // after it. The two cases that compare row counts run before insertAndReopen(), whose rows
    // stay in the engine's tables but are deleted from SQLite's. changesOfManyRows() comes last,
    // as it deletes whole units and undoes nothing.
    void run()
    {
        lists();
        reopen();
        coldOpen();
        distinctUnits();
        correspondence();
        actNumberCheck();
        maxIds();
        insertAndReopen();
        changesOfManyRows();
    }

private:
    // Statements name a table by its quoted file path; the list given to begin() in
    // changesOfManyRows() takes the same paths without quotes.
    QString table(const char *name) const
    {
        return QLatin1Char('"') + m_folder + QLatin1Char('/') + QLatin1String(name) +
               QLatin1Char('"');
    }

    // Opens a statement of lines on a fresh query. With vary, a tail of ten blanks and tabs
    // that differs from run to run keeps the text from matching a result the session holds.
    int open(engine::Session &session, const QStringList &lines, bool vary = true)
    {
        // The query is local and gone when the call returns, so whatever lasts from one run to the
        // next is held by the session.
        engine::Query q(session);
        q.setSql(lines);
        if (vary) {
            QString tail;
            // The low ten bits of the counter pick the characters: 5 is binary 101 and gives tab,
            // blank, tab and then seven blanks. Tails repeat after 1024 calls. Their fixed length
            // keeps the texts of one case equally long.
            const int k = ++m_variant;
            for (int bit = 0; bit < 10; ++bit)
                tail += (k >> bit) & 1 ? QLatin1Char('\t') : QLatin1Char(' ');
            // Trailing white space on the last line leaves the meaning of the statement as it was.
            q.setSqlLine(int(lines.size()) - 1, lines.last() + tail);
        }
        q.open();
        return q.recordCount();
    }

    // One list case as told to both sides: file is the engine's table, sqlTable holds the same
    // rows in SQLite, and order is shared text, so both sort by the same columns.
    struct List
    {
        const char *name;
        const char *file;
        const char *order;
        const char *sqlTable;
    };
    // Each order has an index on the same columns in the SQLite file (unitati_name,
    // salariati_list, cim_list, acte_list, made in OfficeData.cpp), so SQLite can walk an index
    // instead of sorting.
    static constexpr List Lists[] = {
        {"list-unitati", "Unitati.dbf", "ORDER BY NUMEU", "unitati"},
        {"list-salariati", "Salariati.dbf", "ORDER BY IDUNIT, NUME", "salariati"},
        {"list-cim", "CIM.dbf", "ORDER BY IDSAL, DATAC", "cim"},
        {"list-acte", "Acte.dbf", "ORDER BY IDCIM, DATAA", "acte"}};

    // The order clause stands alone on the last line, which is where open() adds its tail.
    QStringList listLines(const List &l) const
    {
        return {QStringLiteral("SELECT * FROM ") + table(l.file), QLatin1String(l.order)};
    }

    void lists()
    {
        for (const List &l : Lists) {
            const QStringList lines = listLines(l);
            const double ours = m_ctx.median([&] { open(*m_session, lines); });
            const double theirs = m_ctx.median([&] {
                m_sqlite->rows(QStringLiteral("SELECT * FROM %1 %2")
                                   .arg(QLatin1String(l.sqlTable), QLatin1String(l.order)));
            });
            m_ctx.compare(QLatin1String(l.name), ours, theirs);
        }
    }

    const QStringList actsList() const
    {
        return {QStringLiteral("SELECT * FROM ") + table("Acte.dbf"),
                QStringLiteral("ORDER BY IDCIM, DATAA")};
    }

    // One query is kept over the runs and its text is set once, so close() and open() ask for an
    // unchanged statement over unchanged tables. In lists() a new query and a new text come with
    // every run.
    void reopen()
    {
        engine::Query q(*m_session);
        q.setSql(actsList());
        const double ours = m_ctx.median([&] {
            q.close();
            q.open();
        });
        const double theirs = m_ctx.median(
            [&] { m_sqlite->rows(QStringLiteral("SELECT * FROM acte ORDER BY IDCIM, DATAA")); });
        m_ctx.compare(QStringLiteral("reopen-acte"), ours, theirs);
    }

    // A program's first open: nothing read yet in this process. The program has one
    // session: the bench's own lets its tables go meanwhile, as their memory would be
    // counted twice.
    void coldOpen()
    {
        // The assignment builds the new session first and then destroys the old one. The session
        // stays unused during the timings below, so the lists are opened once more at the end;
        // maxIds() counts on that.
        m_session = std::make_unique<engine::Session>();
        const double ours = m_ctx.median([&] {
            // Making and destroying the session fall inside the timed lambda, as do opening and
            // closing the connection on SQLite's side. A new session has no earlier result to
            // match, so the text goes without a tail.
            engine::Session fresh;
            open(fresh, actsList(), false);
        });
        const double theirs = m_ctx.median([&] {
            Sqlite fresh(m_sqlitePath);
            fresh.rows(QStringLiteral("SELECT * FROM acte ORDER BY IDCIM, DATAA"));
        });
        m_ctx.compare(QStringLiteral("open-acte-first"), ours, theirs);
        // The same engine time is also set against a SQLite that fetches just the first
        // bench::ShownRows rows, a harder comparison than the full read above.
        const double shown = m_ctx.median([&] {
            Sqlite fresh(m_sqlitePath);
            fresh.rows(shownActs());
        });
        m_ctx.shown(QStringLiteral("open-acte-first"), ours, shown);
        // The program's lists are open again.
        for (const List &l : Lists)
            open(*m_session, listLines(l));
    }

    void distinctUnits()
    {
        // unitName() gives each id a name of its own, so DISTINCT drops nothing here: 300 units at
        // scale 1 yield 300 rows.
        const double ours = m_ctx.median([&] {
            open(*m_session, {QStringLiteral("SELECT DISTINCT NUMEU"),
                              QStringLiteral("FROM ") + table("Unitati.dbf"),
                              QStringLiteral("ORDER BY NUMEU")});
        });
        const double theirs = m_ctx.median([&] {
            m_sqlite->rows(QStringLiteral("SELECT DISTINCT NUMEU FROM unitati ORDER BY NUMEU"));
        });
        m_ctx.compare(QStringLiteral("distinct-units"), ours, theirs);
    }

    void correspondence()
    {
        int unit = 0;
        int rowsOurs = 0;
        int rowsTheirs = 0;
        const double ours = m_ctx.median([&] {
            // Steps of 37 visit the units in scattered order: 1, 38, 75 and so on. 37 shares no
            // factor with 300, so at scale 1 a unit returns after 300 runs. The name changes the
            // text from run to run, hence no tail.
            const QString name = officedata::unitName(1 + (unit++ * 37) % m_counts.units);
            rowsOurs += open(
                *m_session,
                {QStringLiteral("SELECT A.NRA, A.DATAA, A.TIPACT, B.NUME"),
                 QStringLiteral("FROM ") + table("Acte.dbf") + QStringLiteral(" A"),
                 QStringLiteral("JOIN ") + table("Salariati.dbf") + QStringLiteral(" B"),
                 QStringLiteral("    ON A.IDSAL=B.IDSAL"),
                 QStringLiteral("JOIN ") + table("Unitati.dbf") + QStringLiteral(" C"),
                 QStringLiteral("    ON A.IDUNIT=C.IDUNIT"),
                 QStringLiteral("WHERE C.NUMEU=\"%1\"").arg(name),
                 QStringLiteral("AND A.DATAA>=\"01.01.2015\""),
                 QStringLiteral("AND A.DATAA<=\"31.12.2015\""), QStringLiteral("ORDER BY A.NRA")},
                false);
        });
        // Back to zero, so that SQLite is asked for the same units in the same order; otherwise
        // the two row sums could not be compared.
        unit = 0;
        const double theirs = m_ctx.median([&] {
            const QString name = officedata::unitName(1 + (unit++ * 37) % m_counts.units);
            rowsTheirs +=
                m_sqlite->rows(QStringLiteral("SELECT A.NRA, A.DATAA, A.TIPACT, B.NUME FROM acte A "
                                              "JOIN salariati B ON A.IDSAL=B.IDSAL "
                                              "JOIN unitati C ON A.IDUNIT=C.IDUNIT WHERE "
                                              "C.NUMEU='%1' AND A.DATAA>='2015-01-01' "
                                              "AND A.DATAA<='2015-12-31' ORDER BY A.NRA")
                                   .arg(name));
        });
        // The sums over all runs are compared, which relies on median() calling both lambdas
        // equally often. The check covers the number of rows, not their values.
        if (rowsOurs != rowsTheirs)
            throw std::runtime_error("correspondence: the two sides disagree");
        m_ctx.compare(QStringLiteral("correspondence"), ours, theirs);
    }

    // Looks for acts of one unit in 2016 that clash with number n on date d: the same number, a
    // lower number dated later, or a higher number dated earlier.
    void actNumberCheck()
    {
        int k = 0;
        // Turns a run number into repeatable values: at scale 1, run 13 gives unit 90, number 4
        // and 14.02.2016. Days stop at 28, so the date exists in every month, and n stays within 1
        // to 400, the range the generator uses for NRA.
        auto params = [this](int k) {
            const int unit = 1 + (k * 53) % m_counts.units;
            const int n = 1 + (k * 31) % 400;
            const QString d =
                QDate(2016, 1 + k % 12, 1 + k % 28).toString(QStringLiteral("dd.MM.yyyy"));
            return std::make_tuple(unit, n, d);
        };
        int rowsOurs = 0;
        int rowsTheirs = 0;
        const double ours = m_ctx.median([&] {
            const auto [unit, n, d] = params(k++);
            // In the last two lines arg(n) fills both %1 places at once and arg(d) then fills %2.
            // The bracket opened on the first of them closes on the second.
            rowsOurs +=
                open(*m_session,
                     {QStringLiteral("SELECT TIPACT, NRA, DATAA"),
                      QStringLiteral("FROM ") + table("Acte.dbf"),
                      QStringLiteral("WHERE IDUNIT=%1").arg(unit), QStringLiteral("AND IDACT<>-1"),
                      QStringLiteral("AND DATAA>=\"01.01.2016\""),
                      QStringLiteral("AND DATAA<\"01.01.2017\""),
                      QStringLiteral("AND ((NRA=%1) OR (NRA<%1 AND DATAA>\"%2\")").arg(n).arg(d),
                      QStringLiteral("OR (NRA>%1 AND DATAA<\"%2\"))").arg(n).arg(d)},
                     false);
        });
        // Restarted so that SQLite gets the same units, numbers and dates as the engine did.
        k = 0;
        const double theirs = m_ctx.median([&] {
            const auto [unit, n, d] = params(k++);
            rowsTheirs += m_sqlite->rows(
                QStringLiteral("SELECT TIPACT, NRA, DATAA FROM acte WHERE IDUNIT=%1 AND IDACT<>-1 "
                               "AND DATAA>='2016-01-01' AND DATAA<'2017-01-01' AND ((NRA=%2) OR "
                               "(NRA<%2 AND DATAA>'%3') OR (NRA>%2 AND DATAA<'%3'))")
                    .arg(unit)
                    .arg(n)
                    .arg(iso(d)));
        });
        if (rowsOurs != rowsTheirs)
            throw std::runtime_error("act number check: the two sides disagree");
        m_ctx.compare(QStringLiteral("act-number-check"), ours, theirs);
    }

    // The column that numbers the rows of each table. The file name also yields the SQLite name:
    // "CIM.dbf" is cut at the dot and lowered to "cim".
    static constexpr std::pair<const char *, const char *> Ids[] = {{"Unitati.dbf", "IDUNIT"},
                                                                    {"Salariati.dbf", "IDSAL"},
                                                                    {"CIM.dbf", "IDCIM"},
                                                                    {"Acte.dbf", "IDACT"}};

    // The four statements together make one measurement. open() adds a new tail to each, so a
    // maximum the session may hold is not simply handed back.
    void maxIdsIn(engine::Session &session)
    {
        for (const auto &[file, column] : Ids)
            open(session, {QStringLiteral("SELECT MAX(%1) AS MAX1").arg(QLatin1String(column)),
                           QStringLiteral("FROM ") + table(file)});
    }

    // These columns have unique indexes in the SQLite file, so SQLite can take a maximum from the
    // end of an index without reading the table.
    static void maxIdsIn(Sqlite &db)
    {
        for (const auto &[file, column] : Ids)
            db.rows(QStringLiteral("SELECT MAX(%1) AS MAX1 FROM %2")
                        .arg(QLatin1String(column),
                             QString::fromLatin1(file).section('.', 0, 0).toLower()));
    }

    // With the tables' lists open, and as the start-up's re-seed runs them: before any read.
    void maxIds()
    {
        // C++ leaves open which of the two median() arguments runs first; neither side depends on
        // the other.
        m_ctx.compare(QStringLiteral("max-ids"), m_ctx.median([&] { maxIdsIn(*m_session); }),
                      m_ctx.median([&] { maxIdsIn(*m_sqlite); }));
        const double first = m_ctx.median([&] {
            engine::Session fresh;
            maxIdsIn(fresh);
        });
        const double theirs = m_ctx.median([&] {
            Sqlite fresh(m_sqlitePath);
            maxIdsIn(fresh);
        });
        m_ctx.compare(QStringLiteral("max-ids-first"), first, theirs);
    }

    // One act of unit 7 with fixed contents. acte has a unique index on IDACT, so an id that is
    // already there makes the insert fail.
    static QString insertAct(int id)
    {
        return QStringLiteral("INSERT INTO acte (IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA, TIPACT, "
                              "OBS1, OBS2, OBS3, OBS4, TIPDEC, DATASTOP) "
                              "VALUES (7, 12, 14, %1, 5, '2024-03-05', 'CERERE', 'Solicit "
                              "concediu de odihna', '', '', '', '', '2024-03-05')")
            .arg(id);
    }

    // The acts list's first screen, through its index.
    static QString shownActs()
    {
        return QStringLiteral("SELECT * FROM acte ORDER BY IDCIM, DATAA LIMIT %1")
            .arg(bench::ShownRows);
    }

    void insertAndReopen()
    {
        // Generated ids run from 1 to the act count, so the next one, 60001 at scale 1, is free.
        int next = m_counts.acts + 1;
        engine::Query runner(*m_session);
        engine::Query list(*m_session);
        list.setSql(actsList());
        list.open();
        const double ours = m_ctx.median([&] {
            // Set anew in each run because the id is part of the text. The list keeps its text
            // while the table beneath it changes.
            runner.setSql({QStringLiteral("INSERT INTO ") + table("Acte.dbf"),
                           QStringLiteral("(IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA,"),
                           QStringLiteral("TIPACT,  OBS1, OBS2, OBS3, OBS4, TIPDEC, DATASTOP)"),
                           QStringLiteral("VALUES ("),
                           QStringLiteral("7,\n12,\n14,\n%1,\n5,").arg(next++),
                           QStringLiteral("\"05.03.2024\","),
                           QStringLiteral("\"CERERE\", \"Solicit concediu de odihna\", \"\", \"\", "
                                          "\"\", \"\", \"05.03.2024\")")});
            // The list is closed before the row is written and opened after it, with one
            // disableControls() and enableControls() pair around the whole change.
            list.disableControls();
            list.close();
            runner.execSql();
            list.open();
            list.enableControls();
        });
        // SQLite has not seen the engine's inserts, so its ids start from the same free number.
        // The counter then runs on through both SQLite measurements, as the second would otherwise
        // repeat ids of the first.
        const int first = m_counts.acts + 1;
        next = first;
        const double theirs = m_ctx.median([&] {
            m_sqlite->exec(insertAct(next++));
            m_sqlite->rows(QStringLiteral("SELECT * FROM acte ORDER BY IDCIM, DATAA"));
        });
        // As a window shows it: durable when it returns, then the rows on screen.
        m_sqlite->exec(QStringLiteral("PRAGMA synchronous=FULL"));
        const double shown = m_ctx.median([&] {
            m_sqlite->exec(insertAct(next++));
            m_sqlite->rows(shownActs());
        });
        m_sqlite->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // Takes out the rows of both SQLite measurements, so the cached file holds the generated
        // rows again. The engine's inserts may stay, since workingCopy() builds its folder anew.
        m_sqlite->exec(QStringLiteral("DELETE FROM acte WHERE IDACT>=%1").arg(first));
        m_ctx.compare(QStringLiteral("insert-reopen-acte"), ours, theirs);
        m_ctx.shown(QStringLiteral("insert-reopen-acte"), ours, shown);
    }

    // A private copy of the SQLite file for changes that are not undone, in the journal mode
    // given, every commit flushed.
    std::unique_ptr<Sqlite> changingSqlite(const QString &mode)
    {
        // The journal mode is part of the name, so the two copies can stand side by side.
        const QString copy = m_ctx.cacheFolder() + QStringLiteral("/changes-") + mode + ".sqlite";
        QFile::remove(copy);
        // A log or its index left by an earlier run belongs to the old copy, yet SQLite would find
        // it beside the new file under the matching name.
        QFile::remove(copy + "-wal");
        QFile::remove(copy + "-shm");
        if (!QFile::copy(m_sqlitePath, copy))
            throw std::runtime_error("cannot copy the SQLite file");
        auto db = std::make_unique<Sqlite>(copy);
        // synchronous belongs to the connection and is not stored in the file, so it has to be set
        // on this one.
        db->exec(QStringLiteral("PRAGMA journal_mode=%1; PRAGMA synchronous=FULL;").arg(mode));
        return db;
    }

    // One unit's 200 acts changed by one UPDATE, and whole units deleted with their 20
    // employees, 30 contracts and 200 acts in one transaction, as the register does; every
    // change durable when it returns, on both sides.
    void changesOfManyRows()
    {
        const std::unique_ptr<Sqlite> peers[] = {changingSqlite(QStringLiteral("WAL")),
                                                 changingSqlite(QStringLiteral("DELETE"))};
        const char *suffixes[] = {"", "-rollback-journal"};
        int round = 0;
        const double ours = m_ctx.median([&] {
            m_session->execute(QStringLiteral("UPDATE %1 SET OBS4 = \"r%2\" WHERE IDUNIT = 7")
                                   .arg(table("Acte.dbf"))
                                   .arg(++round)
                                   .toUtf8());
        });
        for (int i = 0; i < 2; ++i) {
            const double theirs = m_ctx.median([&] {
                peers[i]->exec(
                    QStringLiteral("UPDATE acte SET OBS4 = 'r%1' WHERE IDUNIT = 7").arg(++round));
            });
            m_ctx.compare(QStringLiteral("update-many") + QLatin1String(suffixes[i]), ours, theirs);
        }
        int unit = 0;
        const double oursDelete = m_ctx.median([&] {
            const QString id = QString::number(++unit);
            m_session->begin({m_folder + "/Unitati.dbf", m_folder + "/Salariati.dbf",
                              m_folder + "/CIM.dbf", m_folder + "/Acte.dbf"});
            for (const char *name : {"Unitati.dbf", "Salariati.dbf", "CIM.dbf", "Acte.dbf"})
                m_session->execute(
                    (QStringLiteral("DELETE FROM ") + table(name) + " WHERE IDUNIT = " + id)
                        .toUtf8());
            m_session->commit();
        });
        for (int i = 0; i < 2; ++i) {
            const double theirs = m_ctx.median([&] {
                const QString id = QString::number(++unit);
                peers[i]->exec(QStringLiteral("BEGIN; DELETE FROM unitati WHERE IDUNIT = %1; "
                                              "DELETE FROM salariati WHERE IDUNIT = %1; "
                                              "DELETE FROM cim WHERE IDUNIT = %1; "
                                              "DELETE FROM acte WHERE IDUNIT = %1; COMMIT;")
                                   .arg(id));
            });
            m_ctx.compare(QStringLiteral("delete-unit") + QLatin1String(suffixes[i]), oursDelete,
                          theirs);
        }
    }

    bench::Context &m_ctx;
    QString m_folder;
    // Kept for the cases that open a fresh connection or copy the file.
    QString m_sqlitePath;
    // Counts as generated; inserts and deletes made by the cases do not change them.
    officedata::Counts m_counts{};
    std::unique_ptr<Sqlite> m_sqlite;
    // Replaced by coldOpen(), so a Query made on the old session must not outlive that call.
    std::unique_ptr<engine::Session> m_session;
    // Shared by the cases, so one does not begin again with the tails of the one before.
    int m_variant = 0;
};

} // namespace

VEMORA_BENCH(engine, 10)
{
    // The temporary ends with this statement, which closes the session and the SQLite connection
    // before the case returns.
    EngineBench(ctx).run();
}
