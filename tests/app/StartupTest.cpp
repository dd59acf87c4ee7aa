#include "StartupTest.h"

#include "admin/TForm4.h"
#include "app/AppInfo.h"
#include "app/CarriedFiles.h"
#include "app/StartupSequence.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "app/Workstation.h"
#include "backup/Archive.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTest>

#include <ctime>
#include <utime.h>

using testenv::Messages;

namespace {

const QStringList kTables = {"Unitati",  "Salariati", "CIM",        "Acte", "Log",
                             "UnitatiX", "CIMX",      "SalariatiX", "ActeX"};

QString dataFolder()
{
    return app::programFolder() + QStringLiteral("/Data");
}

// Gives the path in the spelling found on disk, so "Unitati" also finds UNITATI.DBF, and an empty
// string when the table is absent.
QString tableFile(const QString &folder, const QString &table)
{
    const QStringList found =
        QDir(folder).entryList({table + ".dbf"}, QDir::Files); // the filter ignores case
    return found.isEmpty() ? QString() : folder + u'/' + found.first();
}

// The part before the slash is the section, so 77/VER reads VER under [77]. A missing file or key
// gives an empty string, which networkFolder() uses to show that a value was not written.
QString iniValue(const QString &file, const QString &key)
{
    return QSettings(file, QSettings::IniFormat).value(key).toString();
}

QString settingsFile(const QString &folder)
{
    return folder + QStringLiteral("/Vemora.set");
}

QString mimePackage()
{
    return testenv::root() + QStringLiteral("/data/mime/packages/vemora-slr.xml");
}

// A database with one unit, saved as an archive under the given name.
QString makeBackup(const QString &name)
{
    Messages messages;
    {
        auto program = testenv::start();
        DataModule &data = program->data();
        data.Sx().setSql({"INSERT INTO " + data.quotedTable("Unitati.dbf") +
                          " (IDUNIT, NUMEU) VALUES (" + data.NextId("IDUNIT") + ", \"ALFA SRL\")"});
        data.Sx().execSql();
    }
    const QString file = testenv::home() + u'/' + name;
    if (backup::AutoSave(dataFolder(), app::windowsFolder(), file) != backup::SaveOutcome::Saved)
        qFatal("the fixture's archive was not saved");
    QDir(app::programFolder()).removeRecursively();
    return file;
}

} // namespace

void StartupTest::init()
{
    testenv::reset();
}

void StartupTest::firstStartOnEmptyProgramFolder()
{
    Messages messages;
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
    auto program = testenv::start({}, now);
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::Run);
    QCOMPARE(messages.titles(), QStringList());

    DataModule &data = program->data();
    QCOMPARE(data.DataFolder, dataFolder());
    QCOMPARE(data.LocalDataFolder, data.DataFolder);
    QVERIFY(data.OpenedBackup.isEmpty());
    QVERIFY(data.WorkstationUser.contains(" - "));
    for (const QString &table : kTables) {
        const QString file = tableFile(data.DataFolder, table);
        QVERIFY2(!file.isEmpty(), qPrintable(table));
        QCOMPARE(testenv::recordsInFile(file), 0);
    }
    // The carried files, with their carried bytes.
    for (const app::CarriedFile &carried : app::carriedFiles()) {
        QFile written(app::carriedPath(data, carried));
        QVERIFY2(written.open(QIODevice::ReadOnly), carried.name);
        QCOMPARE(written.readAll(), app::carriedBytes(carried));
    }
    QVERIFY(QFile::exists(data.DataFolder + "/Cor.dbf"));
    QVERIFY(QFile::exists(data.DataFolder + "/Corespondenta.xls"));
    QVERIFY(QFile::exists(app::programFolder() + "/ico1.ico"));

    const QString settings = settingsFile(data.DataFolder);
    QCOMPARE(iniValue(settings, "77/VER"), QStringLiteral("1.0005"));
    QCOMPARE(iniValue(settings, "CONST/LASTPACK").toLongLong(),
             app::StartupSequence::weeksSinceEpoch(now));
    for (const char *counter : {"IDUNIT", "IDSAL", "IDCIM", "IDACT"})
        QCOMPARE(iniValue(settings, QStringLiteral("INDEX/") + counter), QStringLiteral("1"));
    QCOMPARE(program->form3().modeText(), QStringLiteral("Lucru local."));
    QCOMPARE(program->form3().windowTitle(), QStringLiteral("Vemora  ver.1.0005"));
    QCOMPARE(program->form1().Bar1->maximum(), int(kTables.size()));
    QCOMPARE(program->form1().Bar1->value(), int(kTables.size()));
    QCOMPARE(program->form1().Label5->text(), QStringLiteral("Verific baza de date ..."));
    QVERIFY(program->form1().isHidden());

    const QString machine = data.machineSettingsPath();
    QCOMPARE(iniValue(machine, "77/CALE"), app::programFolder());
    QCOMPARE(iniValue(machine, "77/VER"), QStringLiteral("1.0005"));
    // Without a backup argument a copy in its build tree registers the file type for the user.
    QVERIFY(QFile::exists(mimePackage()));
}

