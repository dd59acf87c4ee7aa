// The period choice of the correspondence register and the report engine's files.
#include "DatabaseFolder.h"
#include "WhenShown.h"
#include "WorkbookPeers.h"

#include "engine/sql/Query.h"
#include "reports/CorrespondenceTemplate.h"
#include "reports/TExportXLSModel.h"
#include "reports/TPerSelect.h"
#include "ui/FileOpener.h"
#include "ui/ProblemBalloon.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// What one run of the window showed. The units and stayedOpen are taken while the window is up,
// the rest after Execute has returned.
struct Outcome
{
    bool accepted = false;
    bool stayedOpen = false;
    QString balloon;
    QString balloonAt;
    QStringList units;
};

// Runs Execute; once the window shows, act sets its inputs and a button is pressed. A window
// still open afterwards is left with "&Renunt".
Outcome choose(TPerSelect &window, const std::function<void()> &act, const char *button = "MemoBut")
{
    // Forgets the balloon of an earlier run, so that an empty message in the outcome means this
    // run raised none.
    Outcome outcome;
    ProblemBalloon::clearLast();
    // Has to be set up before Execute, which comes back only after the window is closed; the steps
    // in here are what closes it.
    WhenShown(&window, [&] {
        for (int i = 0; i < window.NumeU->count(); ++i)
            outcome.units << window.NumeU->itemText(i);
        // An empty function leaves the inputs as the window itself filled them.
        if (act)
            act();
        window.findChild<QPushButton *>(QLatin1String(button))->click();
        // A refused choice leaves the window visible. It is then closed with its cancel button,
        // since Execute would otherwise wait for ever.
        outcome.stayedOpen = window.isVisible();
        if (outcome.stayedOpen)
            window.CloseBut->click();
    });
    outcome.accepted = window.Execute();
    outcome.balloon = ProblemBalloon::last().message;
    outcome.balloonAt = ProblemBalloon::last().controlName;
    return outcome;
}

