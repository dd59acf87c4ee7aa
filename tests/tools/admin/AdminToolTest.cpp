#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome admin(const QStringList &arguments)
{
    QProcess process;
    process.start(VEMORA_ADMIN, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AdminTool : public testing::Test
{
protected:
    QString db() const { return dir.filePath("office/Data"); }
    QStringList files(const QString &folder) const
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    QTemporaryDir dir;
};

TEST_F(AdminTool, InitMakesAFolderReadyForALocalStart)
{
    const Outcome first = admin({"init", db()});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(files(db()), QStringList({"Acte.dbf", "CIM.dbf", "Cor.dbf", "LOG.DBF",
                                        "Salariati.DBF", "Unitati.DBF", "Vemora.set"}));
    EXPECT_EQ(readBytes(db() + "/Cor.dbf"), readBytes(VEMORA_COR_DBF));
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
    EXPECT_EQ(admin({"next-id", db(), "IDCIM"}).out, "1\n");
    EXPECT_EQ(admin({"next-id", db(), "IDCIM"}).out, "2\n");
    EXPECT_EQ(admin({"get", db(), "index", "idcim"}).out, "3\n");

    const QString value = " \"Cluj-Napoca\" ";
    ASSERT_EQ(admin({"set", db(), "CONST", "LOCALIT", value}).exitCode, 0);
    EXPECT_EQ(admin({"get", db(), "Const", "Localit"}).out, value + "\n");
    EXPECT_EQ(admin({"get", db(), "CONST", "MISSING"}).out, "\n");
}

TEST_F(AdminTool, HistoryListsTheLogOldestFirst)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    ASSERT_EQ(admin({"log", db(), "Pornire program"}).exitCode, 0);
    ASSERT_EQ(admin({"log", db(), "Inchidere Program."}).exitCode, 0);
    const Outcome history = admin({"history", db()});
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    const QStringList lines = history.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList first = lines[0].split('\t');
    ASSERT_EQ(first.size(), 5) << lines[0].toStdString();
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(QDate::fromString(first[1], "dd.MM.yyyy"), QDate::currentDate());
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(first[2]).hasMatch());
    EXPECT_EQ(first[3], "Pornire program");
    EXPECT_TRUE(first[4].contains(" - "));
    EXPECT_EQ(lines[1].section('\t', 0, 0), "2");
    EXPECT_EQ(lines[1].section('\t', 3, 3), "Inchidere Program.");
}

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
    ASSERT_EQ(files(restored), files(db()));
    for (const QString &name : files(db()))
        EXPECT_EQ(readBytes(restored + "/" + name), readBytes(db() + "/" + name))
            << name.toStdString();
    EXPECT_EQ(admin({"history", restored}).out.section('\t', 3, 3), "Adaugare Unitate: Alfa");
}

TEST_F(AdminTool, DamagedArchiveLeavesTheFolderAsItWas)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    const QString archive = dir.filePath("copie.slr");
    ASSERT_EQ(admin({"backup", db(), archive}).exitCode, 0);
    QByteArray bytes = readBytes(archive);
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

struct ErrorCase
{
    QStringList arguments; // "@" stands for the temporary folder
    const char *says;
};

class AdminToolErrors : public AdminTool, public testing::WithParamInterface<ErrorCase>
{
};

TEST_P(AdminToolErrors, ExplainOnStandardErrorAndExit1)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    QStringList arguments = GetParam().arguments;
    for (QString &argument : arguments)
        argument.replace("@", dir.path());
    const Outcome run = admin(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("vemora-admin: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().says)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdminToolErrors,
    testing::Values(ErrorCase{{}, "no command"}, ErrorCase{{"frob"}, "unknown command \"frob\""},
                    ErrorCase{{"next-id", "@/office/Data"}, "usage: vemora-admin next-id DIR KEY"},
                    ErrorCase{{"get", "@/none", "INDEX", "IDUNIT"}, "no such folder: "},
                    ErrorCase{{"set", "@/office/Data", "INDEX", "ID=X", "1"}, "cannot be stored"},
                    ErrorCase{{"history", "@/office/Data/a\"b"}, "double quote"},
                    ErrorCase{{"unpack", "@/none.slr", "@/x"}, "no such archive: "},
                    ErrorCase{{"backup", "@/none", "@/x.slr"}, "no such folder: "},
                    ErrorCase{{"backup", "@", "@/x.slr"}, "holds no file to save"}),
    [](const auto &info) { return std::to_string(info.index); });

TEST_F(AdminTool, EngineErrorsReachTheUser)
{
    ASSERT_EQ(admin({"init", db()}).exitCode, 0);
    ASSERT_TRUE(QFile::remove(db() + "/LOG.DBF"));
    const Outcome run = admin({"log", db(), "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("vemora-admin: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Log.dbf", Qt::CaseInsensitive)) << run.err.toStdString();
}

TEST(AdminToolHelp, ListsEveryCommandWithItsArguments)
{
    const Outcome help = admin({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *synopsis :
         {"init DIR", "next-id DIR KEY", "get DIR SECTION KEY", "set DIR SECTION KEY VALUE",
          "log DIR TEXT", "history DIR", "pack DIR", "backup DIR FILE.slr", "unpack FILE.slr DIR"})
        EXPECT_TRUE(help.out.contains(synopsis)) << synopsis;
}

} // namespace