void StartupTest::weeklyPack_data()
{
    // Weeks are whole sevens of days since 30 December 1899. 5 March 2024 is day 45356 and gives
    // 6479, 8 March is day 45359 and still gives 6479, and 9 March is day 45360, exactly 7 times
    // 6480.
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<bool>("packed");
    // The first start is on Tuesday 5 March 2024; the week turns on Saturday at 00:00.
    QTest::newRow("same day") << QDateTime(QDate(2024, 3, 5), QTime(18, 0)) << false;
    QTest::newRow("friday before midnight")
        << QDateTime(QDate(2024, 3, 8), QTime(23, 59, 59)) << false;
    QTest::newRow("saturday midnight") << QDateTime(QDate(2024, 3, 9), QTime(0, 0)) << true;
    QTest::newRow("a year later") << QDateTime(QDate(2025, 3, 5), QTime(9, 0)) << true;
}

void StartupTest::weeklyPack()
{
    QFETCH(QDateTime, second);
    QFETCH(bool, packed);
    Messages messages;
    QString units;
    {
        auto program = testenv::start({}, QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        DataModule &data = program->data();
        units = tableFile(data.DataFolder, "Unitati");
        for (const char *statement : {"INSERT INTO %1 (IDUNIT, NUMEU) VALUES (1, \"ALFA\")",
                                      "INSERT INTO %1 (IDUNIT, NUMEU) VALUES (2, \"BETA\")",
                                      "DELETE FROM %1 WHERE IDUNIT=1"}) {
            data.Sx().setSql({QString::fromLatin1(statement).arg(data.quotedTable("Unitati.dbf"))});
            data.Sx().execSql();
        }
    }
    // DELETE only marks the row. It stays in the file until a pack, which is what tells the two
    // outcomes apart after the second start.
    QCOMPARE(testenv::recordsInFile(units), 2);

    auto program = testenv::start({}, second);
    QCOMPARE(testenv::recordsInFile(units), packed ? 1 : 2);
    QCOMPARE(testenv::liveRecords(units), 1);
    // This holds for the rows without a pack too, because a start in the same week has the same
    // week number.
    QCOMPARE(iniValue(settingsFile(dataFolder()), "CONST/LASTPACK").toLongLong(),
             app::StartupSequence::weeksSinceEpoch(second));
    // The counter follows the table, deleted rows left out.
    QCOMPARE(iniValue(settingsFile(dataFolder()), "INDEX/IDUNIT"), QStringLiteral("3"));
}

void StartupTest::networkFolder_data()
{
    // The files are the names given to the copies on the server. The five tables make a usable
    // folder in whatever letter case, and a single missing one makes the start fall back to local
    // work.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("network");
    QTest::newRow("complete") << QStringList{"Unitati.dbf", "Salariati.dbf", "CIM.dbf", "Acte.dbf",
                                             "Log.dbf"}
                              << true;
    QTest::newRow("names in other letter case")
        << QStringList{"UNITATI.DBF", "salariati.dbf", "Cim.Dbf", "ACTE.dbf", "LOG.DBF"} << true;
    QTest::newRow("without Log.dbf")
        << QStringList{"Unitati.dbf", "Salariati.dbf", "CIM.dbf", "Acte.dbf"} << false;
}

void StartupTest::networkFolder()
{
    QFETCH(QStringList, files);
    QFETCH(bool, network);
    Messages messages;
    // A real database made by a start elsewhere, then copied file by file to the server.
    const QString server = testenv::root() + QStringLiteral("/tmp/server/Baza");
    {
        auto program = testenv::start();
        QDir().mkpath(server);
        for (int i = 0; i < files.size(); ++i)
            QVERIFY(QFile::copy(tableFile(dataFolder(), QFileInfo(files[i]).completeBaseName()),
                                server + u'/' + files[i]));
        QVERIFY(QFile::copy(dataFolder() + "/Vemora.set", server + "/Vemora.set"));
        program->data().WriteMachineSetting("SERVER", server);
        QDir(dataFolder()).removeRecursively();
    }
    const QString lastPack = iniValue(settingsFile(server), "CONST/LASTPACK");

    auto program = testenv::start();
    DataModule &data = program->data();
    QCOMPARE(data.LocalDataFolder, dataFolder());
    if (network) {
        QCOMPARE(messages.titles(), QStringList());
        QCOMPARE(data.DataFolder, server);
        QCOMPARE(program->form3().modeText(), QStringLiteral("Lucru in retea: ") + server);
        QCOMPARE(program->form4().CaleServer->text(), server);
        // No upkeep on the shared folder, and none locally.
        QVERIFY(!QFile::exists(server + QStringLiteral("/Cor.dbf")));
        QVERIFY(tableFile(dataFolder(), "Log").isEmpty());
        QCOMPARE(iniValue(settingsFile(server), "77/VER"), QStringLiteral("1.0005"));
        QCOMPARE(iniValue(settingsFile(server), "CONST/LASTPACK"), lastPack);
    } else {
        QCOMPARE(messages.titles(), QStringList{"Conectare server"});
        QCOMPARE(messages.calls()[0].text,
                 QStringLiteral("Baza de date ") + server +
                     "\r\nNU este accesibila sau este incompleta!"
                     "\r\nVerificati conexiunea si baza si reporniti programul!");
        QCOMPARE(messages.calls()[0].kind, TErori::Kind::Error);
        QCOMPARE(data.DataFolder, dataFolder());
        QCOMPARE(program->form3().modeText(), QStringLiteral("Lucru local."));
        QVERIFY(!tableFile(dataFolder(), "Log").isEmpty());
        // The setting stays: the message comes again until the administrator changes it.
        QCOMPARE(data.ReadMachineSetting("SERVER"), server);
    }
}

// The server folder is never created. An incomplete server gives a message with the same title, so
// the text is checked too: the word for quotation marks shows that the path itself was refused.
void StartupTest::quotedServerFolderIsRefused()
{
    Messages messages;
    const QString server = testenv::root() + QStringLiteral("/tmp/a\"b");
    {
        auto program = testenv::start();
        program->data().WriteMachineSetting("SERVER", server);
    }
    auto program = testenv::start();
    QCOMPARE(messages.titles(), QStringList{"Conectare server"});
    QVERIFY(messages.calls()[0].text.contains("ghilimele"));
    QCOMPARE(program->data().DataFolder, dataFolder());
}

// The archive holds the same data in the four rows, so the file name alone decides whether the
// start works inside it.
void StartupTest::backupFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inside");
    QTest::newRow("slr") << "copie.slr" << true;
    QTest::newRow("capitals") << "COPIE.SLR" << true;
    QTest::newRow("mixed case") << "Copie.Slr" << true;
    QTest::newRow("other extension") << "copie.zip" << false;
}

