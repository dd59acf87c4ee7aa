#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "history/TLogView.h"
#include "ui/BandedHeaderView.h"
#include "ui/DataGrid.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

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

private:
    void insert(int id, const QString &date, const QString &time, const QString &action,
                const QString &user);
    // Runs Execute; while the window is up, inspect runs and then key (or the button)
    // closes it.
    void runShown(const std::function<void()> &inspect, const std::function<void()> &close);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<TLogView> m_view;
};

void LogViewTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("XDG_CONFIG_HOME", (m_root->path() + "/config").toUtf8());
    const QString data = m_root->path() + "/data";
    QVERIFY(QDir().mkpath(data));
    m_session = std::make_unique<engine::Session>();
    m_data = std::make_unique<DataModule>(*m_session);
    m_data->DataFolder = data;
    m_data->LocalDataFolder = data;
    m_data->CreateTables();
    m_view = std::make_unique<TLogView>(*m_data);
}

void LogViewTest::cleanup()
{
    m_view.reset();
    m_data.reset();
    m_session.reset();
}

void LogViewTest::insert(int id, const QString &date, const QString &time, const QString &action,
                         const QString &user)
{
    engine::Query &sx = m_data->Sx();
    sx.clearSql();
    sx.addSql("INSERT INTO " + m_data->quotedTable("Log.dbf"));
    sx.addSql("(IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)");
    sx.addSql(QStringLiteral("VALUES (%1, \"%2\", \"%3\", \"%4\", \"%5\")")
                  .arg(id)
                  .arg(date, time, action, user));
    sx.execSql();
}

void LogViewTest::runShown(const std::function<void()> &inspect, const std::function<void()> &close)
{
    bool ran = false;
    QTimer poll; // Execute lets pending events run before it shows the window
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!m_view->isVisible())
            return;
        poll.stop();
        ran = true;
        inspect();
        close();
    });
    poll.start(0);
    m_view->Execute();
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
            QCOMPARE(grid->currentIndex().row(), 2);
            QVERIFY(grid->selectionModel()->isRowSelected(2, {}));
            QCOMPARE(m_view->Lx().asInteger("IDLOG"), qint64(3));
        },
        [&] { QTest::keyClick(grid, Qt::Key_Escape); });

    // Opened again after another entry: the newest one is selected again.
    insert(4, "03.03.2024", "07:00:00", "Inchidere Program.", "ion");
    runShown(
        [&] {
            QCOMPARE(grid->model()->rowCount(), 4);
            QCOMPARE(grid->currentIndex().row(), 3);
        },
        [&] { QTest::keyClick(grid, Qt::Key_Escape); });
}

void LogViewTest::emptyLogOpensAndCloses()
{
    runShown([&] { QCOMPARE(m_view->SMDBGrid3->model()->rowCount(), 0); },
             [&] { QTest::keyClick(m_view.get(), Qt::Key_Escape); });
}

void LogViewTest::columnsAndBand()
{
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
    const QStringList logs = QDir(m_data->DataFolder).entryList({"log.dbf"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    QVERIFY(QFile::remove(m_data->DataFolder + '/' + logs[0]));
    bool thrown = false;
    try {
        m_view->Execute();
    } catch (const std::exception &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QVERIFY(!m_view->isVisible());
}

QTEST_MAIN(LogViewTest)
#include "LogViewTest.moc"
