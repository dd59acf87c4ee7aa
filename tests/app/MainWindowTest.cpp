#include "MainWindowTest.h"

#include "admin/CodeazaStr.h"
#include "admin/PasswordStore.h"
#include "admin/TForm4.h"
#include "app/AutomaticCopy.h"
#include "app/CarriedFiles.h"
#include "app/TForm3.h"
#include "app/TForm5.h"
#include "app/Workstation.h"
#include "backup/Archive.h"
#include "backupwindow/TForm6.h"
#include "core/DataModule.h"
#include "engine/sql/Query.h"
#include "engine/sql/Session.h"
#include "history/TLogView.h"
#include "reports/TPerSelect.h"
#include "rules/AdminRules.h"
#include "TestSupport.h"
#include "ui/FileOpener.h"
#include "WhenShown.h"
#include "xls/Workbook.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using testenv::Messages;

namespace {

// Where the started program finds its data: in its own folder, on a server named by the SERVER
// machine setting, or in a .slr file given as an argument.
enum class Mode
{
    Local,
    Network,
    Backup
};

const QDateTime kMarch5(QDate(2024, 3, 5), QTime(10, 0));

// Where automaticCopyNames expects the copies made on closing.
QString backupFolder()
{
    return testenv::home() + QStringLiteral("/Documents/Salvari_Date");
}

QByteArray fileBytes(const QString &path)
{
    // A file that is missing or cannot be opened gives empty bytes, just like an empty file, so
    // comparisons need a side known to have content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts in the given mode; for a backup file returns its path in *backup.
std::unique_ptr<app::Program> startIn(Mode mode, QString *backup = nullptr)
{
    Messages quiet;
    if (mode == Mode::Local)
        return testenv::start();
    auto first = testenv::start();
    const QString data = first->data().DataFolder;
    if (mode == Mode::Network) {
        const QString server = testenv::root() + QStringLiteral("/tmp/server");
        QDir().mkpath(server);
        for (const QString &file :
             QDir(data).entryList({"*.dbf", "*.DBF", "Vemora.set"}, QDir::Files))
            QFile::copy(data + u'/' + file, server + u'/' + file);
        first->data().WriteMachineSetting("SERVER", server);
        first.reset();
        return testenv::start();
    }
    const QString file = testenv::home() + QStringLiteral("/lucru.slr");
    if (backup::AutoSave(data, app::windowsFolder(), file) != backup::SaveOutcome::Saved)
        qFatal("the fixture's archive was not saved");
    first.reset();
    if (backup)
        *backup = file;
    return testenv::start({file});
}

// Runs the main window as the program does, pressing key once the window is up.
void runAndPress(TForm3 &window, Qt::Key key)
{
    // Queued before Run, because Run returns only after the window closes; the timer fires once
    // the event loop is turning.
    QTimer::singleShot(0, &window, [&window, key] {
        QTest::keyClick(&window, key);
        // A prompt that kept the window open: close it for good so Run returns.
        if (window.isVisible())
            QTimer::singleShot(0, &window, [&window] { window.CloseWithoutQuestion(); });
    });
    window.Run();
}

// The ACTIUNE column of the folder's log, in record order.
QStringList logActions(const QString &folder)
{
    engine::Session session;
    const auto log = session.select("SELECT ACTIUNE FROM \"" + folder.toUtf8() + "/Log.dbf\"");
    QStringList actions;
    for (const auto &row : log->rows)
        actions << QString::fromLatin1(row[0].toText());
    return actions;
}

QStringList copiesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // in the comparisons. A missing folder gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void MainWindowTest::init()
{
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the settings or files of the one before.
    testenv::reset();
}

void MainWindowTest::closePrompts_data()
{
    // One row for each combination of mode and answer under test. The title and text show which
    // question was asked, closes tells whether the window goes away, and copy is the value
    // expected from saveOnExit.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("backupsOff");
    QTest::addColumn<TErori::Result>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("copy");

    const QString save = QStringLiteral("\r\nDoriti sa facem o copie la datele de azi?");
    const QString quit = QStringLiteral("\r\nDoriti sa inchideti programul?");
    const QString keep = QStringLiteral("Doriti sa pastrati modificarile facute?");
    const auto da = TErori::Result::Da, nu = TErori::Result::Nu, esc = TErori::Result::Renunt;
    // Modes travel through the table as plain integers and are turned back into Mode by
    // closePrompts.
    const int local = int(Mode::Local), network = int(Mode::Network), inside = int(Mode::Backup);
    QTest::newRow("local, copy") << local << false << da << "Salvare Automata" << save << true
                                 << true;
    QTest::newRow("local, no copy")
        << local << false << nu << "Salvare Automata" << save << true << false;
    QTest::newRow("local, escape")
        << local << false << esc << "Salvare Automata" << save << false << false;
    // Switching copies off changes the question, and with it the meaning of "Nu": for the copy
    // prompt it closes without a copy, here it keeps the window open.
    QTest::newRow("local, backups off, yes")
        << local << true << da << "Inchidere program" << quit << true << false;
    QTest::newRow("local, backups off, no")
        << local << true << nu << "Inchidere program" << quit << false << false;
    // On a server the program asks only whether to quit, although copies are not switched off, and
    // "Da" requests no copy.
    QTest::newRow("network, yes") << network << false << da << "Inchidere program" << quit << true
                                  << false;
    QTest::newRow("network, escape")
        << network << false << esc << "Inchidere program" << quit << false << false;
    // For an opened backup file the copy flag stands for writing the changes back: "Da" and "Nu"
    // both close the window, and they differ only in that flag.
    QTest::newRow("backup file, keep")
        << inside << false << da << "Salvare modificari" << keep << true << true;
    QTest::newRow("backup file, drop")
        << inside << false << nu << "Salvare modificari" << keep << true << false;
    QTest::newRow("backup file, escape")
        << inside << false << esc << "Salvare modificari" << keep << false << false;
}

void MainWindowTest::closePrompts()
{
    QFETCH(int, mode);
    QFETCH(bool, backupsOff);
    QFETCH(TErori::Result, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, closes);
    QFETCH(bool, copy);

    if (backupsOff) {
        Messages quiet;
        // The temporary program is destroyed at the end of this statement, so the setting is
        // stored before the program under test starts and reads it.
        testenv::start()->data().WriteMachineSetting("CALESALVARI", "-");
    }
    auto program = startIn(Mode(mode));
    TForm3 &window = program->form3();
    Messages messages;
    window.UnlockButtons(true);
    window.show();
    // Queued first because the prompt is asked and answered inside the key click below.
    messages.answer({answer});
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(messages.titles(), QStringList{title});
    QCOMPARE(messages.calls()[0].text, text);
    QCOMPARE(messages.calls()[0].kind, TErori::Kind::Confirmation);
    // Only two buttons are offered. Renunt has none, so the escape rows stand for leaving the
    // prompt without choosing either.
    QCOMPARE(messages.calls()[0].buttons, TErori::Button::Da | TErori::Button::Nu);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(window.saveOnExit(), copy);
    // Rows that keep the window open still have to close it, and this route asks nothing. For rows
    // already closed it must do no harm.
    window.CloseWithoutQuestion();
    QVERIFY(!window.isVisible());
}

void MainWindowTest::keysBeforeUnlocking()
{
    auto program = startIn(Mode::Local);
    TForm3 &window = program->form3();
    Messages messages;
    window.show();
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2}) {
        QTest::keyClick(&window, key);
        // Lets a menu or window opened through a queued event appear, so that the checks below
        // would notice it.
        QCoreApplication::processEvents();
    }
    QVERIFY(!window.PopupMenu1->isVisible());
    QCOMPARE(messages.titles(), QStringList());
    QVERIFY(window.isVisible());
    // While locked, Escape closes at once: no copy is offered and no question is asked.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(messages.titles(), QStringList());

