// Templates written by xlwt and by LibreOffice, filled with the rows of a real table, and read
// back by xlrd and LibreOffice.
#include "ExpectCells.h"
#include "WorkbookPeers.h"

#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "reports/TemplateMarkers.h"
#include "xls/Workbook.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kUnit = QStringLiteral("ALFA SRL");

struct Act
{
    const char *nra; // "" for a null number
    const char *date;
    const char *kind;
    const char *name;
};

// Entered as 12, 7, 8 so that the ordered query, which gives 7, 8, 12, differs from the order in
// the table.
const std::vector<Act> kThreeActs = {
    {"12", "14.03.2024", "DECIZIE", "IONESCU MARIA"},
    {"7", "05.03.2024", "CERERE", "POPESCU ION"},
    {"8", "31.12.2024", "ACT ADITIONAL", "POPESCU ION"},
};

// The templates are made once and shared by the tests; the folder, table and query are new for
// each test.
class TemplateMarkers : public ::testing::Test
{
protected:
    // Runs once for all tests, because it starts outside programs. Sharing is possible since no
    // test writes to a template: changes are made in memory and saved to the folder of the test.
    static void SetUpTestSuite()
    {
        s_templates = new QTemporaryDir;
        peers::xlsPeer({QStringLiteral("templates"), s_templates->path()});
        // The converted workbook goes into the same folder as the xlwt ones, so templatePath finds
        // both kinds by name.
        peers::libreOffice(QStringLiteral(VEMORA_REPORTS_TESTS_DIR "/calc_template.fods"),
                           QStringLiteral("xls:MS Excel 97"), QStringLiteral("xls"),
                           s_templates->path());
    }
    static void TearDownTestSuite()
    {
        delete s_templates;
        s_templates = nullptr;
    }

    void SetUp() override
    {
        exec(QStringLiteral("CREATE TABLE \"%1\" (NRA DECIMAL(10,0), DATAA DATE, "
                            "TIPACT CHAR(20), NUME CHAR(40))"));
    }

    QString table() const { return m_dir.path() + QStringLiteral("/R.dbf"); }

    // %1 in statement stands for the table.
    void exec(const QString &statement) { run(statement.arg(table())); }
    // Takes a finished statement. Texts that already hold values come here directly, because exec
    // would look for places to fill in them once more.
    void run(const QString &statement)
    {
        engine::Query q(m_session);
        q.setSql({statement});
        q.execSql();
    }

    void insert(const std::vector<Act> &acts)
    {
        // The five values go into a single arg call, which fills all places at once; a value that
        // itself contained something like %3 would be left alone.
        for (const Act &act : acts)
            run(QStringLiteral("INSERT INTO \"%1\" (NRA, DATAA, TIPACT, NUME) VALUES "
                               "(\"%2\", \"%3\", \"%4\", \"%5\")")
                    .arg(table(), QLatin1String(act.nra), QLatin1String(act.date),
                         QLatin1String(act.kind), QLatin1String(act.name)));
    }

    // Leaves the query on the lowest number. The tests call it after inserting, and a test that
    // skips it works with a closed query.
    void openQuery()
    {
        m_query.setSql({QStringLiteral("SELECT NRA, DATAA, TIPACT, NUME FROM \"%1\"").arg(table()),
                        QStringLiteral("ORDER BY NRA")});
        m_query.open();
    }

    static QString templatePath(const QString &name)
    {
        return s_templates->path() + u'/' + name + QStringLiteral(".xls");
    }

    // The template filled with the unit's name and the table's rows, saved and read by xlrd.
    QString fill(const QString &name, const QString &unit = kUnit)
    {
        // The rows are taken from m_query as it stands, open or not and at whatever record. The
        // result is the path of the saved file, which the callers then read with the program they
        // want.
        xls::Workbook book = xls::Workbook::load(templatePath(name));
        reports::ReplaceText(book, QStringLiteral("[NUMEU]"), unit);
        reports::FillFromQuery(book, m_query);
        const QString out = m_dir.path() + u'/' + name + QStringLiteral("-filled.xls");
        book.save(out);
        return out;
    }

