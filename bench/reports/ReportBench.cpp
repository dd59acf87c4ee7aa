// The correspondence register of one unit with many acts, against python3-xlwt writing the
// same rows to a workbook in the same run, and the same register with four times the acts.
#include "framework/Bench.h"

#include "core/DataModule.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "reports/CorrespondenceReport.h"
#include "reports/CorrespondenceTemplate.h"
#include "reports/TemplateMarkers.h"
#include "xls/Workbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

namespace correspondence = reports::correspondence;

// Used both to create the unit and to select it in the report, so the two must stay equal. It is
// placed between double quotes in the statement and must hold none.
const QString kUnit = QStringLiteral("UNITATEA MARE SRL");
constexpr int kEmployees = 100;
const char *const kKinds[] = {"CERERE", "ACT ADITIONAL", "DECIZIE", "ADEVERINTA"};

void exec(DataModule &data, const QString &statement)
{
    engine::Query query(data.session());
    query.setSql({statement});
    query.execSql();
}

// One unit, its employees and `acts` acts over 2024 and 2025, plus a unit of a few acts the
// statement must skip; made once per count in the cache folder.
QString prepare(const QString &cache, int acts)
{
    // The folder name carries a version and the act count. A change to the generated data needs a
    // new name, or folders already in the cache go on being used.
    const QString folder = cache + QStringLiteral("/reports-v1-") + QString::number(acts);
    // The template is written last, so its presence marks a finished folder; one left half built
    // is removed and made again.
    if (QFileInfo::exists(folder + QStringLiteral("/Corespondenta.xls")))
        return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    engine::Session session;
    DataModule data(session);
    data.DataFolder = data.LocalDataFolder = data.ProgramFolder = folder;
    data.CreateTables();
    exec(data, QStringLiteral("INSERT INTO ") + data.quotedTable(QStringLiteral("Unitati.dbf")) +
                   QStringLiteral(" (IDUNIT, NUMEU) VALUES (1, \"") + kUnit +
                   QStringLiteral("\")"));
    exec(data, QStringLiteral("INSERT INTO ") + data.quotedTable(QStringLiteral("Unitati.dbf")) +
                   QStringLiteral(" (IDUNIT, NUMEU) VALUES (2, \"ALTA SRL\")"));
    // Each tenth employee belongs to unit 2, which leaves 90 of the 100 to the unit reported on.
    for (int id = 1; id <= kEmployees; ++id)
        exec(data, QStringLiteral("INSERT INTO ") +
                       data.quotedTable(QStringLiteral("Salariati.dbf")) +
                       QStringLiteral(" (IDUNIT, IDSAL, NUME) VALUES (%1, %2, \"POPESCU ION %3\")")
                           .arg(id % 10 == 0 ? 2 : 1)
                           .arg(id)
                           .arg(id));

    const QString acte = session.tables().resolve(data.tablePath(QStringLiteral("Acte.dbf")));
    // The acts are appended as encoded records rather than by INSERT statements, which spares
    // parsing a statement for each of tens of thousands of rows.
    engine::TableWriter writer(session.tables(), acte);
    const QList<engine::FieldDef> fields = writer.current()->fields();
    const QDate first(2024, 1, 1);
    for (int i = 0; i < acts; ++i) {
        const int employee = 1 + i % kEmployees;
        std::vector<engine::Value> row(size_t(fields.size()));
        // Finds the column by name, so the order of the table's fields does not matter; a name the
        // table lacks is passed over silently.
        const auto set = [&](const char *name, engine::Value value) {
            for (qsizetype f = 0; f < fields.size(); ++f)
                if (fields[f].name == name)
                    row[size_t(f)] = std::move(value);
        };
        set("IDUNIT", engine::Value::number(employee % 10 == 0 ? 2 : 1));
        set("IDSAL", engine::Value::number(employee));
        set("IDACT", engine::Value::number(i + 1));
        set("IDCIM", engine::Value::number(employee));
        set("NRA", engine::Value::number(1 + i / 2));
        set("DATAA", engine::Value::date(first.addDays(i % 731)));
        set("TIPACT", engine::Value::text(kKinds[i % 4]));
        writer.append(engine::encodeRecord(fields, row));
    }
    correspondence::writeTemplateIfMissing(folder);
    return folder;
}