    // Once unlocked, F2 drops the reports menu and F1 opens the register, after asking for
    // the locality when it is missing; the register opens whatever the answer.
    window.UnlockButtons(true);
    window.show();
    QTest::keyClick(&window, Qt::Key_F2);
    QTRY_VERIFY(window.PopupMenu1->isVisible());
    window.PopupMenu1->hide();
    // Meant for the question about the missing locality; "Nu" shows that declining does not keep
    // the register from opening.
    messages.answer({TErori::Result::Nu});
    bool registerShown = false;
    // Registered before F1 is pressed, because the register has to be dismissed from inside its
    // own opening.
    testenv::whenShown("TEvidenta", [&registerShown](QWidget *widget) {
        registerShown = true;
        static_cast<QDialog *>(widget)->reject();
    });
    QTest::keyClick(&window, Qt::Key_F1);
    QTRY_VERIFY(registerShown);
    QCOMPARE(messages.titles(), QStringList{"Atentionare"});
    window.CloseWithoutQuestion();
}

void MainWindowTest::keyboardOnly()
{
    // A first start, unlocked and used without the mouse: Enter on the focused "Administrare",
    // Tab along the buttons, Alt + the underlined letters.
    auto program = startIn(Mode::Local);
    TForm3 &window = program->form3();
    Messages messages;
    // Answers are used in order: OK for the notice that there is no password, then "Nu" for the
    // locality question that comes with the register.
    messages.answer({TErori::Result::OK, TErori::Result::Nu});
    bool registerShown = false;
    QStringList tabbed;
    // A failed QVERIFY or QCOMPARE returns only from the function it stands in, here this lambda.
    // The caller then still closes the window, so a failure cannot leave Run waiting forever.
    const auto use = [&] {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.focusWidget(), window.MButAdm);
        QTest::keyClick(window.MButAdm, Qt::Key_Return);
        QTRY_VERIFY(window.MBut1->isVisible());
        QCOMPARE(messages.titles(), QStringList{"Administrare"});
        // Five steps make a full circle: from MButAdm through ModelF, MBut1, MBut2 and MBut3 back
        // to MButAdm. A button missing from the tab chain, or an extra one, would shift the list.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            tabbed << window.focusWidget()->objectName();
        }
        QCOMPARE(tabbed, QStringList({"ModelF", "MBut1", "MBut2", "MBut3", "MButAdm"}));

        QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(window.PopupMenu1->isVisible());
        // The first entry has to be active already, so that Enter or the arrow keys work without
        // touching the mouse.
        QCOMPARE(window.PopupMenu1->activeAction(), window.Corespondenta1);
        window.PopupMenu1->hide();
        // The mouse took no part, so the button must not keep its hover state once the menu is
        // gone.
        QVERIFY(!window.MBut2->testAttribute(Qt::WA_UnderMouse));

        testenv::whenShown("TEvidenta", [&registerShown](QWidget *widget) {
            registerShown = true;
            static_cast<QDialog *>(widget)->reject();
        });
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(registerShown);
    };
    QTimer::singleShot(0, &window, [&] {
        use();
        window.CloseWithoutQuestion();
    });
    window.Run();
    // Catches an early return from the lambda as well, since the register is its last step.
    QVERIFY(registerShown);
}