    QTemporaryDir m_dir;
    engine::Session m_session;
    // Declared after the session and the folder it works on, so it is built after them and
    // destroyed before them.
    engine::Query m_query{m_session};
    static QTemporaryDir *s_templates;
};

QTemporaryDir *TemplateMarkers::s_templates = nullptr;

struct FillCase
{
    const char *name;
    const char *templateName;
    std::vector<Act> acts;
    const char *unit;
    const char *cells; // JSON: cell name -> [kind, value] or null
};

// In basic the data row is row 4 and the closing text is in row 6. With n records that text ends
// in row 6 + n - 1: row 5 for none, row 8 for three. The null number sorts before 0, which is why
// B comes above A although both show 0. In running_number the data row is row 2, and the marker of
// a field the query lacks stays as text.
const FillCase kFillCases[] = {
    {"no records: the data row goes, the rows below move up",
     "basic",
     {},
     "ALFA SRL",
     R"({"A1": ["text", "Societatea comerciala: ALFA SRL"], "A3": ["text", "Numar"],
         "A4": null, "E4": null, "A5": ["text", "Intocmit"], "A6": null})"},
    {"three records in number order; the row below ends two rows lower", "basic", kThreeActs,
     "ALFA SRL",
     R"({"A4": ["number", 7], "B4": ["date", "05.03.2024"], "C4": ["text", "CERERE"],
         "D4": ["text", "POPESCU ION"], "E4": null,
         "A5": ["number", 8], "B5": ["date", "31.12.2024"], "C5": ["text", "ACT ADITIONAL"],
         "A6": ["number", 12], "B6": ["date", "14.03.2024"], "D6": ["text", "IONESCU MARIA"],
         "A7": null, "A8": ["text", "Intocmit"]})"},
    {"a lower-case marker with blanks around it", "lower_marker", kThreeActs, "ALFA SRL",
     R"({"A4": ["number", 7], "E4": null, "A6": ["number", 12], "E6": null,
         "A8": ["text", "Intocmit"]})"},
    {"two marker rows: both emptied, the lower one is the data row", "two_markers", kThreeActs,
     "ALFA SRL",
     R"({"E2": null, "A2": null, "A4": ["number", 7], "E4": null, "A6": ["number", 12],
         "A8": ["text", "Intocmit"]})"},
    {"a number 0 and a null number are both the number 0",
     "basic",
     {{"0", "01.02.2024", "CERERE", "A"}, {"", "02.02.2024", "CERERE", "B"}},
     "ALFA SRL",
     R"({"A4": ["number", 0], "A5": ["number", 0], "D4": ["text", "B"], "D5": ["text", "A"]})"},
    {"a value holding its marker in another case is put in once", "basic", kThreeActs,
     "FIRMA [numeu] SRL", R"({"A1": ["text", "Societatea comerciala: FIRMA [numeu] SRL"]})"},
    {"running number, a spaced field marker and a field the query lacks", "running_number",
     kThreeActs, "ALFA SRL",
     R"({"A2": ["number", 1], "B2": ["number", 7], "C2": ["text", "#LIPSA"],
         "A3": ["number", 2], "B3": ["number", 8], "C3": ["text", "#LIPSA"],
         "A4": ["number", 3], "B4": ["number", 12], "C4": ["text", "#LIPSA"],
         "A5": ["text", "Sfarsit"], "D2": null})"},
    {"a template LibreOffice wrote", "calc_template", kThreeActs, "ALFA SRL",
     R"({"A1": ["text", "Unitatea ALFA SRL - registru"], "A3": ["number", 7],
         "B3": ["date", "05.03.2024"], "A5": ["number", 12], "E3": null,
         "A6": ["text", "Total"], "A7": ["text", "Semnatura"], "D7": ["number", 21]})"},
};

TEST_F(TemplateMarkers, FillsTheDataRowOncePerRecord)
{
    for (const FillCase &c : kFillCases) {
        SCOPED_TRACE(c.name);
        // All cases share one table, so it is emptied before the rows of the next case go in.
        exec(QStringLiteral("DELETE FROM \"%1\""));
        insert(c.acts);
        openQuery();
        expectCells(
            peers::dump(fill(QString::fromLatin1(c.templateName), QString::fromLatin1(c.unit))),
            c.cells);
        // Closed so that the next case changes the table without an open query on it and then
        // opens afresh.
        m_query.close();
    }
}