void StartupTest::backupFile()
{
    QFETCH(QString, name);
    QFETCH(bool, inside);
    const QString file = makeBackup(name);
    // The start inside makeBackup() registered the type; without this removal the later check for
    // a missing package file would fail.
    QFile::remove(mimePackage());

    // A folder left by an earlier run is removed and taken again.
    const QString work = app::windowsFolder() + QStringLiteral("/TEMP/DIR1");
    QDir().mkpath(work + QStringLiteral("/Data/old"));

    Messages messages;
    // reset() leaves the current folder at the test root, so it has to move to the folder of the
    // archive for the bare name to be found.
    QDir::setCurrent(testenv::home());
    auto program = testenv::start({name}); // relative to the current folder
    QCOMPARE(messages.titles(), QStringList());
    DataModule &data = program->data();
    // The argument named an existing file, so the file type is not registered.
    QVERIFY(!QFile::exists(mimePackage()));
    if (!inside) {
        QVERIFY(data.OpenedBackup.isEmpty());
        QCOMPARE(data.DataFolder, dataFolder());
        QCOMPARE(program->form3().modeText(), QStringLiteral("Lucru local."));
        return;
    }
    // The bare name was turned into a full path. It has to be, because the start also changes the
    // current folder, as checked below.
    QCOMPARE(data.OpenedBackup, file);
    QCOMPARE(data.ProgramFolder, work);
    QCOMPARE(data.DataFolder, work + QStringLiteral("/Data"));
    QCOMPARE(data.LocalDataFolder, data.DataFolder);
    QVERIFY(!QFileInfo::exists(work + QStringLiteral("/Data/old")));
    QCOMPARE(QDir::currentPath(), work);
    QCOMPARE(program->form3().modeText(),
             QStringLiteral("Lucru in salvarea: ") + name.toUpper() + QStringLiteral("."));
    QCOMPARE(testenv::liveRecords(tableFile(data.DataFolder, "Unitati")), 1);
    QCOMPARE(iniValue(settingsFile(data.DataFolder), "INDEX/IDUNIT"), QStringLiteral("2"));
    QCOMPARE(iniValue(settingsFile(data.DataFolder), "77/VER"), QStringLiteral("1.0005"));
}