void MainWindowTest::unlockPaths_data()
{
    QTest::addColumn<QString>("stored"); // "hash:" or "legacy:" + password, or empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<bool>("admin");

    // With no password stored nothing is asked: one click brings a warning, the buttons and the
    // administration rights together.
    QTest::newRow("no password") << ""
                                 << "" << false << QStringList{"Administrare"} << true << true;
    QTest::newRow("correct") << "hash:Parola 1"
                             << "Parola 1" << true << QStringList() << true << true;
    QTest::newRow("correct, legacy form") << "legacy:abc"
                                          << "abc" << true << QStringList() << true << true;
    QTest::newRow("wrong") << "hash:Parola 1"
                           << "parola 1" << true << QStringList{"Greseala!"} << false << false;
    QTest::newRow("wrong, legacy form")
        << "legacy:abc"
        << "abd" << true << QStringList{"Greseala!"} << false << false;
    // Leaving the field empty is not an error. The buttons appear but AdminOpen stays false,
    // unlike a wrong password, which leaves them hidden.
    QTest::newRow("empty field") << "hash:Parola 1"
                                 << "" << true << QStringList{"Bine ati venit!"} << true << false;
}

void MainWindowTest::unlockPaths()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, prompted);
    QFETCH(QStringList, titles);
    QFETCH(bool, unlocked);
    QFETCH(bool, admin);

    auto program = startIn(Mode::Local);
    DataModule &data = program->data();
    // The prefix picks the stored form and is cut off by its length, 5 for "hash:" and 7 for
    // "legacy:". An empty value matches neither, so no password is written at all.
    if (stored.startsWith("hash:"))
        PasswordStore(data).change(stored.mid(5));
    else if (stored.startsWith("legacy:"))
        data.WriteSetting("INIT", "WIN", CodeazaStr(stored.mid(7)));
    TForm3 &window = program->form3();
    Messages messages;
    bool shown = false;
    // The callback is registered only for rows that expect the prompt; the comparison of shown
    // with prompted then fails if an expected prompt does not come.
    if (prompted)
        testenv::whenShown("TForm5", [&shown, typed](QWidget *widget) {
            shown = true;
            auto *prompt = static_cast<TForm5 *>(widget);
            QVERIFY(prompt->Edit1->text().isEmpty());
            QCOMPARE(prompt->Edit1->echoMode(), QLineEdit::Password);
            QTest::keyClicks(prompt->Edit1, typed);
            // Shown as every other password input of the program shows it.
            QCOMPARE(prompt->Edit1->displayText(), QString(typed.size(), QLatin1Char('*')));
            QTest::mouseClick(prompt->CheckBut, Qt::LeftButton);
        });
    window.MButAdmClick();
    QCOMPARE(shown, prompted);
    QCOMPARE(messages.titles(), titles);
    // isHidden is used because the window itself is never shown here: isVisible would be false for
    // its buttons even after unlocking.
    QCOMPARE(window.MBut1->isHidden(), !unlocked);
    QCOMPARE(window.MBut2->isHidden(), !unlocked);
    QCOMPARE(window.MBut3->isHidden(), !unlocked);
    QCOMPARE(data.AdminOpen, admin);
    if (titles == QStringList{"Bine ati venit!"})
        QCOMPARE(messages.calls()[0].text,
                 QStringLiteral("Nu aveti dreptul sa modificati datele!"));
    if (titles == QStringList{"Administrare"})
        QCOMPARE(messages.calls()[0].text,
                 QStringLiteral("\r\n    ATENTIE!\r\nNu aveti nici o parola!"));

    // Without the rights the next click asks again; closing the prompt changes nothing.
    if (unlocked && !admin) {
        // This state has the buttons but not the rights, so the click has to lead back to the
        // password prompt and not to the administration window.
        bool again = false;
        testenv::whenShown("TForm5", [&again](QWidget *widget) {
            again = true;
            QTest::mouseClick(static_cast<TForm5 *>(widget)->CloseBut, Qt::LeftButton);
        });
        window.MButAdmClick();
        QVERIFY(again);
        QCOMPARE(data.AdminOpen, false);
    }
}

