#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "files/Hooks.h"
#include "history/TLogView.h"
#include "ui/BandedHeaderView.h"
#include "ui/DataGrid.h"
#include "ui/FileOpener.h"
#include "ui/TErori.h"
#include "WorkbookPeers.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <memory>

// Qt Test runs each private slot as a test, with init before it and cleanup after it. The helpers
// stand under plain private so that they are not run as tests.
class LogViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newestEntrySelected();
    void emptyLogOpensAndCloses();
    void columnsAndBand();
    void closeButtonCloses();
    void missingLogIsReported();
    void exportedAsShown();
    void exportFailureIsSaidAndLeavesNoReport();

private:
    void insert(int id, const QString &date, const QString &time, const QString &action,
                const QString &user);
    // Runs Execute; while the window is up, inspect runs and then key (or the button)
    // closes it.
    void runShown(const std::function<void()> &inspect, const std::function<void()> &close);
    // Chooses "Export in Excel" on the open window's list; the files opened meanwhile.
    QStringList exportShown();
    QString reportFolder() const { return m_data->WindowsFolder + "/TEMP"; }

    // Each object is built from the one above it, so destruction in reverse order takes the view
    // first and the folder last.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<TLogView> m_view;
};

void LogViewTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Set before the session is built, so that settings looked up through this variable fall
    // inside the temporary folder.
    qputenv("XDG_CONFIG_HOME", (m_root->path() + "/config").toUtf8());
    const QString data = m_root->path() + "/data";
    QVERIFY(QDir().mkpath(data));
    m_session = std::make_unique<engine::Session>();
    m_data = std::make_unique<DataModule>(*m_session);
    m_data->DataFolder = data;
    m_data->LocalDataFolder = data;
    // The folders must be set first: the tables, Log.dbf among them, are created there.
    m_data->CreateTables();
    m_data->WindowsFolder = m_root->path() + "/windows";
    m_view = std::make_unique<TLogView>(*m_data);
}

void LogViewTest::cleanup()
{
    // A failed check returns from a test at once and skips its own restoring, so the real file
    // functions are put back here.
    files::hooks() = files::defaultHooks();
    FileOpener::clearRecorder();
    TErori::clearResponder();
    // Users go before what they use: view, data module, session. The folder stays until the next
    // init replaces it.
    m_view.reset();
    m_data.reset();
    m_session.reset();
}

void LogViewTest::insert(int id, const QString &date, const QString &time, const QString &action,
                         const QString &user)
{
    engine::Query &sx = m_data->Sx();
    // The values are pasted between double quotes, so they must hold none themselves. The four
    // texts go in with one arg call, which fills %2 to %5 in a single pass; a percent sign in an
    // action is not replaced again.
    sx.setSql({"INSERT INTO " + m_data->quotedTable("Log.dbf"),
               "(IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)",
               QStringLiteral("VALUES (%1, \"%2\", \"%3\", \"%4\", \"%5\")")
                   .arg(id)
                   .arg(date, time, action, user)});
    sx.execSql();
}

void LogViewTest::runShown(const std::function<void()> &inspect, const std::function<void()> &close)
{
    bool ran = false;
    // Execute does not return while the window is open, so the checks have to run from its event
    // loop. An interval of 0 fires whenever that loop is idle.
    QTimer poll; // Execute lets pending events run before it shows the window
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!m_view->isVisible())
            return;
        // Stopped before inspect, which may process events itself and would otherwise be entered
        // again.
        poll.stop();
        ran = true;
        // A failed check in inspect returns from that lambda alone; close still runs and lets
        // Execute end.
        inspect();
        close();
    });
    poll.start(0);
    m_view->Execute();
    // Without this, an Execute that returned early would skip inspect and the test would pass with
    // nothing checked.
    QVERIFY2(ran, "the window was not shown");
    QVERIFY(!m_view->isVisible());
    QVERIFY2(!m_view->Lx().isActive(), "the query stays open after the window closed");
}

