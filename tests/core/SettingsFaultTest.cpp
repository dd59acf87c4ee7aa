// Settings files under failing calls, in other line-end forms, and as special files.
#include "FileFaults.h"

#include "core/IniFile.h"
#include "core/SettingsError.h"

#include "files/Hooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using core::IniFile;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsFaults : public testing::Test
{
protected:
    void TearDown() override { files::hooks() = files::defaultHooks(); }
    QStringList folder() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QTemporaryDir dir;
    QString path = dir.filePath("Vemora.set");
};

// Each failing call: the error names the file and the system's reason, the old bytes stay,
// nothing is left beside them, and the counter reads as before.
TEST_F(SettingsFaults, AFailedWriteChangesNothing)
{
    const QByteArray before = "[INDEX]\r\nIDUNIT=5\r\n";
    writeBytes(path, before);
    for (const filefaults::Fault &c : filefaults::durableWriteFaults()) {
        SCOPED_TRACE(c.what);
        c.apply(files::hooks());
        try {
            IniFile(path).setValue("INDEX", "IDUNIT", "900");
            ADD_FAILURE() << "the write went through";
        } catch (const core::SettingsError &e) {
            EXPECT_EQ(e.text(), "Unable to write to " + path + ": " + c.reason);
        }
        files::hooks() = files::defaultHooks();
        EXPECT_EQ(readBytes(path), before);
        EXPECT_EQ(folder(), QStringList{"Vemora.set"});
        EXPECT_EQ(IniFile(path).value("INDEX", "IDUNIT"), QByteArray("5"));
    }
}

// Files written by other editors: a byte-order mark, lines ending in a CR alone. The first
// section is found, and the file keeps its form when written.
TEST_F(SettingsFaults, OtherLineEndFormsAreReadAndKept)
{
    const struct
    {
        const char *what;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[INDEX]\r\nIDUNIT=41\r\n",
         "\xEF\xBB\xBF[INDEX]\r\nIDUNIT=42\r\nIDLOG=2\r\n[CONST]\r\nA=b\r\n"},
        {"CR alone", "[INDEX]\rIDUNIT=41\r", "[INDEX]\rIDUNIT=42\rIDLOG=2\r[CONST]\rA=b\r"},
        {"both", "\xEF\xBB\xBF[INDEX]\rIDUNIT=41",
         "\xEF\xBB\xBF[INDEX]\rIDUNIT=42\rIDLOG=2\r[CONST]\rA=b\r"},
        {"mark alone", "\xEF\xBB\xBF",
         "\xEF\xBB\xBF[INDEX]\r\nIDUNIT=42\r\nIDLOG=2\r\n[CONST]\r\nA=b\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.before);
        if (c.before.contains("IDUNIT"))
            EXPECT_EQ(IniFile(path).value("index", "idunit"), QByteArray("41"));
        else
            IniFile(path).setValue("INDEX", "IDUNIT", "41");
        IniFile(path).update("INDEX", "IDUNIT", [](const std::optional<QByteArray> &v) {
            return QByteArray::number(v.value_or("0").toInt() + 1);
        });
        IniFile(path).setValue("INDEX", "IDLOG", "2");
        IniFile(path).setValue("CONST", "A", "b");
        EXPECT_EQ(readBytes(path), c.after);
    }
}

// A FIFO or a device in the settings file's place is refused at once, never waited on or
// read without end.
TEST_F(SettingsFaults, SpecialFilesAreRefused)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_THROW(IniFile(path).value("INDEX", "IDUNIT"), core::SettingsError);
    EXPECT_THROW(IniFile(path).setValue("INDEX", "IDUNIT", "1"), core::SettingsError);
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0);
    try {
        IniFile(path).value("INDEX", "IDUNIT");
        ADD_FAILURE() << "read /dev/zero";
    } catch (const core::SettingsError &e) {
        EXPECT_EQ(e.text(), "Unable to read " + path + ": Not a regular file");
    }
}

// Written files are the user's alone where the folder is; elsewhere they keep what they had.
TEST_F(SettingsFaults, NewSettingsFilesArePrivate)
{
    IniFile(path).setValue("INDEX", "IDUNIT", "1");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A copy a killed write left behind goes once it is stale; a fresh one may be being written.
TEST_F(SettingsFaults, StaleCopiesOfKilledWritesAreRemoved)
{
    const QString stale = dir.filePath(".Vemora.set.4242-0badf00d.tmp");
    const QString older = dir.filePath(".Vemora.set.Ab12Cd"); // an earlier version's copy
    const QString fresh = dir.filePath(".Vemora.set.4243-0badf00d.tmp");
    for (const QString &p : {stale, older, fresh})
        writeBytes(p, QByteArray(4096, 'x'));
    const time_t then = ::time(nullptr) - 120;
    struct timespec times[2] = {{then, 0}, {then, 0}};
    for (const QString &p : {stale, older})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0), 0);
    IniFile(path).setValue("INDEX", "IDUNIT", "1");
    EXPECT_EQ(folder(), (QStringList{".Vemora.set.4243-0badf00d.tmp", "Vemora.set"}));
}

} // namespace
