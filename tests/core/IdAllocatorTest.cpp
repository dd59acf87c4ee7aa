#include "core/DataModule.h"
#include "core/FixedPoint.h"
#include "core/IniFile.h"
#include "core/SettingsError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <set>

namespace {

class IdAllocator : public testing::Test
{
protected:
    // Both folders point to the temporary one, so no test touches real settings.
    IdAllocator() { data.DataFolder = data.LocalDataFolder = dir.path(); }

    // Opens the file anew on each call, and returns "<absent>" for a missing key so that it
    // differs from a stored empty value.
    QString stored(const QString &section, const QString &key) const
    {
        return QString::fromLatin1(
            core::IniFile(data.settingsPath()).value(section, key).value_or("<absent>"));
    }

    // The order matters: session must be built before data, which is constructed from it, and
    // members are destroyed in reverse, so the folder is removed last.
    QTemporaryDir dir;
    engine::Session session;
    DataModule data{session};
};

struct NextIdCase
{
    std::optional<QByteArray> before; // nullopt: key absent
    const char *returned;
    const char *after;
};

class NextIdFromStored : public IdAllocator, public testing::WithParamInterface<NextIdCase>
{
};

TEST_P(NextIdFromStored, ReturnsTheCounterAndLeavesItOneHigher)
{
    const NextIdCase &c = GetParam();
    // Nothing is written for nullopt, so that case also starts without a settings file.
    if (c.before)
        core::IniFile(data.settingsPath()).setValue("INDEX", "IDUNIT", *c.before);
    EXPECT_EQ(data.NextId("IDUNIT"), c.returned);
    EXPECT_EQ(stored("INDEX", "IDUNIT"), c.after);
}

// Missing, empty, zero and unreadable counters all start at 1. A fraction survives: "12.5" is
// handed out as it is and 13.5 is stored. The text is normalized on the way, so "1.0005000"
// returns "1.0005".
INSTANTIATE_TEST_SUITE_P(Cases, NextIdFromStored,
                         testing::Values(NextIdCase{std::nullopt, "1", "2"},
                                         NextIdCase{"", "1", "2"}, NextIdCase{"0", "1", "2"},
                                         NextIdCase{"abc", "1", "2"}, NextIdCase{"41", "41", "42"},
                                         NextIdCase{"12.5", "12.5", "13.5"},
                                         NextIdCase{"1.0005000", "1.0005", "2.0005"},
                                         NextIdCase{" 7", "7", "8"}));

TEST_F(IdAllocator, CountersAreKeptPerKeyInSectionIndex)
{
    EXPECT_EQ(data.NextId("IDSAL"), "1");
    EXPECT_EQ(data.NextId("IDSAL"), "2");
    EXPECT_EQ(data.NextId("idsal"), "3");
    EXPECT_EQ(data.NextId("IDCIM"), "1");
    // SetIdCounter takes ten-thousandths, so 500000 is the id 50.
    data.SetIdCounter("IDCIM", 500000);
    EXPECT_EQ(data.NextId("IDCIM"), "50");
    EXPECT_EQ(stored("INDEX", "IDSAL"), "4");
}

// Several counters drawn in one write hand out what one draw after another would.
TEST_F(IdAllocator, SeveralCountersAtOnceAreEachRaised)
{
    core::IniFile(data.settingsPath()).setValue("INDEX", "IDLOG", "7");
    // The repeated key, in another case, must see the raise made by the first: it gets 8, and 9 is
    // stored.
    EXPECT_EQ(data.NextIds({"IDLOG", "IDCIM", "idlog"}), (QStringList{"7", "1", "8"}));
    EXPECT_EQ(stored("INDEX", "IDLOG"), "9");
    EXPECT_EQ(stored("INDEX", "IDCIM"), "2");
}

// A counter that cannot be raised leaves the ones drawn with it as they were.
TEST_F(IdAllocator, AnExhaustedCounterRaisesNoneDrawnWithIt)
{
    core::IniFile(data.settingsPath()).setValue("INDEX", "IDLOG", "7");
    // One more unit would overflow qint64. IDLOG comes first in the list below, so it would
    // already be at 8 if the counters were written one by one.
    data.SetIdCounter("IDCIM", std::numeric_limits<qint64>::max());
    EXPECT_THROW(data.NextIds({"IDLOG", "IDCIM"}), core::SettingsError);
    EXPECT_EQ(stored("INDEX", "IDLOG"), "7");
}

TEST_F(IdAllocator, SettingsAndCounters)
{
    // Outer blanks and double quotes survive the round trip, but the s with a comma below comes
    // back as the s with a cedilla.
    data.WriteSetting("CONST", "LOCALIT", "  Bra\u0219ov \"2\" ");
    EXPECT_EQ(data.ReadSetting("const", "localit"), "  Bra\u015fov \"2\" ");
    EXPECT_EQ(data.ReadSetting("CONST", "MISSING"), "");

    data.WriteSettingNumber("77", "VER", 10005);
    EXPECT_EQ(stored("77", "VER"), "1.0005");
    EXPECT_EQ(data.ReadSettingNumber("77", "VER"), 10005);

    // ReadCounter falls back to 1 for unreadable text.
    data.WriteSetting("Unitatea Mea", "NRA", "abc");
    EXPECT_EQ(data.ReadCounter("Unitatea Mea", "NRA"), core::fixedpoint::One);
    EXPECT_EQ(data.ReadCounterText("Unitatea Mea", "NRA"), "1");
    data.WriteSetting("Unitatea Mea", "NRA", "15");
    EXPECT_EQ(data.ReadCounterText("unitatea mea", "nra"), "15");
}

TEST_F(IdAllocator, SettingsFileNamedInAnotherCaseIsTheSettingsFile)
{
    QFile file(dir.filePath("VEMORA.SET"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[INDEX]\r\nIDACT=9\r\n");
    file.close();
    // A lookup by exact name would miss this file, return 1 and create a second one beside it.
    EXPECT_EQ(data.NextId("IDACT"), "9");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"VEMORA.SET"});
}

TEST_F(IdAllocator, RefusedWriteRaisesUnableToWrite)
{
    data.DataFolder = dir.filePath("missing/folder");
    try {
        (void)data.NextId("IDUNIT");
        FAIL() << "no error";
    } catch (const core::SettingsError &e) {
        EXPECT_EQ(e.text(), "Unable to write to " + dir.filePath("missing/folder/Vemora.set") +
                                ": No such file or directory");
    }
}

TEST(MachineSettings, LiveInTheConfigurationFolderSection77)
{
    // The variable has to be set before the path is first asked for. It belongs to the whole
    // process, so it is removed at the end to keep later tests from using a deleted folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    EXPECT_EQ(DataModule::machineSettingsPath(), config.path() + "/Vemora/Vemora.ini");
    engine::Session session;
    DataModule data(session);
    EXPECT_EQ(data.ReadMachineSetting("SERVER"), "");
    data.WriteMachineSetting("telefon_fax", "0264 123");
    data.WriteMachineSetting("SERVER", "");
    EXPECT_EQ(data.ReadMachineSetting("Telefon_fax"), "0264 123");
    // An empty value is stored as a present key; ReadMachineSetting alone could not show this,
    // since it returned "" for the missing key too.
    EXPECT_EQ(core::IniFile(DataModule::machineSettingsPath()).value("77", "SERVER"),
              QByteArray(""));
    qunsetenv("XDG_CONFIG_HOME");
}

// Starts all the processes before waiting for the first, so that they overlap. The returned lines
// are grouped by worker and not in the order in which the ids were drawn.
QStringList runWorkers(const QStringList &arguments, int processes)
{
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        workers.push_back(std::make_unique<QProcess>());
        workers.back()->start(VEMORA_SETTINGS_WORKER, arguments);
    }
    QStringList lines;
    for (auto &worker : workers) {
        EXPECT_TRUE(worker->waitForFinished(60000));
        EXPECT_EQ(worker->exitCode(), 0) << worker->readAllStandardError().constData();
        lines +=
            QString::fromLatin1(worker->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    return lines;
}

// Processes allocating from one file at the same moment never get the same id, and no id is
// skipped.
TEST_F(IdAllocator, ProcessesAllocatingAtOnceGetDistinctConsecutiveIds)
{
    constexpr int processes = 8;
    constexpr int each = 60;
    const QStringList ids =
        runWorkers({"next-id", dir.path(), "IDACT", QString::number(each)}, processes);
    std::set<int> distinct;
    for (const QString &id : ids)
        distinct.insert(id.toInt());
    // Eight workers drawing 60 ids each make 480. With 480 distinct ids, the smallest 1 and the
    // largest 480, there can be no gap, and the counter must stand at 481. This assertion also
    // ensures the set is not empty before its ends are read.
    ASSERT_EQ(ids.size(), processes * each);
    EXPECT_EQ(distinct.size(), std::size_t(processes * each));
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), processes * each);
    EXPECT_EQ(stored("INDEX", "IDACT"), QString::number(processes * each + 1));
}