void MainWindowTest::secondClickOpensAdministration()
{
    auto program = startIn(Mode::Local);
    TForm3 &window = program->form3();
    Messages messages;
    window.MButAdmClick(); // no password: unlocks with the rights
    QVERIFY(program->data().AdminOpen);
    bool opened = false;
    testenv::whenShown("TForm4", [&opened](QWidget *widget) {
        opened = true;
        static_cast<QDialog *>(widget)->reject();
    });
    // The same button now opens TForm4, because the first click set AdminOpen. The single title at
    // the end shows that the warning is not repeated.
    window.MButAdmClick();
    QVERIFY(opened);
    QCOMPARE(messages.titles(), QStringList{"Administrare"});
}

void MainWindowTest::administrationFailsClosedWhenTheSettingsGo()
{
    auto program = startIn(Mode::Local);
    TForm3 &window = program->form3();
    QVERIFY(QFile::remove(program->data().settingsPath()));
    Messages messages;
    window.MButAdm->click(); // handled once the queued call runs
    QTRY_COMPARE(messages.calls().size(), 1);
    QVERIFY(!program->data().AdminOpen);
    QVERIFY(messages.calls()[0].text.contains("Fisierul de setari"));
    QCOMPARE(messages.calls()[0].kind, TErori::Kind::Error);
}