void StartupTest::backupFileWithoutFreeWorkFolder()
{
    // The backup is made first because makeBackup() deletes the program folder, and would take the
    // blocking files with it.
    const QString file = makeBackup("copie.slr");
    // Plain files in the place of every work folder: none of them can be removed as a folder.
    const QString temp = app::windowsFolder() + QStringLiteral("/TEMP");
    QDir().mkpath(temp);
    // The names run from DIR1 to DIR99. One gap would give the start a folder to unpack into, and
    // the message would not come.
    for (int n = 1; n <= 99; ++n) {
        QFile blocker(temp + QStringLiteral("/DIR") + QString::number(n));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    Messages messages;
    auto program = testenv::start({file});
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::End);
    QCOMPARE(messages.titles(), QStringList{"Deschidere Salvare"});
    QCOMPARE(messages.calls()[0].text, QStringLiteral("\r\nNu pot scrie in ") + temp + " !");
    QCOMPARE(messages.calls()[0].kind, TErori::Kind::Error);
}

// A start would write a fresh settings file (counters, version) and so turn a lost password
// into none: it stops first, naming the file and the two ways back.
void StartupTest::lostSettingsEndTheStartInsteadOfDroppingThePassword()
{
    testenv::start();
    const QString settings = dataFolder() + QStringLiteral("/Vemora.set");
    QVERIFY(QFile::remove(settings));

    Messages messages;
    auto program = testenv::start();
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::End);
    QCOMPARE(messages.titles(), QStringList{"Pornire program"});
    QCOMPARE(messages.calls()[0].text,
             QStringLiteral("Fisierul de setari ") + settings +
                 " lipseste, desi baza de date are tabele. Parola de administrator nu poate fi "
                 "verificata: restaurati baza de date dintr-o salvare sau stabiliti o parola "
                 "noua (vemora-admin password).");
    QCOMPARE(messages.calls()[0].kind, TErori::Kind::Error);
    QVERIFY(!QFileInfo::exists(settings));
}

