#include "xls/Workbook.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What one run of the program left behind. A run that crashed has exitCode -1, which no
// expectation of 0 or 1 can match.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs vemora-admin to its end and collects its output, decoded as UTF-8. When temporaryFolder is
// given, the program sees it as TMPDIR, so a test can inspect what is left there without touching
// the system's own temporary folder.
Outcome admin(const QStringList &arguments, const QString &temporaryFolder = {})
{
    QProcess process;
    if (!temporaryFolder.isEmpty()) {
        // setProcessEnvironment replaces the whole environment of the child, so the copy of the
        // system's one keeps the other variables in place.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
        process.setProcessEnvironment(environment);
    }
    process.start(VEMORA_ADMIN, arguments);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return an Outcome.
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    // The exit code of a process means something only after a normal exit, so a crash is mapped to
    // -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A file that cannot be opened gives an empty array, the same as an empty file; the tests that
// compare whole folders therefore check the lists of names as well.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a new temporary folder, removed with the fixture. The database path lies two
// levels below it and neither level exists at the start, so init has to create both.
class AdminTool : public testing::Test
{
protected:
    QString db() const { return dir.filePath("office/Data"); }
    QStringList files(const QString &folder) const
    {
        // Hidden files are listed too, so a scratch or lock file left behind with a leading dot
        // makes a comparison fail.
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // QDir's default order ignores letter case; this sort goes by character code, capitals
        // first, so "CIM.rtf" comes before "Cerere.rtf". The expected lists are written in that
        // order.
        names.sort();
        return names;
    }
    QTemporaryDir dir;
};

TEST_F(AdminTool, InitMakesAFolderReadyForALocalStart)
{
    const Outcome first = admin({"init", db()});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(files(db()),
              QStringList({"ActAditional.rtf", "Acte.dbf", "ActeX.dbf", "Adeverinta.rtf",
                           "AdeverintaSalariat.rtf", "CIM.dbf", "CIM.rtf", "CIMX.dbf", "Cerere.rtf",
                           "Cor.dbf", "Corespondenta.xls", "Decizie.rtf", "Informare.rtf",
                           "LOG.DBF", "Salariati.DBF", "SalariatiX.dbf", "Unitati.DBF",
                           "UnitatiX.dbf", "Vemora.set"}));
    EXPECT_EQ(readBytes(db() + "/Cor.dbf"), readBytes(VEMORA_COR_DBF));
    for (const char *model : {"CIM.rtf", "Cerere.rtf", "ActAditional.rtf", "Decizie.rtf",
                              "Adeverinta.rtf", "Informare.rtf", "AdeverintaSalariat.rtf"})
        EXPECT_EQ(readBytes(db() + '/' + model),
                  readBytes(QStringLiteral(VEMORA_TEMPLATES "/") + model))
            << model;
    for (const char *key : {"IDUNIT", "IDSAL", "IDCIM", "IDACT"})
        EXPECT_EQ(admin({"get", db(), "INDEX", key}).out, "1\n") << key;

    ASSERT_EQ(admin({"log", db(), "Pornire program"}).exitCode, 0);
    const QByteArray table = readBytes(db() + "/LOG.DBF");
    const Outcome again = admin({"init", db()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(readBytes(db() + "/LOG.DBF"), table);
}

TEST_F(AdminTool, CountersAndSettings)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    // next-id prints the stored number and stores the one after it: the two calls print 1 and 2,
    // and get then finds 3. Reading with get does not advance the counter.
    EXPECT_EQ(admin({"next-id", db(), "IDCIM"}).out, "1\n");
    EXPECT_EQ(admin({"next-id", db(), "IDCIM"}).out, "2\n");
    // Section and key are given in lower case here and are still found.
    EXPECT_EQ(admin({"get", db(), "index", "idcim"}).out, "3\n");

    // Outer blanks and quotes are what a reader of settings files tends to strip, so this value
    // shows that set and get hand the text back unchanged.
    const QString value = " \"Cluj-Napoca\" ";
    ASSERT_EQ(admin({"set", db(), "CONST", "LOCALIT", value}).exitCode, 0);
    EXPECT_EQ(admin({"get", db(), "Const", "Localit"}).out, value + "\n");
    // A missing key prints an empty line.
    EXPECT_EQ(admin({"get", db(), "CONST", "MISSING"}).out, "\n");
}

TEST_F(AdminTool, HistoryListsTheLogOldestFirst)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    ASSERT_EQ(admin({"log", db(), "Pornire program"}).exitCode, 0);
    ASSERT_EQ(admin({"log", db(), "Inchidere Program."}).exitCode, 0);
    const Outcome history = admin({"history", db()});
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    // The output ends with a line break, which would otherwise add an empty third part.
    const QStringList lines = history.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split('\t');
    // Five fields separated by tabs: the running number, the date, the time, the text that was
    // logged, and a field holding " - ".
    ASSERT_EQ(first.size(), 5) << lines[0].toStdString();
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(QDate::fromString(first[1], "dd.MM.yyyy"), QDate::currentDate());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(first[2]).hasMatch());
    EXPECT_EQ(first[3], "Pornire program");
    EXPECT_TRUE(first[4].contains(" - "));
    EXPECT_EQ(lines[1].section('\t', 0, 0), "2");
    EXPECT_EQ(lines[1].section('\t', 3, 3), "Inchidere Program.");
}