void MainWindowTest::automaticCopyNames()
{
    auto program = startIn(Mode::Local);
    TForm3 &window = program->form3();
    window.setClock([] { return kMarch5; });
    QFile::copy(":/carried/ico1.ico", program->data().ProgramFolder + "/Pop3.pdf");
    Messages messages;
    for (int run = 0; run < 2; ++run) {
        window.UnlockButtons(true);
        messages.answer({TErori::Result::Da});
        runAndPress(window, Qt::Key_Escape);
    }
    QCOMPARE(messages.titles(), (QStringList{"Salvare Automata", "Salvare Automata"}));
    QCOMPARE(copiesIn(backupFolder()), (QStringList{"05032024_0.slr", "05032024_1.slr"}));
    QVERIFY(!QFile::exists(program->data().ProgramFolder + "/Pop3.pdf"));

    // The copy is the database: the log holds both runs, start and end.
    QTemporaryDir unpacked;
    QVERIFY(backup::DecompressFiles(backupFolder() + "/05032024_1.slr", unpacked.path()));
    QCOMPARE(logActions(unpacked.path()), (QStringList{"Pornire program", "Inchidere Program.",
                                                       "Pornire program", "Inchidere Program."}));
}

void MainWindowTest::automaticCopyLogsWhatItLeftOut()
{
    auto program = startIn(Mode::Local);
    QFile screenshot(program->data().DataFolder + "/Captura 12:30.png");
    QVERIFY(screenshot.open(QIODevice::WriteOnly) && screenshot.write("png") == 3);
    screenshot.close();
    Messages messages;
    QCOMPARE(app::WriteAutomaticCopy(program->data(), backupFolder(), kMarch5.date(), {}),
             app::CopyResult::Written);
    QCOMPARE(messages.titles(), QStringList());

    // The entry is in the copy itself.
    QTemporaryDir unpacked;
    QVERIFY(backup::DecompressFiles(backupFolder() + "/05032024_0.slr", unpacked.path()));
    QVERIFY(!QFileInfo::exists(unpacked.path() + "/Captura 12:30.png"));
    QCOMPARE(logActions(unpacked.path()).last(),
             "Fisierul Captura 12:30.png nu a fost salvat: numele lui contine ':'");
}

void MainWindowTest::copyInsideBackupFile_data()
{
    QTest::addColumn<TErori::Result>("answer");
    QTest::newRow("keep") << TErori::Result::Da;
    QTest::newRow("drop") << TErori::Result::Nu;
}

void MainWindowTest::copyInsideBackupFile()
{
    QFETCH(TErori::Result, answer);
    QString file;
    auto program = startIn(Mode::Backup, &file);
    const QByteArray before = fileBytes(file);
    const QString work = program->data().ProgramFolder;
    DataModule &data = program->data();
    data.Sx().setSql({"INSERT INTO " + data.quotedTable("Unitati.dbf") +
                      " (IDUNIT, NUMEU) VALUES (" + data.NextId("IDUNIT") + ", \"BETA SRL\")"});
    data.Sx().execSql();

    TForm3 &window = program->form3();
    Messages messages;
    window.UnlockButtons(true);
    messages.answer({answer});
    runAndPress(window, Qt::Key_Escape);
    QCOMPARE(messages.titles(), QStringList{"Salvare modificari"});
    QCOMPARE(copiesIn(testenv::home()), QStringList{"lucru.slr"}); // no temporary file left
    if (answer == TErori::Result::Nu) {
        QCOMPARE(fileBytes(file), before);
        QVERIFY(QFileInfo::exists(work));
        return;
    }
    QVERIFY(fileBytes(file) != before);
    QVERIFY(!QFileInfo::exists(work));
    QTemporaryDir unpacked;
    QVERIFY(backup::DecompressFiles(file, unpacked.path()));
    QCOMPARE(testenv::liveRecords(unpacked.path() + "/Unitati.DBF"), 1);
    engine::Session session;
    const auto units =
        session.select("SELECT NUMEU FROM \"" + unpacked.path().toUtf8() + "/Unitati.dbf\"");
    QCOMPARE(units->rows.size(), size_t(1));
    QCOMPARE(units->rows[0][0].toText(), QByteArray("BETA SRL"));
}

