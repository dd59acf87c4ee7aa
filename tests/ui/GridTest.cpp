#include "UiTestMain.h"

#include "engine/dbf/EngineError.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "ui/BandedHeaderView.h"
#include "ui/DataGrid.h"
#include "ui/FormHelpers.h"
#include "ui/TErori.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The entries give field, header title, band above the title, and for some columns width and
// alignment. The first two share a band, which the header tests rely on; 496 and 77 are checked as
// the actual widths of columns 2 and 3.
const QList<GridColumn> LogColumns{
    {"DATAL", "Data", "Data si ora", 0, Qt::AlignCenter},
    {"ORA", "Ora", "Data si ora", 0, Qt::AlignCenter},
    {"ACTIUNE", "Actiunea", "", 496},
    {"UTILIZATOR", "Operator", "", 77},
};

// The contrast of two colours as the accessibility guidelines reckon it: 1 (none) to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

} // namespace

class GridTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fillComboDistinct_data();
    void fillComboDistinct();
    void fillComboDistinctErrorKeepsTheList();
    void gridShowsTheQuery();
    void gridFollowsFilterAndFreeze();
    void selectingARowMovesTheQuery();
    void errorOfAMoveHandlerIsReported();
    void bandsTakeTwoHeaderRows();
    void rowsReadUnderLightAndDarkThemes();

private:
    // Runs a statement that returns no rows on a query of its own, so the position, filter and SQL
    // of m_query stay as the test left them.
    void exec(const QString &statement);
    QString path(const QString &file) const { return m_dir->path() + u'/' + file; }
    // Table names are full paths with slashes and dots, so they must stand in double quotes inside
    // a statement.
    QString quoted(const QString &file) const { return u'"' + path(file) + u'"'; }
    void openLog();

    // The order of declaration matters: members are destroyed in reverse, so the query goes before
    // the session it was built on, and both before the folder with their files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<engine::Query> m_query;
};

void GridTest::exec(const QString &statement)
{
    engine::Query q(*m_session);
    q.setSql({statement});
    q.execSql();
}

// Runs before every test function and every data row, so a test may insert rows without disturbing
// the next. If the folder cannot be created, the failed check makes Qt Test skip the test itself.
void GridTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_session = std::make_unique<engine::Session>();
    m_query = std::make_unique<engine::Query>(*m_session);

    exec(QStringLiteral("CREATE TABLE \"%1\" (IDACT DECIMAL(10,0), TIPACT CHAR(16), "
                        "OBS2 CHAR(60), OBS3 CHAR(10))")
             .arg(path("Acte.dbf")));
    // Each row stands for a case of the combo filler: 1 and 3 repeat a text, 2 holds only spaces,
    // 4 has another TIPACT, 6 starts with spaces and 7 has its type in small letters. OBS3 is
    // blank throughout.
    const char *acts[] = {
        R"(1, "DECIZIE", "Incetare art. 55", "")",
        R"(2, "DECIZIE", "   ", "  ")",
        R"(3, "DECIZIE", "Incetare art. 55", "")",
        R"(4, "CERERE", "Cerere concediu", "")",
        R"(5, "DECIZIE", "Alfa", "")",
        R"(6, "DECIZIE", "  Beta", "")",
        R"(7, "decizie", "Mica", "")",
    };
    for (const char *a : acts)
        exec(QStringLiteral("INSERT INTO \"%1\" (IDACT, TIPACT, OBS2, OBS3) VALUES (%2)")
                 .arg(path("Acte.dbf"), QLatin1String(a)));

    exec(QStringLiteral("CREATE TABLE \"%1\" (IDLOG DECIMAL(10,0), DATAL DATE, ORA CHAR(12), "
                        "ACTIUNE CHAR(120), UTILIZATOR CHAR(16))")
             .arg(path("Log.dbf")));
    // The rows go in as 3, 1, 2 on purpose: a grid that showed them in table order instead of the
    // query's order would fail.
    const char *log[] = {
        R"(3, "06.03.2024", "09:15:00", "Adaugare salariat Ion", "ana")",
        R"(1, "05.03.2024", "08:00:00", "Pornire program", "ana")",
        R"(2, "05.03.2024", "08:30:00", "Inchidere Program.", "dan")",
    };
    for (const char *l : log)
        exec(QStringLiteral(
                 "INSERT INTO \"%1\" (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR) VALUES (%2)")
                 .arg(path("Log.dbf"), QLatin1String(l)));
}