class Register
{
public:
    explicit Register(const QString &folder)
    {
        m_data.DataFolder = m_data.LocalDataFolder = m_data.ProgramFolder = folder;
    }

    // What the program does from the chosen period to the saved report.
    void write(const QString &out)
    {
        engine::Query query(m_session);
        correspondence::openQuery(query, m_data, kUnit, QDate(2024, 1, 1), QDate(2025, 12, 31));
        xls::Workbook book = xls::Workbook::load(
            m_data.tablePath(QString::fromLatin1(correspondence::kTemplateName)));
        reports::ReplaceText(book, QString::fromLatin1(correspondence::kUnitMarker), kUnit);
        reports::FillFromQuery(book, query);
        book.save(out);
        // rows() is 0 until the first write has reached this line.
        m_rows = query.recordCount();
    }
    int rows() const { return m_rows; }

private:
    // Must stay declared before m_data, which is constructed from it.
    engine::Session m_session;
    DataModule m_data{m_session};
    int m_rows = 0;
};

// The time is the number the script prints on standard output; nothing is measured around the
// process here.
double xlwtMs(int rows, const QString &out, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < std::max(1, repeats); ++i) {
        QProcess python;
        python.start(QStringLiteral(VEMORA_PYTHON),
                     {QStringLiteral(VEMORA_XLWT_ROWS), QString::number(rows), out});
        // -1 waits without a time limit. A process that could not start also ends up here, since
        // the wait then returns false.
        if (!python.waitForFinished(-1) || python.exitCode() != 0)
            throw std::runtime_error("xlwt_rows.py failed: " +
                                     python.readAllStandardError().toStdString());
        times.push_back(python.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the slower of the middle two, unlike medianOf, which averages
    // them.
    return times[times.size() / 2];
}

// Takes its own copy to sort, so the caller's order is kept. times must not be empty: the even
// branch would index before the start.
double medianOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

double elapsedMs(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

VEMORA_BENCH(reports, 70)
{
    const QString cache = ctx.cacheFolder();
    const QString out = cache + QStringLiteral("/report-bench.xls");
    Register small(prepare(cache, 11111)); // 10,000 of them are the large unit's
    Register large(prepare(cache, 44444));
    // The two sizes alternate, so a machine that gets busier meanwhile weighs on both alike.
    small.write(out);
    large.write(out);
    // The two writes above are not timed; they let both registers start warm and set the row
    // counts used below.
    std::vector<double> smallMs, largeMs;
    // At least three runs, so that one slow run cannot decide the median.
    for (int i = 0; i < std::max(3, ctx.repeats()); ++i) {
        smallMs.push_back(elapsedMs([&] { small.write(out); }));
        largeMs.push_back(elapsedMs([&] { large.write(out); }));
    }
    // This median serves both comparisons. If it is 200 ms, the large register is held against 900
    // ms: linear growth takes about 800 and gives 0.89, quadratic growth about 3200 and gives 3.6.
    const double ours = medianOf(smallMs);
    // The script gets the row count the query returned, so both sides write the same number of
    // rows.
    const double peer = xlwtMs(small.rows(), cache + QStringLiteral("/report-bench-xlwt.xls"),
                               std::min(ctx.repeats(), 3));
    ctx.compare(QStringLiteral("report-correspondence"), ours, peer);
    // Four times the rows against four and a half times the time of the small register: a
    // ratio at or below 1 shows no quadratic row insertion.
    ctx.compare(QStringLiteral("report-correspondence-40k"), medianOf(largeMs), 4.5 * ours);
    ctx.line(
        QStringLiteral("report-correspondence rows %1 and %2").arg(small.rows()).arg(large.rows()));
}