void MainWindowTest::unwritableCopyTargetIsReported()
{
    auto program = startIn(Mode::Local);
    // A plain file where the backup folder's parent should be: nothing can be made below it.
    const QString blocker = testenv::home() + "/blocker";
    // Creates an empty file; the temporary object closes it at the end of the statement.
    QFile(blocker).open(QIODevice::WriteOnly);
    Messages messages;
    // Calls the copy routine directly, without a window, so the date and the target folder are the
    // test's own.
    const app::CopyResult result =
        app::WriteAutomaticCopy(program->data(), blocker + "/Salvari", kMarch5.date(), {});
    QCOMPARE(result, app::CopyResult::NotWritable);
    QCOMPARE(messages.titles(), QStringList{"Salvare"});
    // The message gives the full name, counter included, so the target is already chosen when
    // writing fails.
    QCOMPARE(messages.calls()[0].text,
             QStringLiteral("Nu pot scrie in ") + blocker + "/Salvari/05032024_0.slr!");
    QCOMPARE(messages.calls()[0].kind, TErori::Kind::Error);
}

void MainWindowTest::menuEntries()
{
    auto program = startIn(Mode::Local);
    TForm3 &window = program->form3();
    window.UnlockButtons(true);
    window.show();
    Messages messages;

    QTest::mouseClick(window.MBut3, Qt::LeftButton);
    // Waits for the menu by polling, as it need not be visible the moment the click returns.
    QTRY_VERIFY(window.PopupMenu2->isVisible());
    QCOMPARE(window.PopupMenu2->actions().size(), 3);
    window.PopupMenu2->hide();

    bool shown = false;
    testenv::whenShown("TLogView", [&shown](QWidget *widget) {
        shown = true;
        static_cast<QDialog *>(widget)->reject();
    });
    // Drops whatever was recorded so far, so the empty lists compared below speak only for the
    // entries triggered from here on.
    messages.clear();
    window.Istoricmodificaridate1->trigger();
    QTRY_VERIFY(shown);
    QCOMPARE(messages.titles(), QStringList());

    // The suggestion window, offering the administration window's locality; cancelled, it
    // reports nothing.
    program->form4().Localit->setText(QStringLiteral("ARAD"));
    QString offered;
    testenv::whenShown("TSugestii", [&offered](QWidget *widget) {
        offered = widget->findChild<QLineEdit *>(QStringLiteral("comuna"))->text();
        static_cast<QDialog *>(widget)->reject();
    });
    window.Condicadesugestii1->trigger();
    // An empty string means the callback has not run yet, so this waits for the window and also
    // requires a filled field.
    QTRY_VERIFY(!offered.isEmpty());
    // Only the start is compared; what follows the slash is left open.
    QVERIFY(offered.startsWith(QStringLiteral("ARAD / ")));
    QCOMPARE(messages.titles(), QStringList());

    // The backup window, closed with Escape, leaves the program running.
    bool backupShown = false;
    // The key goes to the backup window itself. If it reached the main window instead, the close
    // prompt would appear and the titles below would not be empty.
    testenv::whenShown("TForm6", [&backupShown](QWidget *widget) {
        backupShown = true;
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    window.SaveB->trigger();
    QTRY_VERIFY(backupShown);
    QTRY_VERIFY(!program->form6().isVisible());
    QVERIFY(window.isVisible());
    QCOMPARE(messages.titles(), QStringList());
    window.CloseWithoutQuestion();
}

void MainWindowTest::correspondenceFromTheReportsMenu()
{
    auto program = startIn(Mode::Local);
    DataModule &data = program->data();
    // Puts the data folder in place of %1 and uses a new query for each statement, on the session
    // the program itself works with.
    const auto exec = [&data](const QString &statement) {
        engine::Query query(data.session());
        query.setSql({QString(statement).replace("%1", data.DataFolder)});
        query.execSql();
    };
    exec("INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
    exec("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 10, \"POPESCU ION\")");
    // The acts are inserted against their order: first number 2 of 4 March, then number 1 of 1
    // March. The report must list number 1 first, so insertion order alone would not pass.
    exec("INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDACT, NRA, DATAA, TIPACT) VALUES "
         "(1, 10, 1, 2, \"04.03.2024\", \"DECIZIE\")");
    exec("INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDACT, NRA, DATAA, TIPACT) VALUES "
         "(1, 10, 2, 1, \"01.03.2024\", \"CERERE\")");
    TForm3 &window = program->form3();
    window.UnlockButtons(true);
    QStringList opened;
    // Files are recorded instead of opened. The recorder refers to the local list, so it has to be
    // cleared before this function ends.
    FileOpener::setRecorder([&opened](const QString &path) { opened << path; });
    Messages messages;
    const auto choose = [](QWidget *widget) {
        auto *period = static_cast<TPerSelect *>(widget);
        // The limits fall exactly on the dates of the two acts, so both ends of the period have to
        // be included.
        period->Data0->setDate(QDate(2024, 3, 1));
        period->Data1->setDate(QDate(2024, 3, 4));
        period->MemoBut->click();
    };

    testenv::whenShown("TPerSelect", choose);
    window.Corespondenta1->trigger();
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(opened[0], app::windowsFolder() + "/TEMP/Rap0.xls");
    const xls::Workbook report = xls::Workbook::load(opened[0]);
    QCOMPARE(report.cell(1, 1).text, QStringLiteral("Societatea comerciala: ALFA SRL"));
    QCOMPARE(report.cell(4, 1).number, 1.0);
    // Dates are stored as the number of days since 30 December 1899, which makes 1 March 2024 the
    // number 45352.
    QCOMPARE(report.cell(4, 2).number, double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1))));
    QCOMPARE(report.cell(5, 3).text, QStringLiteral("DECIZIE"));
    // Two acts take rows 4 and 5, and nothing may follow them.
    QCOMPARE(report.usedRows(), 5);
    QCOMPARE(messages.titles(), QStringList());

    // "Renunt" makes no report.
    testenv::whenShown("TPerSelect", [](QWidget *widget) {
        static_cast<TPerSelect *>(widget)->CloseBut->click();
    });
    window.Corespondenta1->trigger();
    // There is no event to wait for when nothing should happen, so a report made by mistake gets a
    // moment to show up before the count is compared.
    QTest::qWait(100);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(messages.titles(), QStringList());

    // Without its template the report says what is missing and opens nothing.
    QVERIFY(QFile::remove(data.DataFolder + "/Corespondenta.xls"));
    testenv::whenShown("TPerSelect", choose);
    window.Corespondenta1->trigger();
    QTRY_COMPARE(messages.titles(), QStringList{"Corespondenta"});
    QVERIFY(messages.calls()[0].text.contains(data.DataFolder + "/Corespondenta.xls"));
    // The count still stands at 1, from the first report.
    QCOMPARE(opened.size(), 1);
    FileOpener::clearRecorder();
    window.CloseWithoutQuestion();
}

