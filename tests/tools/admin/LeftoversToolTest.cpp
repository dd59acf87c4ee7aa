// What killed programs and hostile users leave in and beside a database folder, as the next
// run of a tool on the folder finds it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <utime.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void age(const QString &path, int seconds)
{
    const time_t then = ::time(nullptr) - seconds;
    const utimbuf times{then, then};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0) << path.toStdString();
}

int run(const QString &tool, const QStringList &arguments, QString *err = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

class Leftovers : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(run(VEMORA_ADMIN, {"init", db()}), 0); }
    QString db() const { return m_dir.filePath("office/Data"); }
    QString beside(const QString &name) const { return m_dir.filePath("office/" + name); }
    QTemporaryDir m_dir;
};

// A killed settings write and a killed restore's unpacked copy go with the next run of any
// tool on the folder, once a minute old; those of a run still at work stay.
TEST_F(Leftovers, StaleTemporariesGoWithTheNextRun)
{
    const QString units = db() + "/Unitati.DBF";
    const struct
    {
        const char *tool;
        QStringList arguments;
        bool besideToo; // the tool knows the folder, and the scratch folders beside it
    } runs[] = {
        {VEMORA_ADMIN, {"get", db(), "INDEX", "IDUNIT"}, true},
        {VEMORA_SQL, {"-e", "DELETE FROM \"" + units + "\" WHERE IDUNIT = 1"}, false},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.tool);
        const QString settingsCopy = db() + "/.Vemora.set.4242-0badf00d.tmp";
        const QString restoreCopy = beside(".work.4242-0badf00d.tmp");
        const QString freshCopy = db() + "/.Vemora.set.4243-0badf00d.tmp";
        writeFile(settingsCopy, "[INDEX]\nIDUNIT=7\n");
        writeFile(restoreCopy + "/.in-use", "");
        writeFile(restoreCopy + "/archive/Unitati.DBF", "a whole unpacked database");
        writeFile(freshCopy, "[INDEX]\nIDUNIT=8\n");
        age(settingsCopy, 120);
        age(restoreCopy, 120);

        QString err;
        ASSERT_EQ(run(r.tool, r.arguments, &err), 0) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(settingsCopy));
        EXPECT_EQ(QFileInfo::exists(restoreCopy), !r.besideToo);
        EXPECT_TRUE(QFileInfo::exists(freshCopy));
        QDir(restoreCopy).removeRecursively();
    }
}

// A journal planted beside a table is set aside before any command reads the folder, and the
// run says so on standard error, naming it.
TEST_F(Leftovers, PlantedBookkeepingIsSetAsideAndReported)
{
    const QString journal = db() + "/Unitati.DBF-journal";
    ASSERT_TRUE(QFile::link(m_dir.filePath("elsewhere"), journal));
    const QString stage = db() + "/.vemora-replace";
    writeFile(stage + "/journal", "exact");

    QString err;
    ASSERT_EQ(run(VEMORA_ADMIN, {"get", db(), "INDEX", "IDUNIT"}, &err), 0) << err.toStdString();
    EXPECT_TRUE(
        err.contains(journal + " was not used and was set aside as " + journal + ".rejected-"))
        << err.toStdString();
    EXPECT_TRUE(err.contains(stage + " was not used and was set aside as " + stage + ".rejected-"))
        << err.toStdString();
    EXPECT_FALSE(QFileInfo(journal).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(stage));
    EXPECT_TRUE(QFileInfo::exists(db() + "/Unitati.DBF"));
    EXPECT_EQ(QDir(db())
                  .entryList({"*.rejected-*"}, QDir::AllEntries | QDir::Hidden | QDir::System)
                  .size(),
              2);
}

} // namespace