// Sends a folder through backup and unpack and compares it byte by byte, with a logged entry in it
// so that the tables are not just those of a fresh init.
TEST_F(AdminTool, BackupAndUnpackGiveTheSameFilesBack)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    ASSERT_EQ(admin({"log", db(), "Adaugare Unitate: Alfa"}).exitCode, 0);
    const QString archive = dir.filePath("copie.slr");
    const Outcome saved = admin({"backup", db(), archive});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();

    const QString restored = dir.filePath("restored");
    const Outcome unpacked = admin({"unpack", archive, restored});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err.toStdString();
    // The names are compared first: a missing file would read as empty in the loop below.
    ASSERT_EQ(files(restored), files(db()));
    for (const QString &name : files(db()))
        EXPECT_EQ(readBytes(restored + "/" + name), readBytes(db() + "/" + name))
            << name.toStdString();
    // The log holds one entry, so the fourth tab-separated field of the whole output is that
    // entry's text; the line break comes after the fifth.
    EXPECT_EQ(admin({"history", restored}).out.section('\t', 3, 3), "Adaugare Unitate: Alfa");
}

// Gives the permission bits with set-user-id, set-group-id and sticky; the mask drops the file
// type that st_mode also carries.
mode_t modeOf(const QString &path)
{
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// Folders and files the tools make hold personal codes: their user's alone. A folder its owner
// set up for sharing keeps its permissions, and what is written there follows them.
TEST_F(AdminTool, WhatTheToolsMakeIsTheirUsersAlone)
{
    // Child processes inherit the mask. Under 022 a plainly created folder would get 0755 and a
    // file 0644, so the 0700 and 0600 expected below have to come from the program itself.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    const QString archive = dir.filePath("copie.slr");
    ASSERT_EQ(admin({"backup", db(), archive}).exitCode, 0);
    const QString restored = dir.filePath("restored");
    ASSERT_EQ(admin({"unpack", archive, restored}).exitCode, 0);
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkdir(shared));
    // mkdir is subject to the mask, so the mode is set separately: group-writable, with the
    // set-group-id bit.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02775), 0);
    // Set up by another user, where the test can make it so.
    if (::geteuid() == 0) {
        // Giving a folder to another user takes root; in other runs the folder stays with the
        // test's own user.
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(admin({"init", shared}).exitCode, 0);
    ::umask(mask);

    // The parent "office" is checked too, since init had to create it on the way to the database
    // folder.
    for (const QString &folder : {dir.filePath("office"), db(), restored}) {
        EXPECT_EQ(modeOf(folder), 0700u) << folder.toStdString();
        for (const QString &name : files(folder))
            EXPECT_EQ(modeOf(folder + "/" + name), 0600u) << name.toStdString();
    }
    EXPECT_EQ(modeOf(archive), 0600u);
    EXPECT_EQ(modeOf(shared), 02775u);
    // 0644 is the usual 0666 less the mask 022: in the shared folder the files are not narrowed to
    // their owner.
    for (const QString &name : files(shared))
        EXPECT_EQ(modeOf(shared + "/" + name), 0644u) << name.toStdString();
}

// A save killed with its scratch copy of the database in the temporary folder: the next save
// removes that copy, and leaves none of its own.
TEST_F(AdminTool, ScratchCopiesOfKilledSavesAreRemoved)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    const QString temporary = dir.filePath("tmp");
    const QString killed = temporary + "/.work.4242-0badf00d.tmp";
    ASSERT_TRUE(QDir().mkpath(killed + "/Temp/GMT0"));
    QFile copy(killed + "/Temp/GMT0/Salariati.DBF");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("personal codes");
    copy.close();
    // Creates an empty marker file. The temporary QFile is destroyed at the end of the statement,
    // so the file is closed and no process holds it when the backup runs.
    QFile(killed + "/.in-use").open(QIODevice::WriteOnly);
    // The second argument makes the folder with the leftover copy the program's temporary folder.
    const Outcome saved = admin({"backup", db(), dir.filePath("copie.slr")}, temporary);
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // Hidden entries have to be listed, because the leftover folder's name starts with a dot.
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// Unpacks a shortened archive into a folder that already has a settings file, and expects that
// folder to end up with the same single file and the same bytes.
TEST_F(AdminTool, DamagedArchiveLeavesTheFolderAsItWas)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    const QString archive = dir.filePath("copie.slr");
    ASSERT_EQ(admin({"backup", db(), archive}).exitCode, 0);
    QByteArray bytes = readBytes(archive);
    // Cuts the end off a valid archive, so the file still begins as a proper one.
    bytes.truncate(bytes.size() - 100);
    const QString damaged = dir.filePath("damaged.slr");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const QString target = dir.filePath("target");
    ASSERT_TRUE(QDir().mkpath(target));
    QFile kept(target + "/Vemora.set");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    // The archive's own Vemora.set has IDUNIT=1 from init, so the 7 here tells the old file from
    // an unpacked one.
    kept.write("[INDEX]\r\nIDUNIT=7\r\n");
    kept.close();

    const Outcome run = admin({"unpack", damaged, target});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("vemora-admin: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("damaged")) << run.err.toStdString();
    EXPECT_EQ(files(target), QStringList{"Vemora.set"});
    EXPECT_EQ(readBytes(target + "/Vemora.set"), "[INDEX]\r\nIDUNIT=7\r\n");
    // and no scratch folder is left beside it
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              QStringList({"copie.slr", "damaged.slr", "office", "target"}));
}