void MainWindowTest::restoreThroughTheMenuEndsTheRun()
{
    auto program = startIn(Mode::Local);
    DataModule &data = program->data();
    const QString archive = testenv::home() + QStringLiteral("/inainte.slr");
    // Packs the current data first, so that there is a valid archive to load.
    QCOMPARE(backup::AutoSave(data.DataFolder, app::windowsFolder(), archive),
             backup::SaveOutcome::Saved);
    TForm3 &window = program->form3();
    window.UnlockButtons(true);
    Messages messages;
    // "Da" confirms loading and OK dismisses the notice that follows it.
    messages.answer({TErori::Result::Da, TErori::Result::OK});
    QFileDialog *open = program->form6().OpenDialog1;
    // Fills in the dialog's own name field, then accepts by method name, because accept is
    // protected in QFileDialog. The field exists only in Qt's own dialog, not in a native one.
    WhenShown(open, [open, archive] {
        open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(archive);
        QMetaObject::invokeMethod(open, "accept");
    });
    // The steps set each other off: the timer triggers the menu entry, the backup window appears,
    // its load button opens the file dialog, and the code above answers that.
    testenv::whenShown("TForm6", [&](QWidget *) { program->form6().LoadBut->click(); });
    QTimer::singleShot(0, window.SaveB, &QAction::trigger);
    window.Run(); // returns only once the main window closed

    QCOMPARE(messages.titles(), (QStringList{"Incarcare date", "Informatie"}));
    // The data in use before loading must be kept in DataBAK.
    QVERIFY(QFileInfo(data.ProgramFolder + QStringLiteral("/DataBAK/Unitati.DBF")).isFile());
}