// Releases in the order of dependence: the responder, which may refer to a finished test's
// variables, then the query, its session, and last the folder, whose removal deletes the tables.
void GridTest::cleanup()
{
    TErori::clearResponder();
    m_query.reset();
    m_session.reset();
    m_dir.reset();
}

// Sorting by IDLOG puts entry 1 in row 0, entry 2 in row 1 and entry 3 in row 2. The tests count
// on these places.
void GridTest::openLog()
{
    m_query->setSql({QStringLiteral("SELECT * FROM \"%1\"").arg(path("Log.dbf")),
                     QStringLiteral("ORDER BY IDLOG")});
    m_query->open();
}

void GridTest::fillComboDistinct_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("current");

    // The condition picks acts 1, 2, 3, 5 and 6. Their OBS2 gives "Incetare art. 55" twice, a
    // blank, "Alfa" and "  Beta"; the repeat and the blank drop out, and the leading spaces are
    // kept and sort first. Act 7 stays out because "decizie" differs in case.
    QTest::newRow("decisions, appended to what was there")
        << QStringList{"existent"} << "TIPACT=\"DECIZIE\""
        << "OBS2" << QStringList{"existent", "  Beta", "Alfa", "Incetare art. 55"} << 0;
    QTest::newRow("no condition") << QStringList{} << ""
                                  << "OBS2"
                                  << QStringList{"  Beta", "Alfa", "Cerere concediu",
                                                 "Incetare art. 55", "Mica"}
                                  << 0;
    // A condition of spaces has to be treated as empty, or the statement would end in a WHERE with
    // nothing after it. The result also shows that values differing only in case count as
    // distinct.
    QTest::newRow("blank condition means none")
        << QStringList{} << "   "
        << "TIPACT" << QStringList{"CERERE", "DECIZIE", "decizie"} << 0;
    QTest::newRow("all blank appends nothing") << QStringList{} << ""
                                               << "OBS3" << QStringList{} << -1;
    // Nothing is appended, yet the selection still moves: the combo starts at index 1 and must end
    // at 0. The row before has no items at all, so there it is -1.
    QTest::newRow("all blank keeps the list") << QStringList{"a", "b"} << ""
                                              << "OBS3" << QStringList{"a", "b"} << 0;
}

void GridTest::fillComboDistinct()
{
    QFETCH(QStringList, before);
    QFETCH(QString, condition);
    QFETCH(QString, column);
    QFETCH(QStringList, after);
    QFETCH(int, current);

    QComboBox combo;
    combo.addItems(before);
    if (!before.isEmpty())
        combo.setCurrentIndex(before.size() - 1);
    // Whatever the shared query held before must not leak into the list.
    m_query->setSql({QStringLiteral("SELECT * FROM \"%1\"").arg(path("Acte.dbf"))});
    // A filter left on would let only act 4 through, and the list would come out as "Cerere
    // concediu" or empty. The query is also open at this point, so the helper has to cope with an
    // active one.
    m_query->setFilter(QStringLiteral("IDACT=4"));
    m_query->setFiltered(true);
    m_query->open();

    FillComboDistinct(&combo, *m_query, quoted("Acte.dbf"), condition, column);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    QCOMPARE(items, after);
    QCOMPARE(combo.currentIndex(), current);
    // The helper leaves the shared query closed and unfiltered; a caller that still needs its old
    // result has to open it again.
    QVERIFY(!m_query->filtered());
    QVERIFY(!m_query->isActive());
}