// One refused command line and a part of the message it has to give.
struct ErrorCase
{
    QStringList arguments; // "@" stands for the temporary folder
    const char *says;
};

// Joins the temporary folder of AdminTool with a parameter, so each case gets its own database.
class AdminToolErrors : public AdminTool, public testing::WithParamInterface<ErrorCase>
{
};

TEST_P(AdminToolErrors, ExplainOnStandardErrorAndExit1)
{
    // The database is made for each case, even those that name a missing folder, so that
    // "@/office/Data" exists and the refusal comes from the argument under test.
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    QStringList arguments = GetParam().arguments;
    for (QString &argument : arguments)
        argument.replace("@", dir.path());
    // A refusal has exit code 1, nothing on standard output and a message that starts with the
    // program's name, so scripts can tell it from a result.
    const Outcome run = admin(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("vemora-admin: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().says)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdminToolErrors,
    testing::Values(
        ErrorCase{{}, "no command"}, ErrorCase{{"frob"}, "unknown command \"frob\""},
        ErrorCase{{"next-id", "@/office/Data"}, "usage: vemora-admin next-id DIR KEY"},
        ErrorCase{{"get", "@/none", "INDEX", "IDUNIT"}, "no such folder: "},
        ErrorCase{{"set", "@/office/Data", "INDEX", "ID=X", "1"}, "cannot be stored"},
        ErrorCase{{"history", "@/office/Data/a\"b"}, "double quote"},
        ErrorCase{{"unpack", "@/none.slr", "@/x"}, "no such archive: "},
        ErrorCase{{"backup", "@/none", "@/x.slr"}, "no such folder: "},
        ErrorCase{{"backup", "@", "@/x.slr"}, "holds no file to save"},
        ErrorCase{{"report", "@/office/Data", "ALFA", "1.1.2024", "31.12.2024", "@/r.xls"},
                  "not a date in the form dd.MM.yyyy: 1.1.2024"},
        ErrorCase{{"report", "@/office/Data", "ALFA", "15.03.2024", "14.03.2024", "@/r.xls"},
                  "the period ends before it starts"},
        ErrorCase{{"report", "@/office/Data", "ALFA", "01.01.2024", "31.12.2024", "@/r.xls"},
                  "no unit named \"ALFA\" in "},
        ErrorCase{{"list", "@/office/Data", "people"}, "units, employees, contracts or acts"},
        ErrorCase{{"list", "@/office/Data", "employees", "7"}, "no unit with IDUNIT 7"},
        ErrorCase{{"list", "@/office/Data", "acts", "x"}, "not an id: x"}),
    [](const auto &info) { return std::to_string(info.index); });

// Runs statements over the folder's tables; %1 stands for the folder.
void sql(const QString &folder, const QString &statement)
{
    // A failed ASSERT returns from this helper alone; the calling test goes on with the failure
    // recorded.
    QProcess process;
    process.start(VEMORA_SQL, {"-e", QString(statement).replace("%1", folder)});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
}

// Workstations draw ids, a restore of an older archive sets the tables back, and one
// workstation's insert still lands after it: no id given before is handed out again, neither
// the one that landed nor the one the restore took away.
TEST_F(AdminTool, AnIdDrawnBeforeARestoreIsNeverHandedOutAgain)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    const auto addUnit = [&](const QString &id) {
        sql(db(),
            "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (" + id + ", \"U" + id + "\")");
    };
    const auto draw = [&] { return admin({"next-id", db(), "IDUNIT"}).out.trimmed(); };
    for (int i = 0; i < 3; ++i)
        addUnit(draw());
    const QString archive = dir.filePath("older.slr");
    ASSERT_EQ(admin({"backup", db(), archive}).exitCode, 0);
    const QString undone = draw();
    addUnit(undone);
    const QString late = draw();
    ASSERT_EQ(admin({"restore", db(), archive}).exitCode, 0);

    QStringList given{"1", "2", "3", undone, late};
    for (int i = 0; i < 3; ++i) {
        const QString id = draw();
        EXPECT_FALSE(given.contains(id)) << "id " << id.toStdString() << " given twice";
        given.append(id);
        addUnit(id);
        if (i == 0)
            addUnit(late);
    }
}

// The live rows of a table as dbfread reads them: one line per row, its values joined by "|".
QString readByDbfread(const QString &table)
{
    QProcess python;
    python.start(VEMORA_PYTHON, {"-c", R"(
import sys, dbfread
for record in dbfread.DBF(sys.argv[1], encoding="cp1250", char_decode_errors="strict"):
    cells = []
    for value in record.values():
        if hasattr(value, "strftime"):
            value = value.strftime("%d.%m.%Y")
        elif isinstance(value, float) and value.is_integer():
            value = int(value)
        cells.append("" if value is None else str(value))
    print("|".join(cells))
)",
                                 table});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    return QString::fromUtf8(python.readAllStandardOutput());
}