void LogViewTest::newestEntrySelected()
{
    // Written out of order, as workstations sharing a log may do: the view sorts by IDLOG.
    insert(3, "02.03.2024", "10:00:00", "Adaugare salariat POPESCU ION", "maria");
    insert(1, "01.03.2024", "08:15:00", "Pornire program", "ion");
    insert(2, "01.03.2024", "09:30:00", "Modificare unitate SC ALFA SRL", "ion");

    DataGrid *grid = m_view->SMDBGrid3;
    runShown(
        [&] {
            const QAbstractItemModel *model = grid->model();
            QCOMPARE(model->rowCount(), 3);
            QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Pornire program"));
            QCOMPARE(model->index(2, 2).data().toString(),
                     QStringLiteral("Adaugare salariat POPESCU ION"));
            QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("02.03.2024"));
            QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("10:00:00"));
            QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("maria"));
            // IDs 3, 1, 2 were inserted in that order; sorted they fill rows 0 to 2, so the
            // newest, 3, is in the last row. The query must stand on the same record as the grid.
            QCOMPARE(grid->currentIndex().row(), 2);
            QVERIFY(grid->selectionModel()->isRowSelected(2, {}));
            QCOMPARE(m_view->Lx().asInteger("IDLOG"), qint64(3));
        },
        [&] { QTest::keyClick(grid, Qt::Key_Escape); });

    // Opened again after another entry: the newest one is selected again.
    insert(4, "03.03.2024", "07:00:00", "Inchidere Program.", "ion");
    // The same window object runs a second time, so the rows must be read afresh: four now, with
    // the last one current.
    runShown(
        [&] {
            QCOMPARE(grid->model()->rowCount(), 4);
            QCOMPARE(grid->currentIndex().row(), 3);
        },
        [&] { QTest::keyClick(grid, Qt::Key_Escape); });
}

void LogViewTest::emptyLogOpensAndCloses()
{
    // With no record to stand on, opening must still work. Escape goes to the window here, not to
    // the grid.
    runShown([&] { QCOMPARE(m_view->SMDBGrid3->model()->rowCount(), 0); },
             [&] { QTest::keyClick(m_view.get(), Qt::Key_Escape); });
}