// Two failures are tried: a table that does not exist, then an existing table without the column
// NUMEU. Both must reach the caller as EngineError, and the two old items must still be there.
void GridTest::fillComboDistinctErrorKeepsTheList()
{
    QComboBox combo;
    combo.addItems({"ALBA", "ARAD"});
    QVERIFY_THROWS_EXCEPTION(engine::EngineError,
                             FillComboDistinct(&combo, *m_query, quoted("Lipsa.dbf"), "", "NUMEU"));
    QVERIFY_THROWS_EXCEPTION(engine::EngineError,
                             FillComboDistinct(&combo, *m_query, quoted("Acte.dbf"), "", "NUMEU"));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(1), QStringLiteral("ARAD"));
}

void GridTest::gridShowsTheQuery()
{
    openLog();
    // The query is moved before the grid gets it, so the check on row 2 below shows that the grid
    // takes over an existing position and not just later moves.
    m_query->last();
    DataGrid grid;
    grid.setQuery(m_query.get(), LogColumns);
    QueryTableModel *model = grid.queryModel();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 4);
    const QStringList first{
        model->index(0, 0).data().toString(), model->index(0, 1).data().toString(),
        model->index(0, 2).data().toString(), model->index(0, 3).data().toString()};
    QCOMPARE(first, (QStringList{"05.03.2024", "08:00:00", "Pornire program", "ana"}));
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("Adaugare salariat Ion"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ora"));
    QCOMPARE(model->headerData(1, Qt::Horizontal, QueryTableModel::BandRole).toString(),
             QStringLiteral("Data si ora"));
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QCOMPARE(grid.columnWidth(2), 496);
    QCOMPARE(grid.columnWidth(3), 77);

    // The grid stands where the query stands: the newest entry.
    QCOMPARE(grid.currentIndex().row(), 2);
    QVERIFY(grid.selectionModel()->isRowSelected(2, {}));
    // Only the query is told to move here; the grid's current row has to follow by itself.
    m_query->first();
    QCOMPARE(grid.currentIndex().row(), 0);

    // A column the result lacks shows empty cells.
    grid.setQuery(m_query.get(), {{"LIPSA", "Lipsa", ""}, {"ORA", "Ora", ""}});
    QCOMPARE(model->index(0, 0).data().toString(), QString());
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("08:00:00"));

    // Closing empties the grid and clears its current cell. Reopening the same query fills it
    // again without another setQuery, with the first row current.
    m_query->close();
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!grid.currentIndex().isValid());
    openLog();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(grid.currentIndex().row(), 0);
}

void GridTest::gridFollowsFilterAndFreeze()
{
    openLog();
    DataGrid grid;
    grid.setQuery(m_query.get(), LogColumns);
    QueryTableModel *model = grid.queryModel();

    // Entries 1 and 3 belong to "ana", so two rows remain and row 1 now shows entry 3. Setting
    // another filter text while filtering is on takes effect at once, as the next step shows with
    // no match.
    m_query->setFilter(QStringLiteral("UTILIZATOR=\"ana\""));
    m_query->setFiltered(true);
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("Adaugare salariat Ion"));
    m_query->setFilter(QStringLiteral("UTILIZATOR=\"nimeni\""));
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!grid.currentIndex().isValid());

    // Frozen: the grid keeps its rows while the query is closed and reopened, and shows the
    // new result once it thaws.
    m_query->setFiltered(false);
    QCOMPARE(model->rowCount(), 3);
    m_query->disableControls();
    m_query->close();
    exec(QStringLiteral("INSERT INTO \"%1\" (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR) VALUES "
                        "(4, \"07.03.2024\", \"10:00:00\", \"Stergere act\", \"dan\")")
             .arg(path("Log.dbf")));
    m_query->open();
    // The query already holds four entries here, but the frozen grid still shows three. The move
    // to the last entry is also made while frozen, and the grid lands on row 3 after the thaw.
    QCOMPARE(model->rowCount(), 3);
    m_query->last();
    m_query->enableControls();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(3, 2).data().toString(), QStringLiteral("Stergere act"));
    QCOMPARE(grid.currentIndex().row(), 3);
}