// Three records fill rows 4 to 6, and each copy must carry the date format of the template row.
// Row 7 is the blank row that was row 5, so it must have none, and the bold heading in row 3 must
// not pass its font on.
TEST_F(TemplateMarkers, CopiesKeepTheDateFormatAndFontsOfTheDataRow)
{
    insert(kThreeActs);
    openQuery();
    const QJsonObject book = peers::dump(fill(QStringLiteral("basic")));
    const QJsonObject formats = book.value(QStringLiteral("formats")).toObject();
    for (const char *cell : {"B4", "B5", "B6"})
        EXPECT_EQ(formats.value(QLatin1String(cell)).toString(), QStringLiteral("dd.mm.yyyy"))
            << cell;
    EXPECT_TRUE(formats.value(QStringLiteral("B7")).isUndefined());
    const QJsonObject bold = book.value(QStringLiteral("bold")).toObject();
    EXPECT_EQ(bold.value(QStringLiteral("A3")).toString(), QStringLiteral("bold 10"));
    EXPECT_TRUE(bold.value(QStringLiteral("A4")).isUndefined());
}

// Three records add two rows, so what stood in row 6 must arrive in row 8, with its merged range
// and its height of 30 points.
TEST_F(TemplateMarkers, MergedRangeAndRowHeightBelowTheDataRowMoveWithIt)
{
    insert(kThreeActs);
    openQuery();
    const QJsonObject book = peers::dump(fill(QStringLiteral("merged_below")));
    EXPECT_EQ(book.value(QStringLiteral("merged")).toArray(), QJsonArray{QStringLiteral("A8:D8")});
    EXPECT_EQ(book.value(QStringLiteral("heights")).toObject().value(QStringLiteral("8")),
              QJsonValue(30.0));
    expectCells(book, R"({"A8": ["text", "Intocmit de serviciul personal"]})");
}

// Saved formulas hold cell positions, so each reference to a cell below the data row has to grow
// by the two added rows. LibreOffice opens the file and gives the formulas as text.
TEST_F(TemplateMarkers, FormulasBelowTheDataRowStillPointAtTheirCells)
{
    insert(kThreeActs);
    openQuery();
    for (const char *name : {"formulas_below", "calc_template"}) {
        SCOPED_TRACE(name);
        // The list counts from 0, so rows[7] is row 8 of the sheet, the former row 6.
        const QList<QStringList> rows =
            peers::libreOfficeCells(fill(QString::fromLatin1(name)), m_dir.path());
        if (QLatin1String(name) == QLatin1String("formulas_below")) {
            // Written by xlwt: row 6 held SUM(A3:A5) and D7*2 over 21 in D7.
            ASSERT_GE(rows.size(), 9);
            // The range began above the data row in row 4 and ended below it, so its start stays
            // and its end moves from 5 to 7; the sum then covers all copies.
            EXPECT_EQ(rows[7].value(0), QStringLiteral("=SUM(A3:A7)"));
            EXPECT_EQ(rows[7].value(2), QStringLiteral("=D9*2"));
            EXPECT_EQ(rows[8].value(3), QStringLiteral("21"));
        } else {
            // Written by LibreOffice: row 4 held D5*2 and SUM(A2:A3) over the data row.
            ASSERT_GE(rows.size(), 7);
            EXPECT_EQ(rows[5].value(2), QStringLiteral("=D7*2"));
            // This range ended on the data row itself, row 3. It must stretch to the last copy,
            // row 5, and not stay on the first one.
            EXPECT_EQ(rows[5].value(4), QStringLiteral("=SUM(A2:A5)"));
            EXPECT_EQ(rows[2].mid(0, 4), (QStringList{"7", "05.03.2024", "CERERE", "POPESCU ION"}));
        }
    }
}