void StartupTest::damagedBackupFileIsNotWorkedIn()
{
    const QString file = makeBackup("copie.slr");
    QFile archive(file);
    QVERIFY(archive.open(QIODevice::ReadWrite));
    const QByteArray whole = archive.readAll();
    // Half a file still exists under a valid name, so the start accepts the argument and fails
    // only on the contents.
    archive.resize(whole.size() / 2);
    archive.close();
    // Read back after the cut, as the reference for the last check that the start did not write to
    // the user's file.
    const QByteArray damaged = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    Messages messages;
    auto program = testenv::start({file});
    // The run ends rather than falling back to the local database, and no work folder is left
    // behind.
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::End);
    QCOMPARE(messages.titles(), QStringList{"Deschidere Salvare"});
    QVERIFY(!QFileInfo::exists(app::windowsFolder() + QStringLiteral("/TEMP/DIR1")));
    QFile again(file);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), damaged);
}

void StartupTest::olderDatabaseGetsTheCarriedWorkbook_data()
{
    // The rows bracket the limit: a database last used by 1.0002, or one with no recorded version,
    // gets the carried workbook, while at 1.0003 the user's own is kept.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("last used by 1.0002") << QByteArray("[77]\r\nVER=1.0002\r\n") << true;
    QTest::newRow("no version") << QByteArray("[CONST]\r\nLOCALIT=Arad\r\n") << true;
    QTest::newRow("last used by 1.0003") << QByteArray("[77]\r\nVER=1.0003\r\n") << false;
}

void StartupTest::olderDatabaseGetsTheCarriedWorkbook()
{
    // The user's workbook, named in other letter case as a copied folder may have it.
    QFETCH(QByteArray, settings);
    QFETCH(bool, replaced);
    QDir().mkpath(dataFolder());
    QFile workbook(dataFolder() + "/CORESPONDENTA.XLS");
    QVERIFY(workbook.open(QIODevice::WriteOnly));
    workbook.write("edited by the user");
    workbook.close();
    QFile settingsFileOnDisk(settingsFile(dataFolder()));
    QVERIFY(settingsFileOnDisk.open(QIODevice::WriteOnly));
    settingsFileOnDisk.write(settings);
    settingsFileOnDisk.close();

    Messages messages;
    auto program = testenv::start();
    // The filter ignores case, so a size of 1 also rules out a new Corespondenta.xls beside the
    // old spelling.
    const QStringList workbooks = QDir(dataFolder()).entryList({"corespondenta.xls"}, QDir::Files);
    QCOMPARE(workbooks.size(), 1);
    QFile now(dataFolder() + u'/' + workbooks[0]);
    QVERIFY(now.open(QIODevice::ReadOnly));
    const app::CarriedFile *carried = nullptr;
    for (const app::CarriedFile &c : app::carriedFiles())
        if (QLatin1String(c.name) == QLatin1String("Corespondenta.xls"))
            carried = &c;
    QVERIFY(carried);
    QCOMPARE(now.readAll(),
             replaced ? app::carriedBytes(*carried) : QByteArray("edited by the user"));
    QCOMPARE(iniValue(settingsFile(dataFolder()), "77/VER"), QStringLiteral("1.0005"));
}