void MainWindowTest::leavingTheServerEndsTheRunWithoutQuestion()
{
    auto program = startIn(Mode::Network);
    TForm3 &window = program->form3();
    window.UnlockButtons(true);
    window.show();
    Messages messages;
    messages.answer({TErori::Result::Da, TErori::Result::OK});
    // Called directly on the administration form; the main window has to close as a result, with
    // just the two messages of this action and no question about quitting.
    program->form4().DelCaleBClick();
    QCOMPARE(messages.titles(), (QStringList{"Stergere cale server", "Deconectat de la server"}));
    QVERIFY(!window.isVisible());
    // No copy may be requested either, since the run ends because the data location changed.
    QVERIFY(!window.saveOnExit());
    // The setting reads back empty, so the next start will not look for the server.
    QCOMPARE(program->data().ReadMachineSetting("SERVER"), QString());
}

void MainWindowTest::templateResetThroughTheProgramsCarriedFiles()
{
    // "Initializare model" as the program wires it: a template the program carries comes
    // back with its carried bytes; one it does not carry keeps the user's edit.
    auto program = startIn(Mode::Local);
    const QString data = program->data().DataFolder;
    Messages messages;
    // Covers the whole table of templates, so an entry added there is tested without changes here.
    for (const admin::TemplateEntry &entry : admin::templates()) {
        const QString file = data + u'/' + QLatin1String(entry.fileName);
        QFile edited(file);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("edited by the user");
        // Closing flushes the edit to disk before the reset reads or replaces the file.
        edited.close();
        // Stays null when the program carries no file of that name; this one pointer then decides
        // both the expected message kind and the expected content.
        const app::CarriedFile *carried = nullptr;
        for (const app::CarriedFile &c : app::carriedFiles())
            if (QLatin1String(c.name) == QLatin1String(entry.fileName))
                carried = &c;

        messages.clear();
        messages.answer({TErori::Result::Da, TErori::Result::OK});
        // The action is looked up by the name in the table, which ties each entry to its own menu
        // item.
        program->form4().findChild<QAction *>(QLatin1String(entry.resetName))->trigger();

        QCOMPARE(messages.titles(), (QStringList{"Initializare model", "Initializare model"}));
        // Question and result share a title, so only the kind of the second message tells success
        // from failure.
        QCOMPARE(messages.calls()[1].kind,
                 carried ? TErori::Kind::Information : TErori::Kind::Error);
        QCOMPARE(fileBytes(file),
                 carried ? app::carriedBytes(*carried) : QByteArray("edited by the user"));
    }
}