TEST_F(AdminTool, CompanionRowsAreSavedRestoredAndReadByOtherPrograms)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    sql(db(), "INSERT INTO \"%1/UnitatiX.dbf\" (IDUNIT, FORMAJ, CALITATE, CCMDATA, ZIPLATA, "
              "PREAVC) VALUES (3, \"ASOCIATIE\", \"președinte\", \"15.01.2024\", 10, 20)");
    sql(db(), "INSERT INTO \"%1/CIMX.dbf\" (IDUNIT, IDSAL, IDCIM, PROBA, LOCMUNCA, ORAINC, "
              "TIPCTR, CORVER, DATACONS) VALUES (3, 30, 300, 90, \"Brașov, str. Lungă 5\", "
              "\"08:00\", \"ContractIndividualMunca\", 2024, \"02.02.2024\")");
    const QString archive = dir.filePath("copie.slr");
    ASSERT_EQ(admin({"backup", db(), archive}).exitCode, 0);
    sql(db(), "UPDATE \"%1/UnitatiX.dbf\" SET CALITATE=\"administrator\" WHERE IDUNIT=3");
    sql(db(), "DELETE FROM \"%1/CIMX.dbf\" WHERE IDCIM=300");
    const Outcome restored = admin({"restore", db(), archive});
    ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();

    // Code page 1250 keeps s and t with cedilla for their comma-below forms.
    EXPECT_EQ(readByDbfread(db() + "/UnitatiX.dbf"),
              "3|ASOCIATIE|pre\u015Fedinte||15.01.2024|||10|20||\n");
    EXPECT_EQ(readByDbfread(db() + "/CIMX.dbf"),
              "3|30|300|90||Bra\u015Fov, str. Lung\u0103 5||08:00||||||ContractIndividualMunca|"
              "||||2024|02.02.2024\n");
}