void StartupTest::errorLeavesAClosableWindow()
{
    // A plain file where the database folder belongs: the sequence stops with the error.
    QDir().mkpath(app::programFolder());
    QFile blocker(dataFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Shown as the program shows it: its own timer runs the sequence, and the error is
    // reported there instead of unwinding through the timer's signal.
    Messages messages;
    // testenv::start() is not used here because it catches the exception itself and turns it into
    // a test failure.
    app::Program program({{}, {}, app::systemClock()});
    program.form1().show();
    // The timer fires only while events are handled, so the check waits in a loop that handles
    // them.
    QTRY_COMPARE_WITH_TIMEOUT(messages.titles(), QStringList{"Eroare"}, 5000);
    QCOMPARE(messages.calls()[0].text,
             QStringLiteral("Nu pot crea dosarul ") + dataFolder() + QStringLiteral(" !"));
    QCOMPARE(messages.calls()[0].kind, TErori::Kind::Error);
    QVERIFY(!program.outcome().has_value());
    QVERIFY(program.form1().isVisible());
    // A busy pointer must not be left on, and Escape must still close the window, or the user
    // would be stuck with it after the error.
    QCOMPARE(program.form1().cursor().shape(), Qt::ArrowCursor);
    QTest::keyClick(&program.form1(), Qt::Key_Escape);
    QVERIFY(!program.form1().isVisible());
}

void StartupTest::weeksSinceEpoch_data()
{
    // Day 0 is a Saturday, so weeks turn on Saturdays. 5 January 1900 is day 6 and gives 6 / 7 =
    // 0; 6 January is day 7 and gives 1.
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<qint64>("weeks");
    QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << qint64(0);
    QTest::newRow("friday of the first week")
        << QDateTime(QDate(1900, 1, 5), QTime(23, 59, 59)) << qint64(0);
    QTest::newRow("first saturday") << QDateTime(QDate(1900, 1, 6), QTime(0, 0)) << qint64(1);
    // 5 March 2024 is day 45356.
    QTest::newRow("2024") << QDateTime(QDate(2024, 3, 5), QTime(12, 0)) << qint64(45356 / 7);
}

void StartupTest::weeksSinceEpoch()
{
    QFETCH(QDateTime, moment);
    QFETCH(qint64, weeks);
    QCOMPARE(app::StartupSequence::weeksSinceEpoch(moment), weeks);
}

// A start tells the user, in a message naming it, of each bookkeeping file planted in the
// database folder and leaves it unused; and it removes the unpacked copy of a killed restore.
void StartupTest::plantedBookkeepingAndLeftoversAtStart()
{
    {
        Messages first;
        auto program = testenv::start();
    }
    const QString journal = tableFile(dataFolder(), "Unitati") + "-journal";
    QVERIFY(QFile::link(testenv::home() + "/elsewhere", journal));
    const QString stage = dataFolder() + "/.vemora-replace";
    QVERIFY(QDir().mkpath(stage));
    QFile previous(stage + "/previous");
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write(QFile::encodeName(testenv::home()));
    previous.close();
    const QString killedRestore = app::programFolder() + "/TMP0";
    QVERIFY(QDir().mkpath(killedRestore + "/Data"));
    const time_t then = ::time(nullptr) - 120;
    const utimbuf times{then, then};
    QCOMPARE(::utime(QFile::encodeName(killedRestore).constData(), &times), 0);

    Messages messages;
    auto program = testenv::start();
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::Run);
    QStringList named;
    for (const MessageCall &call : messages.calls()) {
        QCOMPARE(call.title, QStringLiteral("Fisier suspect"));
        QVERIFY2(call.text.contains("NU a fost folosit"), qPrintable(call.text));
        named << call.text.section('\r', 1, 1);
    }
    named.sort();
    QCOMPARE(named, QStringList({stage, journal}));
    QVERIFY(!QFileInfo(journal).isSymLink());
    QVERIFY(QFileInfo::exists(testenv::home()));
    QVERIFY(!QFileInfo::exists(killedRestore));
}