// Each slot builds its own DatabaseFolder and window or engine, so the slots do not depend on
// their order.
class ReportWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function, also after a failed one. The recorder and the responder hold
    // references to lists local to a test, so they must not outlive it.
    void cleanup()
    {
        FileOpener::clearRecorder();
        TErori::clearResponder();
    }

    // Uses one window for a refused period, two accepted ones and two ways of cancelling, which
    // also shows what the window keeps between uses. The units are entered as ZETA, ALFA and a
    // blank name; the list has to come sorted and without the blank one.
    void periodChoiceRefusesAndAccepts()
    {
        DatabaseFolder db;
        db.exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ZETA SA\")");
        db.exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (2, \"ALFA SRL\")");
        db.exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (3, \"   \")");
        TPerSelect window(db.dm);
        const QDate today = QDate::currentDate();
        QCOMPARE(window.Data0->date(), QDate(today.year(), 1, 1));
        QCOMPARE(window.Data1->date(), today);

        // The inner function copies both dates, because the parameters are gone by the time it
        // runs; the window outlives it and is taken by reference.
        const auto period = [&](QDate from, QDate to) {
            return [&window, from, to] {
                window.Data0->setDate(from);
                window.Data1->setDate(to);
            };
        };
        // The end is one day before the start, so the choice is refused and the balloon points at
        // the end date.
        Outcome reversed = choose(window, period(QDate(2024, 3, 15), QDate(2024, 3, 14)));
        QVERIFY(!reversed.accepted);
        QVERIFY(reversed.stayedOpen);
        QCOMPARE(reversed.balloon, QStringLiteral("Perioada incorecta!"));
        QCOMPARE(reversed.balloonAt, QStringLiteral("Data1"));
        QCOMPARE(reversed.units, (QStringList{"ALFA SRL", "ZETA SA"}));

        // Equal ends make a valid period of one day. The test picks no unit, so the first of the
        // sorted list is the one returned.
        Outcome sameDay = choose(window, period(QDate(2024, 3, 14), QDate(2024, 3, 14)));
        QVERIFY(sameDay.accepted);
        QVERIFY(!sameDay.stayedOpen);
        QCOMPARE(window.unitName(), QStringLiteral("ALFA SRL"));
        QCOMPARE(window.from(), QDate(2024, 3, 14));

        // The dates stay for the next use; the list is made afresh.
        db.exec("DELETE FROM \"%1/Unitati.dbf\" WHERE IDUNIT=2");
        Outcome kept = choose(window, {});
        QVERIFY(kept.accepted);
        QCOMPARE(window.from(), QDate(2024, 3, 14));
        QCOMPARE(window.to(), QDate(2024, 3, 14));
        QCOMPARE(window.unitName(), QStringLiteral("ZETA SA"));

        Outcome cancelled = choose(window, {}, "CloseBut");
        QVERIFY(!cancelled.accepted);
        // Here the key press is the action under test; the button named afterwards is the cancel
        // button, so it cannot turn the outcome into an accepted one.
        Outcome escaped = choose(
            window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); }, "CloseBut");
        QVERIFY(!escaped.accepted);
    }

    // The dates the window starts with form a valid period, so the missing unit is the sole reason
    // to refuse.
    void periodChoiceWithoutUnits()
    {
        DatabaseFolder db;
        TPerSelect window(db.dm);
        Outcome none = choose(window, {});
        QVERIFY(!none.accepted);
        QVERIFY(none.stayedOpen);
        QCOMPARE(none.units, QStringList());
        QCOMPARE(none.balloon, QStringLiteral("Nu ati ales Unitatea!"));
        QCOMPARE(none.balloonAt, QStringLiteral("NumeU"));
    }

    // Follows the engine from a missing template through two reports, checking the file name each
    // one gets, what is handed over for opening and what the saved files hold.
    void reportIsSavedUnderTheFirstFreeNameAndOpened()
    {
        DatabaseFolder db;
        QTemporaryDir windows;
        // Points the engine at a temporary folder, so that TEMP is created there and the numbering
        // starts from nothing.
        db.dm.WindowsFolder = windows.path();
        QVERIFY(reports::correspondence::writeTemplateIfMissing(db.folder()));
        QStringList opened;
        FileOpener::setRecorder([&opened](const QString &path) { opened << path; });
        TExportXLSModel engine(db.dm);

        // A template that cannot be opened is reported by the result alone. After that ReplaceText
        // throws, while SaveAndShow does nothing and opens nothing.
        QVERIFY(!engine.OpenModel(db.folder() + "/Lipsa.xls"));
        QVERIFY(!engine.ModelOpen);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, engine.ReplaceText("[NUMEU]", "X"));
        engine.SaveAndShow();
        QCOMPARE(opened, QStringList());

        // The first report makes the TEMP folder, for its user alone.
        const QString temp = windows.path() + "/TEMP";
        // One whole report in the order the engine needs: open, replace, fill, save. A failed
        // QVERIFY in here leaves just this function and not the test, so the name is compared
        // after each call.
        const auto report = [&](const QString &unit) {
            QVERIFY(engine.OpenModel(db.folder() + "/Corespondenta.xls"));
            QVERIFY(engine.ModelOpen);
            engine.ReplaceText("[NUMEU]", unit);
            engine::Query query(db.session);
            // IDUNIT is renamed to NRA to match a field marker of the template. This test enters
            // no units, and it checks only the title of the reports.
            query.setSql({"SELECT IDUNIT AS NRA FROM \"" + db.folder() + "/Unitati.dbf\""});
            query.open();
            engine.FillFromQuery(query);
            engine.SaveAndShow();
        };
        report("ALFA SRL");
        QCOMPARE(engine.ReportFile, temp + "/Rap0.xls");
        // Masks out all but the read rights of group and others; nothing may be left.
        QCOMPARE(QFileInfo(temp).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        // Rap0 is now held open by the spreadsheet program, Rap1 is an old report.
        for (const char *name : {"/.~lock.Rap0.xls#", "/Rap1.xls"}) {
            QFile file(temp + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        // Rap0 is passed over because its lock file exists, while Rap1 has none and is
        // overwritten. A name is thus free when nobody holds the file open, not just when the file
        // is absent.
        report("BETA SA");
        QCOMPARE(engine.ReportFile, temp + "/Rap1.xls");
        QCOMPARE(opened, (QStringList{temp + "/Rap0.xls", temp + "/Rap1.xls"}));
        // Reads both files again: the first report must have kept its unit, and the old text in
        // Rap1 must have given way to a real workbook.
        for (const auto &[file, unit] :
             {std::pair{"/Rap0.xls", "ALFA SRL"}, {"/Rap1.xls", "BETA SA"}}) {
            const QJsonObject read = peers::dump(temp + QLatin1String(file));
            QCOMPARE(read.value("cells").toObject().value("A1").toArray().at(1).toString(),
                     QStringLiteral("Societatea comerciala: ") + QLatin1String(unit));
        }
        // The template is closed by the save.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, engine.ReplaceText("[NUMEU]", "X"));
    }

    void noFreeReportNameIsSaid()
    {
        DatabaseFolder db;
        QTemporaryDir windows;
        db.dm.WindowsFolder = windows.path();
        QVERIFY(reports::correspondence::writeTemplateIfMissing(db.folder()));
        const QString temp = windows.path() + "/TEMP";
        QVERIFY(QDir().mkpath(temp));
        // Takes every name from Rap0 to Rap100 by giving each both a report and a lock file. The
        // engine is expected to give up after these and not go on to 101.
        for (int n = 0; n <= 100; ++n) {
            QFile lock(temp + QStringLiteral("/.~lock.Rap%1.xls#").arg(n));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QFile report(temp + QStringLiteral("/Rap%1.xls").arg(n));
            QVERIFY(report.open(QIODevice::WriteOnly));
        }
        QStringList opened;
        FileOpener::setRecorder([&opened](const QString &path) { opened << path; });
        QList<MessageCall> messages;
        // Answers the message in place of a user and keeps it, so that its number and text can be
        // checked.
        TErori::setResponder([&messages](const MessageCall &call) {
            messages << call;
            return TErori::Result::OK;
        });
        TExportXLSModel engine(db.dm);
        QVERIFY(engine.OpenModel(db.folder() + "/Corespondenta.xls"));
        engine.SaveAndShow();
        QCOMPARE(engine.ReportFile, QString());
        QCOMPARE(opened, QStringList());
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].text.contains(temp));
        // The empty Rap0 made above must still be empty: a report that is held open is never
        // written to.
        QCOMPARE(QFileInfo(temp + "/Rap0.xls").size(), 0);
    }
};

} // namespace

QTEST_MAIN(ReportWindowsTest)
#include "ReportWindowsTest.moc"