// A writer killed at any moment leaves the old or the new file, never a damaged one.
TEST_F(IdAllocator, WriterKilledMidwayLeavesAWholeFile)
{
    const QString path = dir.filePath("Vemora.set");
    core::IniFile(path).setValue("T", "KEEP", "kept");
    for (int round = 0; round < 10; ++round) {
        QProcess writer;
        writer.start(VEMORA_SETTINGS_WORKER, {"rewrite", path});
        ASSERT_TRUE(writer.waitForStarted());
        // The delay grows from 20 to 83 ms over the ten rounds, so the kill hits the writer at
        // different moments.
        QThread::msleep(20 + round * 7);
        ::kill(pid_t(writer.processId()), SIGKILL);
        // The process must be gone before the file is read, or it could still be changing it.
        writer.waitForFinished();
        EXPECT_EQ(core::IniFile(path).value("T", "KEEP"), QByteArray("kept"));
        // A whole value is one unit repeated 50 times, so a value cut short or mixed from two
        // writes would not match its own first fiftieth repeated. An absent value passes as empty,
        // which covers a kill before the first write.
        const QByteArray value = core::IniFile(path).value("S", "K").value_or(QByteArray());
        const QByteArray unit = value.left(value.size() / 50);
        EXPECT_EQ(value, unit.repeated(50));
    }
}

} // namespace