void GridTest::selectingARowMovesTheQuery()
{
    openLog();
    QList<int> scrolled;
    // Set after the query is open, so the list holds only moves made through the grid. recNo()
    // counts from 0 here, which makes it equal to the grid row.
    m_query->setAfterScroll([&] { scrolled << m_query->recNo(); });
    DataGrid grid;
    grid.setQuery(m_query.get(), LogColumns);
    grid.resize(800, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    const QRect cell = grid.visualRect(grid.queryModel()->index(1, 2));
    // Mouse positions are relative to the viewport, as is visualRect, and the grid must be on
    // screen for the cell to have its place. The click falls in row 1, so the query moves from 0
    // to 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_query->recNo(), 1);
    QCOMPARE(m_query->asString("ACTIUNE"), QStringLiteral("Inchidere Program."));
    QCOMPARE(scrolled, QList<int>{1});

    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QCOMPARE(m_query->recNo(), 2);
    // Clicking the row it already stands on moves nothing.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.queryModel()->index(2, 0)).center());
    QCOMPARE(scrolled, (QList<int>{1, 2}));
}

// The handler throws while the grid's model moves the query. The error must end in one message and
// not escape moveQueryTo, and the move itself stands: the query is on row 2 afterwards.
void GridTest::errorOfAMoveHandlerIsReported()
{
    openLog();
    QList<MessageCall> calls;
    TErori::setResponder([&](const MessageCall &call) {
        calls << call;
        return TErori::Result::OK;
    });
    m_query->setAfterScroll([] { throw engine::EngineError("Unknown column IDSAL"); });
    DataGrid grid;
    grid.setQuery(m_query.get(), LogColumns);
    grid.queryModel()->moveQueryTo(2);
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls[0].text.endsWith(QStringLiteral("\r\n\r\nUnknown column IDSAL")),
             qPrintable(calls[0].text));
    QCOMPARE(calls[0].kind, TErori::Kind::Error);
    QCOMPARE(calls[0].buttons, TErori::Buttons(TErori::Button::OK));
    QCOMPARE(m_query->recNo(), 2);
}

void GridTest::bandsTakeTwoHeaderRows()
{
    openLog();
    DataGrid banded;
    banded.setQuery(m_query.get(), LogColumns);
    DataGrid plain;
    plain.setQuery(m_query.get(), {{"ACTIUNE", "Actiunea", ""}, {"ORA", "Ora", ""}});
    QVERIFY(banded.bandedHeader()->hasBands());
    QVERIFY(!plain.bandedHeader()->hasBands());
    QCOMPARE(banded.bandedHeader()->bandOf(0), QStringLiteral("Data si ora"));
    QCOMPARE(banded.bandedHeader()->bandOf(2), QString());
    const int two = banded.bandedHeader()->sizeHint().height();
    const int one = plain.bandedHeader()->sizeHint().height();
    // Two rows need about twice the height of one, with 2 pixels allowed for shared borders: if a
    // plain header is 24 high, the banded one must be at least 46.
    QVERIFY2(two >= 2 * one - 2, qPrintable(QString("%1 vs %2").arg(two).arg(one)));

    // The view gives the header the height of both rows.
    banded.resize(900, 200);
    banded.show();
    QVERIFY(QTest::qWaitForWindowExposed(&banded));
    QCOMPARE(banded.bandedHeader()->height(), two);
}

VEMORA_UI_TEST(GridTest)
// Under a dark theme as under the light one the text stands out of both row colours, which
// still differ.
void GridTest::rowsReadUnderLightAndDarkThemes()
{
    const QPalette light = QApplication::palette();
    for (const QPalette &theme : {darkPalette(), light}) {
        QApplication::setPalette(theme);
        DataGrid grid;
        const QPalette shown = grid.palette();
        QCOMPARE(shown.color(QPalette::Base), theme.color(QPalette::Base));
        QCOMPARE(shown.color(QPalette::Text), theme.color(QPalette::Text));
        for (QPalette::ColorRole row : {QPalette::Base, QPalette::AlternateBase})
            QVERIFY2(contrast(shown.color(QPalette::Text), shown.color(row)) >= 4.5,
                     qPrintable(shown.color(row).name()));
        QVERIFY(shown.color(QPalette::AlternateBase) != shown.color(QPalette::Base));
    }
    QApplication::setPalette(light);
}

#include "GridTest.moc"