void LogViewTest::columnsAndBand()
{
    // Captions, columns and widths are checked before any Execute, so they must be in place once
    // the window is built.
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Istoric modificari date"));
    QCOMPARE(m_view->Header->text(), QStringLiteral("Ultimele actiuni facute in program"));
    QCOMPARE(m_view->CloseBut->text(), QStringLiteral("&Inchide"));

    DataGrid *grid = m_view->SMDBGrid3;
    const QAbstractItemModel *model = grid->model();
    const QStringList titles = {"Data", "Ora", "Actiunea", "Operator"};
    QCOMPARE(model->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), titles[c]);

    BandedHeaderView *header = grid->bandedHeader();
    QCOMPARE(header->bandOf(0), QStringLiteral("Data si ora"));
    QCOMPARE(header->bandOf(1), QStringLiteral("Data si ora"));
    QCOMPARE(header->bandOf(2), QString());
    QCOMPARE(header->bandOf(3), QString());
    QCOMPARE(header->sectionSize(2), 496);
    QCOMPARE(header->sectionSize(3), 77);

    // Alignment and flags are asked of cells, so at least one row has to exist.
    insert(1, "01.03.2024", "08:15:00", "Pornire program", "ion");
    runShown(
        [&] {
            const QModelIndex date = model->index(0, 0);
            const QModelIndex time = model->index(0, 1);
            const QModelIndex action = model->index(0, 2);
            QVERIFY(date.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
            QVERIFY(time.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
            QVERIFY(
                !(action.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter));
            QVERIFY(!(model->flags(date) & Qt::ItemIsEditable));
        },
        [&] { QTest::keyClick(grid, Qt::Key_Escape); });
}

void LogViewTest::closeButtonCloses()
{
    insert(1, "01.03.2024", "08:15:00", "Pornire program", "ion");
    runShown([&] { QVERIFY(m_view->isVisible()); }, [&] { m_view->CloseBut->click(); });
}

void LogViewTest::missingLogIsReported()
{
    // QDir matches names without regard to case, so this finds Log.dbf however it is spelled on
    // disk; the removal then uses the spelling found.
    const QStringList logs = QDir(m_data->DataFolder).entryList({"log.dbf"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    QVERIFY(QFile::remove(m_data->DataFolder + '/' + logs[0]));
    bool thrown = false;
    try {
        // Called directly, since no window should appear that a timer would have to close.
        m_view->Execute();
    } catch (const std::exception &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(!m_view->isVisible());
}

QStringList LogViewTest::exportShown()
{
    QStringList opened;
    // Collects the paths handed to the opener; an empty list means no report was opened.
    FileOpener::setRecorder([&opened](const QString &path) { opened << path; });
    runShown(
        [&] {
            // The action is triggered directly; its place in the grid's actions and the menu
            // policy show that a right click would offer it.
            QAction *entry = m_view->SMDBGrid3->findChild<QAction *>("ExportInExcel");
            QVERIFY(entry && m_view->SMDBGrid3->actions().contains(entry));
            QCOMPARE(entry->text(), QStringLiteral("Export in Excel"));
            QCOMPARE(m_view->SMDBGrid3->contextMenuPolicy(), Qt::ActionsContextMenu);
            entry->trigger();
        },
        [&] { m_view->CloseBut->click(); });
    return opened;
}

void LogViewTest::exportedAsShown()
{
    // Code page 1250 holds the cedilla forms of s and t; workbooks print them with a comma below.
    const QString named =
        QString::fromUtf8("Adaugare salariat \u0218TEFAN \u021A\u0102RAN \u00ce\u00e2");
    insert(1, "01.03.2024", "08:15:00", "Pornire program", "ion");
    insert(2, "02.03.2024", "10:00:00",
           QString::fromUtf8("Adaugare salariat \u015eTEFAN \u0162\u0102RAN \u00ce\u00e2"),
           "maria");
    // The user moved the operator first and hid the time.
    QHeaderView *header = m_view->SMDBGrid3->horizontalHeader();
    header->moveSection(header->visualIndex(3), 0);
    header->hideSection(1);

    const QStringList opened = exportShown();
    QCOMPARE(opened, QStringList{reportFolder() + "/Rap0.xls"});
    const QList<QStringList> rows = peers::sheetRows(opened[0]);
    QCOMPARE(rows, (QList<QStringList>{
                       {"t:Istoric modificari date"},
                       {},
                       {"t:Operator", "t:Data si ora", "t:Actiunea"},
                       {"", "t:Data"},
                       {"t:ion", "d:01.03.2024", "t:Pornire program"},
                       {"t:maria", "d:02.03.2024", "t:" + named},
                   }));
    QCOMPARE(peers::dump(opened[0]).value("sheets").toArray(), QJsonArray{"Istoric"});
}

namespace {

// Refuses just the calls that may create a file; existing files, such as the tables, still open
// through the default function.
int refuseNewFiles(const char *path, int flags, mode_t mode)
{
    if (flags & O_CREAT) {
        errno = EACCES;
        return -1;
    }
    return files::defaultHooks().open(path, flags, mode);
}

// Fails like pwrite on a full disk: -1 with errno set, nothing written.
ssize_t diskFull(int, const void *, size_t, off_t)
{
    errno = ENOSPC;
    return -1;
}

} // namespace

void LogViewTest::exportFailureIsSaidAndLeavesNoReport()
{
    // The arrange step runs just before the export; said is a fragment the message must contain.
    struct Case
    {
        const char *what;
        std::function<void()> arrange;
        const char *said;
    };
    const auto holdEveryName = [this] {
        QVERIFY(QDir().mkpath(reportFolder()));
        // Creates 101 lock files, Rap0 to Rap100, the same range the expected message names. Their
        // presence is what counts, as each is closed again at once.
        for (int n = 0; n <= 100; ++n) {
            QFile lock(reportFolder() + QStringLiteral("/.~lock.Rap%1.xls#").arg(n));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
    };
    const Case cases[] = {
        {"folder not writable", [] { files::hooks().open = &refuseNewFiles; },
         "Un dosar al programului nu poate fi scris."},
        {"disk full", [] { files::hooks().pwrite = &diskFull; },
         "Discul este plin: datele nu au putut fi scrise."},
        {"every name held", holdEveryName, "Rap0.xls ... Rap100.xls din "},
    };
    insert(1, "01.03.2024", "08:15:00", "Pornire program", "ion");
    for (const Case &c : cases) {
        // Each case starts without the folder, so a file found afterwards was left by that case.
        QDir(reportFolder()).removeRecursively();
        QList<MessageCall> said;
        // Answers in the user's place, so that the message does not hold up the export, and keeps
        // what was said.
        TErori::setResponder([&said](const MessageCall &call) {
            said << call;
            return TErori::Result::OK;
        });
        c.arrange();
        const QStringList opened = exportShown();
        // Restored before the next case, or "disk full" would still refuse new files and fail for
        // the wrong reason.
        files::hooks() = files::defaultHooks();
        QVERIFY2(opened.isEmpty(), c.what);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains(QLatin1String(c.said)), qPrintable(said[0].text));
        QCOMPARE(said[0].kind, TErori::Kind::Error);
        // Hidden files are listed too, so a dot-named leftover is noticed. The lock files are then
        // dropped, being the test's own in the last case.
        QStringList left = QDir(reportFolder()).entryList(QDir::Files | QDir::Hidden);
        left.removeIf([](const QString &name) { return name.startsWith(".~lock."); });
        QVERIFY2(left.isEmpty(), qPrintable(QString(c.what) + ": " + left.join(", ")));
    }
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here.
QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