// Filling begins where the query stands and not at its first record: from NRA 8 on there are two
// rows, and the running number still starts at 1.
TEST_F(TemplateMarkers, TheWalkStartsAtTheCurrentRecordAndPutsItBack)
{
    insert(kThreeActs);
    openQuery();
    m_query.next(); // on NRA 8
    const QJsonObject book = peers::dump(fill(QStringLiteral("running_number")));
    expectCells(book, R"({"A2": ["number", 1], "B2": ["number", 8], "B3": ["number", 12],
                          "A4": ["text", "Sfarsit"]})");
    // Records count from 0 here, so 1 is the second one, NRA 8, where the query stood before. The
    // fill must also switch the controls back on after its walk.
    EXPECT_EQ(m_query.recNo(), 1);
    EXPECT_FALSE(m_query.controlsDisabled());
}

// Rows that cannot be placed are a failure to report, never a report without them: here the
// data row is the sheet's last and its marker stands in the last column.
TEST_F(TemplateMarkers, ADataRowWithNoRoomBelowItFails)
{
    insert(kThreeActs);
    openQuery();
    xls::Workbook book = xls::Workbook::load(templatePath(QStringLiteral("last_row")));
    try {
        reports::FillFromQuery(book, m_query);
        FAIL() << "no error";
    } catch (const xls::WorkbookError &e) {
        EXPECT_EQ(e.text(), "Registrul ar depasi 65536 de randuri");
    }
    EXPECT_EQ(m_query.recNo(), 0);
    EXPECT_FALSE(m_query.controlsDisabled());
}

TEST_F(TemplateMarkers, NothingIsFilledWithoutADataRowOrAnOpenQuery)
{
    insert(kThreeActs);
    // The query has not been opened in this test, so the fill must leave even the marker of the
    // data row in place.
    xls::Workbook closedQuery = xls::Workbook::load(templatePath(QStringLiteral("basic")));
    reports::FillFromQuery(closedQuery, m_query);
    EXPECT_EQ(closedQuery.cell(4, 5).text, QStringLiteral("#DBF"));

    openQuery();
    xls::Workbook noMarker = xls::Workbook::load(templatePath(QStringLiteral("basic")));
    // Row 4, column 5 is E4. Without the leading # the text is no marker, so no data row is found:
    // the field markers stay and the row below does not move.
    noMarker.setText(4, 5, QStringLiteral("DBF"));
    reports::FillFromQuery(noMarker, m_query);
    EXPECT_EQ(noMarker.cell(4, 1).text, QStringLiteral("#NRA"));
    EXPECT_EQ(noMarker.cell(6, 1).text, QStringLiteral("Intocmit"));
}

struct ReplaceCase
{
    const char *cell;
    const char *marker;
    const char *value;
    const char *expected;
};

TEST_F(TemplateMarkers, ReplaceTextEveryOccurrenceInAnyCase)
{
    // In the first case the blanks around the cell text go, while in the third the blank before
    // the marker stays, though the marker's removal leaves it last. In the second the value
    // contains the marker twice and is put in just once, so what was inserted is not searched
    // again. In the last the value is the marker in another case, and the cell keeps its own
    // spelling.
    const ReplaceCase cases[] = {
        {" [numeu] / [NumeU] ", "[NUMEU]", "ALFA", "ALFA / ALFA"},
        {"[NUMEU]", "[NUMEU]", "x[numeu]x[NUMEU]", "x[numeu]x[NUMEU]"},
        {"Data: [D]", "[d]", "", "Data: "},
        {"unchanged [NUMEU]", "[NUMEU]", "[numeu]", "unchanged [NUMEU]"},
    };
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(c.cell);
        // Loaded anew for each case, so that a cell changed by one case is not seen by the next.
        xls::Workbook book = xls::Workbook::load(templatePath(QStringLiteral("basic")));
        book.setText(2, 2, QString::fromLatin1(c.cell));
        reports::ReplaceText(book, QString::fromLatin1(c.marker), QString::fromLatin1(c.value));
        EXPECT_EQ(book.cell(2, 2).text, QString::fromLatin1(c.expected));
    }
}

} // namespace