TEST_F(AdminTool, DocumentsOfAContractAndItsActs)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    QFile::remove(db() + "/CIM.rtf");
    QFile::remove(db() + "/Decizie.rtf");
    const Outcome restored = admin({"init", db()});
    EXPECT_EQ(restored.out, "writing " + db() + "/CIM.rtf\nwriting " + db() + "/Decizie.rtf\n");
    {
        QFile model(db() + "/Cerere.rtf");
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write("{\\rtf1\\ansi\r\n\\pard [NumeU]/[Nume]/[NrA]/[Obs1]\\par}");
    }
    sql(db(), "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU, RJ) VALUES (1, \"ALFA SRL\", "
              "\"J08/1/2001\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, CNP) VALUES (1, 10, "
              "\"POPESCU ION\", \"1800101080016\")");
    sql(db(), "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, CIMC, NRLUNI, SALAR) "
              "VALUES (1, 10, 100, 7, 1, 6, 1250.5)");
    for (const auto &[id, kind] : {std::pair{"1000", "CERERE"}, std::pair{"1001", "ALTUL"}})
        sql(db(), QStringLiteral("INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, NRA, "
                                 "TIPACT, OBS1) VALUES (1, 10, 100, %2, 12, \"%3\", \"concediu\")")
                      .arg("%1", id, kind));

    const QString contract = dir.filePath("CIM.rtf");
    const Outcome cim = admin({"document", db(), "cim", "100", contract});
    ASSERT_EQ(cim.exitCode, 0) << cim.err.toStdString();
    EXPECT_EQ(cim.out, "writing " + contract + '\n');
    const QByteArray text = readBytes(contract);
    EXPECT_FALSE(text.contains('\n'));
    for (const char *value : {"ALFA SRL", "POPESCU ION", "de 6 luni", "1.250,50 lei", "salariatul"})
        EXPECT_TRUE(text.contains(value)) << value;

    for (const auto &[kind, says] :
         {std::pair{"informare", "INFORMARE"}, {"adeverinta", "ADEVER"}}) {
        const QString out = dir.filePath(QStringLiteral("%1.rtf").arg(kind));
        const Outcome made = admin({"document", db(), kind, "100", out});
        ASSERT_EQ(made.exitCode, 0) << kind << ": " << made.err.toStdString();
        const QByteArray bytes = readBytes(out);
        EXPECT_TRUE(bytes.contains(says) && bytes.contains("POPESCU ION")) << kind;
    }

    const QString request = dir.filePath("Acte.rtf");
    ASSERT_EQ(admin({"document", db(), "act", "1000", request}).exitCode, 0);
    EXPECT_EQ(readBytes(request), "{\\rtf1\\ansi\\pard ALFA SRL/POPESCU ION/12/concediu\\par}");

    struct Refusal
    {
        QStringList arguments;
        const char *says;
    };
    for (const Refusal &r : {Refusal{{"act", "1001"}, "which has no template"},
                             Refusal{{"act", "5"}, "no row of Acte with IDACT 5"},
                             Refusal{{"cim", "x"}, "not an id: x"},
                             Refusal{{"contract", "100"}, "cim, informare, adeverinta or act"}}) {
        const QString out = dir.filePath("refused.rtf");
        const Outcome run = admin(QStringList{"document", db()} + r.arguments + QStringList{out});
        EXPECT_EQ(run.exitCode, 1) << r.says;
        EXPECT_TRUE(run.err.contains(r.says)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << r.says;
    }
    QFile::remove(db() + "/CIM.rtf");
    const Outcome missing = admin({"document", db(), "cim", "100", dir.filePath("none.rtf")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "vemora-admin: Nu gasesc modelul " + db() + "/CIM.rtf!\n");
}

TEST_F(AdminTool, ReportWritesTheCorrespondenceRegisterFromTheFoldersTemplate)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    sql(db(), "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 10, "
              "\"POPESCU ION\")");
    // This act is dated on the last day of the requested period and the next one a day later.
    // Finding the first and not the second shows that the end date is included.
    sql(db(), "INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDACT, NRA, DATAA, TIPACT) VALUES "
              "(1, 10, 1, 4, \"31.12.2024\", \"ADEVERINTA\")");
    sql(db(), "INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDACT, NRA, DATAA, TIPACT) VALUES "
              "(1, 10, 2, 1, \"01.01.2025\", \"CERERE\")");
    const QString out = dir.filePath("registru.xls");
    const Outcome run = admin({"report", db(), "ALFA SRL", "01.01.2024", "31.12.2024", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const xls::Workbook report = xls::Workbook::load(out);
    EXPECT_EQ(report.cell(1, 1).text, QStringLiteral("Societatea comerciala: ALFA SRL"));
    EXPECT_EQ(report.cell(4, 1).number, 4);
    // The cell holds a day number counted from 30.12.1899, the way spreadsheets store dates:
    // 31.12.2024 is 45657.
    EXPECT_EQ(report.cell(4, 2).number, QDate(1899, 12, 30).daysTo(QDate(2024, 12, 31)));
    EXPECT_EQ(report.cell(4, 3).text, QStringLiteral("ADEVERINTA"));
    EXPECT_EQ(report.cell(4, 4).text, QStringLiteral("POPESCU ION"));
    // The one matching act stands in row 4, so a used-row count of 4 proves that the act of
    // 01.01.2025 was left out.
    EXPECT_EQ(report.usedRows(), 4);

    // Without the folder's template the report is refused, and init puts the template back as it
    // does for the documents.
    ASSERT_TRUE(QFile::remove(db() + "/Corespondenta.xls"));
    const Outcome missing = admin({"report", db(), "ALFA SRL", "01.01.2024", "31.12.2024", out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("no report template " + db() + "/Corespondenta.xls"))
        << missing.err.toStdString();
    EXPECT_EQ(admin({"init", db()}).out, "writing " + db() + "/Corespondenta.xls\n");
}

TEST_F(AdminTool, ListPrintsTheIdsTheOtherCommandsTake)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    sql(db(), "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (2, \"BETA \u0218I FIII\")");
    sql(db(), "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 10, "
              "\"M\u00C2NDRU \u00CENGRID\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (2, 20, "
              "\"POPESCU ION\")");
    sql(db(), "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC) VALUES (1, 10, 100, "
              "7, \"02.02.2024\")");
    sql(db(), "INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA, TIPACT) "
              "VALUES (1, 10, 100, 1000, 3, \"05.03.2024\", \"DECIZIE\")");
    struct Listing
    {
        QStringList arguments;
        QString out;
    };
    for (const Listing &l : {
             Listing{{"units"}, "1\tALFA SRL\n2\tBETA \u015EI FIII\n"},
             Listing{{"units", "2"}, "2\tBETA \u015EI FIII\n"},
             Listing{{"employees"}, "10\t1\tM\u00C2NDRU \u00CENGRID\n20\t2\tPOPESCU ION\n"},
             Listing{{"employees", "2"}, "20\t2\tPOPESCU ION\n"},
             Listing{{"contracts", "1"}, "100\t1\t10\t7\t02.02.2024\tM\u00C2NDRU \u00CENGRID\n"},
             Listing{{"contracts", "2"}, ""},
             Listing{{"acts"}, "1000\t1\t100\tDECIZIE\t3\t05.03.2024\tM\u00C2NDRU \u00CENGRID\n"},
         }) {
        const Outcome run = admin(QStringList{"list", db()} + l.arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, l.out) << l.arguments.join(' ').toStdString();
    }
}

// Every special kind of file an output could be pointed at, made in folder.
QStringList specialTargets(const QString &folder, const QString &databaseFile)
{
    const QString fifo = folder + "/fifo";
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = folder + "/socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_TRUE(QDir().mkpath(folder + "/folder"));
    EXPECT_TRUE(QFile::link(databaseFile, folder + "/link"));
    EXPECT_EQ(::link(QFile::encodeName(databaseFile).constData(),
                     QFile::encodeName(folder + "/hard").constData()),
              0);
    QStringList targets{fifo, socketPath, folder + "/folder", folder + "/link", folder + "/hard"};
    // A device of its own, never the machine's: a failing run must not replace /dev/null.
    // Only root may make one.
    const QString device = folder + "/null";
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets.append(device);
    return targets;
}

// An output never replaces a file it is made from, a file of the database folder (by name or
// through a link) or anything but a regular file, and refuses before it writes anything.
TEST_F(AdminTool, OutputsNeverReplaceTheirInputsTheDatabaseOrSpecialFiles)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    sql(db(), "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 10, \"POP\")");
    sql(db(), "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC) VALUES (1, 10, 100, 7)");
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QStringList targets =
        QStringList{db() + "/CIM.rtf", db() + "/Corespondenta.xls", db() + "/Unitati.DBF",
                    db() + "/Vemora.set", db() + "/nou.rtf"} +
        specialTargets(outside, db() + "/Unitati.DBF");
    std::map<QString, QByteArray> before;
    for (const QString &name : files(db()))
        before[name] = readBytes(db() + '/' + name);

    for (const QString &target : targets) {
        for (const QStringList &command :
             {QStringList{"document", db(), "cim", "100", target},
              QStringList{"report", db(), "ALFA SRL", "01.01.2024", "31.12.2024", target},
              QStringList{"backup", db(), target}}) {
            const Outcome run = admin(command);
            EXPECT_EQ(run.exitCode, 1) << command.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains("Refusing to write " + target)) << run.err.toStdString();
        }
    }
    std::map<QString, QByteArray> after;
    for (const QString &name : files(db()))
        after[name] = readBytes(db() + '/' + name);
    EXPECT_EQ(after, before);
    // Each is still what it was.
    for (const auto &[name, type] :
         {std::pair{"fifo", S_IFIFO}, std::pair{"socket", S_IFSOCK}, std::pair{"folder", S_IFDIR},
          std::pair{"link", S_IFLNK}, std::pair{"hard", S_IFREG}, std::pair{"null", S_IFCHR}}) {
        const QString path = outside + '/' + name;
        struct stat st = {};
        if (targets.contains(path)) {
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << name;
            EXPECT_EQ(st.st_mode & S_IFMT, mode_t(type)) << name;
        }
    }
    EXPECT_EQ(QDir(outside + "/folder").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

TEST_F(AdminTool, EngineErrorsReachTheUser)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    // Takes the table away after init, so the failure arises in the engine while the entry is
    // written and not in the checks of the arguments.
    ASSERT_TRUE(QFile::remove(db() + "/LOG.DBF"));
    const Outcome run = admin({"log", db(), "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("vemora-admin: ")) << run.err.toStdString();
    // Letter case is ignored because the message may spell the table's name differently from the
    // file on disk.
    EXPECT_TRUE(run.err.contains("Log.dbf", Qt::CaseInsensitive)) << run.err.toStdString();
}

TEST(AdminToolHelp, ListsEveryCommandWithItsArguments)
{
    const Outcome help = admin({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *synopsis :
         {"init DIR", "next-id DIR KEY", "get DIR SECTION KEY", "set DIR SECTION KEY VALUE",
          "log DIR TEXT", "history DIR", "pack DIR", "document DIR KIND ID OUT",
          "backup DIR FILE.slr", "unpack FILE.slr DIR", "report DIR UNIT FROM TO OUT.xls",
          "list DIR KIND [IDUNIT]"})
        EXPECT_TRUE(help.out.contains(synopsis)) << synopsis;
}

} // namespace

TEST_F(AdminTool, ExpiringListsTheContractsThatEndByStopDate)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    const QDate today = QDate::currentDate();
    const auto day = [&](int offset) { return today.addDays(offset).toString("dd.MM.yyyy"); };
    sql(db(), "INSERT INTO \"%1/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 10, "
              "\"POPESCU ION\")");
    sql(db(), "INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME) VALUES (1, 11, "
              "\"STAN ANA\")");
    struct Contract
    {
        int id, employee, cimc, stopIn;
    };
    for (const Contract &c :
         {Contract{100, 10, 1, 20}, Contract{101, 11, 1, -3}, Contract{102, 11, 0, 5},
          Contract{103, 10, 1, 40}, Contract{104, 10, 1, 6}})
        sql(db(), "INSERT INTO \"%1/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, CIMC, DATASTOP) "
                  "VALUES (1, " +
                      QStringList{QString::number(c.employee), QString::number(c.id),
                                  QString::number(c.id - 90), '"' + day(-300) + '"',
                                  QString::number(c.cimc), '"' + day(c.stopIn) + '"'}
                          .join(", ") +
                      ")");
    // The last contract was prolonged a week ago.
    sql(db(), "INSERT INTO \"%1/Acte.dbf\" (IDUNIT, IDSAL, IDCIM, IDACT, NRA, DATAA, TIPACT) "
              "VALUES (1, 10, 104, 1, 1, \"" +
                  day(-7) + "\", \"ACT ADITIONAL\")");

    const QString contractDate = day(-300);
    const QString expected = "ALFA SRL\tSTAN ANA\t11\t" + contractDate + '\t' + day(-3) +
                             "\t-3\n"
                             "ALFA SRL\tPOPESCU ION\t10\t" +
                             contractDate + '\t' + day(20) + "\t20\n";
    const Outcome run = admin({"expiring", db()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(admin({"expiring", db(), "40"}).out,
              expected + "ALFA SRL\tPOPESCU ION\t13\t" + contractDate + '\t' + day(40) + "\t40\n");
    EXPECT_EQ(admin({"expiring", db(), "0"}).out,
              "ALFA SRL\tSTAN ANA\t11\t" + contractDate + '\t' + day(-3) + "\t-3\n");
    const Outcome refused = admin({"expiring", db(), "-2"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "vemora-admin: not a number of days from 0 to 3650: -2\n");
}
