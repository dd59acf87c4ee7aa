#include "core/IniFile.h"
#include "core/IniText.h"
#include "core/SettingsError.h"

#include "engine/dbf/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using core::IniFile;
using core::IniText;

namespace {

// A file that cannot be opened reads as empty, so tests that must tell a missing file from an
// empty one ask QFile::exists.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT_TRUE leaves only this helper, so the calling test goes on. The QFile closes on
// return, which flushes the bytes before the test uses the path.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The lines cover a key before any section, spaces around names, equals signs inside a value, a
// line without one, and a second [index] that must not be searched. The last line has no line end,
// so adding a section after it has to supply one. The literal is split after 0xAA because the c of
// coala would otherwise be read as another hex digit.
const QByteArray Sample = "; remark\r\n"
                          "stray=before any section\r\n"
                          "[INDEX]\r\n"
                          "IDUNIT=12.5\r\n"
                          "idsal = 7\r\n"
                          "  IDCIM=3\r\n"
                          "\r\n"
                          "[  Const  ]\r\n"
                          "LOCALIT=  Cluj \"centru\"  \r\n"
                          "EMPTY=\r\n"
                          "A=b=c\r\n"
                          "no equals sign here\r\n"
                          "[\xAA"
                          "coala]\r\n"
                          "NRA=4\r\n"
                          "[index]\r\n"
                          "IDUNIT=a later section of the same name\r\n"
                          "IDACT=99";

struct LookupCase
{
    const char *section;
    const char *key;
    // std::nullopt means the key is not found; an empty array means it is there with nothing after
    // the equals sign.
    std::optional<QByteArray> expected;
};

class SettingsLookup : public testing::TestWithParam<LookupCase>
{
};

TEST_P(SettingsLookup, FindsTheFirstMatchingSectionAndKey)
{
    const LookupCase &c = GetParam();
    // The names arrive as Unicode while Sample holds code page bytes. 0xAA is the capital S with
    // cedilla in Windows-1250 and the UTF-8 pair C5 9F is the small one, so that match needs both
    // conversion and case folding.
    EXPECT_EQ(IniText(Sample).value(QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
              c.expected)
        << c.section << " / " << c.key;
}

// Spaces around a key are dropped but those in a value stay: "idsal = 7" gives the value 7 with a
// space before it. IDACT is absent because it stands only in the second section named index, and
// stray because it comes before any header.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLookup,
    testing::Values(LookupCase{"INDEX", "IDUNIT", "12.5"}, LookupCase{"index", "idUnit", "12.5"},
                    LookupCase{"INDEX", "IDSAL", " 7"}, LookupCase{"INDEX", "IDCIM", "3"},
                    LookupCase{"CONST", "LOCALIT", "  Cluj \"centru\"  "},
                    LookupCase{"const", "empty", ""}, LookupCase{"CONST", "A", "b=c"},
                    // letters of the code page compare without regard to case too
                    LookupCase{"\xc5\x9f"
                               "COALA",
                               "nra", "4"},
                    LookupCase{"INDEX", "IDACT", std::nullopt},
                    LookupCase{"INDEX", "LOCALIT", std::nullopt},
                    LookupCase{"NONE", "IDUNIT", std::nullopt},
                    LookupCase{"INDEX", "stray", std::nullopt}));

TEST(SettingsText, LineEndsWithoutCarriageReturnAndAtTheEndOfTheFile)
{
    // The space before the line feed belongs to the value; only the line end is taken off.
    const IniText text(QByteArray("[S]\nK=v \n[T]\nL=last"));
    EXPECT_EQ(text.value("S", "K"), QByteArray("v "));
    EXPECT_EQ(text.value("T", "L"), QByteArray("last"));
}

// Every value comes back as it went in, whatever else the file holds.
TEST(SettingsText, ValuesReadBackByteForByte)
{
    // Starting at 32 leaves out CR and LF, which would end the line. The 150 bytes up to 181
    // include the quote, bracket, semicolon and equals sign.
    QByteArray everyByte;
    for (int b = 32; b <= 181; ++b)
        everyByte += char(b);
    const QList<QByteArray> values = {"",      " lead", "trail ", "\"quoted\"", " \" ",
                                      "a=b=c", "[x]",   ";x",     everyByte,    "\xde\xfe"};
    for (const QByteArray &value : values) {
        IniText text(Sample);
        // The first write replaces an existing value, the second adds a section that Sample does
        // not have.
        ASSERT_TRUE(text.setValue("Const", "LOCALIT", value));
        ASSERT_TRUE(text.setValue("INIT", "WIN", value));
        EXPECT_EQ(text.value("CONST", "localit"), value);
        EXPECT_EQ(text.value("init", "win"), value);
        // Parsing the bytes afresh shows that the neighbouring keys survive in the text itself,
        // not just in the edited object.
        EXPECT_EQ(IniText(text.bytes()).value("CONST", "A"), QByteArray("b=c"));
        EXPECT_EQ(IniText(text.bytes()).value("INDEX", "IDUNIT"), QByteArray("12.5"));
    }
}

struct EditCase
{
    // Shown only in the failure message. googletest does not accept spaces or punctuation in a
    // test name, so the cases are named by their index.
    const char *name;
    QByteArray before;
    const char *section;
    const char *key;
    QByteArray value;
    // The whole expected text, so an unwanted change anywhere else in it fails the case too.
    QByteArray after;
};

class SettingsEdit : public testing::TestWithParam<EditCase>
{
};

TEST_P(SettingsEdit, ChangesOnlyWhatItMust)
{
    IniText text(GetParam().before);
    ASSERT_TRUE(text.setValue(GetParam().section, GetParam().key, GetParam().value));
    EXPECT_EQ(text.bytes(), GetParam().after) << GetParam().name;
}

// New lines take the line end already in use, or CRLF when there is none. A key added after an
// unfinished last line leaves the text unfinished, while a new section gets a closing line end. In
// these cases a lone CR at the very end counts as half a CRLF and is completed: "[a]" with a CR
// gains a line feed before y=2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsEdit,
    testing::Values(EditCase{"new file", "", "INDEX", "IDLOG", "2", "[INDEX]\r\nIDLOG=2\r\n"},
                    EditCase{"existing key keeps its spelling and neighbours",
                             "[a]\r\n Key =1\r\nb=2\r\n", "A", "KEY", "10",
                             "[a]\r\n Key =10\r\nb=2\r\n"},
                    EditCase{"new key at the end of its section, before blank lines",
                             "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
                             "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
                    EditCase{"new key in an empty last section without a line end", "[a]\nx=1\n[b]",
                             "b", "y", "2", "[a]\nx=1\n[b]\ny=2"},
                    EditCase{"new key after a last line without a line end", "[a]\nx=1", "a", "y",
                             "2", "[a]\nx=1\ny=2"},
                    EditCase{"new section keeps the file's line ends", "[a]\nx=1", "b", "y", "2",
                             "[a]\nx=1\n[b]\ny=2\n"},
                    EditCase{"header ending in a lone CR at the end of the file", "[a]\r", "a", "y",
                             "2", "[a]\r\ny=2"},
                    EditCase{"new section after a last line ending in a lone CR", "[a]\r\nx=1\r",
                             "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
                    EditCase{"only the first of two same-named sections changes",
                             "[a]\nx=1\n[A]\nx=2\n", "a", "x", "9", "[a]\nx=9\n[A]\nx=2\n"}),
    [](const testing::TestParamInfo<EditCase> &info) { return std::to_string(info.index); });

struct RefusedCase
{
    const char *section;
    const char *key;
    QByteArray value;
};

class SettingsRefused : public testing::TestWithParam<RefusedCase>
{
};

// What a line-based file cannot hold is refused before anything is written.
TEST_P(SettingsRefused, LeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vemora.set");
    writeBytes(path, Sample);
    EXPECT_THROW(IniFile(path).setValue(GetParam().section, GetParam().key, GetParam().value),
                 core::SettingsError);
    EXPECT_EQ(readBytes(path), Sample);

    // The same write to a path without a file must not leave an empty or partial one behind.
    const QString absent = dir.filePath("absent.set");
    EXPECT_THROW(IniFile(absent).setValue(GetParam().section, GetParam().key, GetParam().value),
                 core::SettingsError);
    EXPECT_FALSE(QFile::exists(absent));
}

// A line break would end the value early, ] would close the header too soon, K=1 would split at
// its equals sign and [K would look like a header. A key of one space counts as empty, since
// spaces around keys are dropped.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsRefused,
                         testing::Values(RefusedCase{"INDEX", "K", "two\r\nlines"},
                                         RefusedCase{"INDEX", "K", "line\n"},
                                         RefusedCase{"IN]DEX", "K", "v"},
                                         RefusedCase{"INDEX", "K=1", "v"},
                                         RefusedCase{"INDEX", "[K", "v"}, RefusedCase{"", "K", "v"},
                                         RefusedCase{"INDEX", " ", "v"}));

// What reads as settings at all: a database whose file does not has lost its password.
TEST(SettingsText, TellsSettingsFromOtherBytes)
{
    const struct
    {
        QByteArray bytes;
        bool settings;
    } cases[] = {
        {"[INDEX]\r\nIDUNIT=7\r\n", true},
        {"\xEF\xBB\xBF[INIT]\nWIN=\n\n; comment\n[77]\r\nVER=1.0005", true},
        {"[INDEX]\rIDUNIT=7\r", true},
        {QByteArray("[INDEX]\r\nIDUNIT=7\0junk\r\n", 20), true}, // a counter's matter
        {"  [CONST]  \n  LOCALIT = Cluj \n", true},
        {"", false},
        {"\r\n \r\n", false},
        {"IDUNIT=7\r\n", false}, // no section
        {"[INDEX\r\nIDUNIT=7\r\n", false},
        {"[INDEX]\r\nIDUNIT 7\r\n", false},
        {"[INDEX]\r\n=7\r\n", false},
        {QByteArray("\x03\x7c\x01\x05\x00\x00\x00\xa1\x00\x21", 10), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::IniText(c.bytes).isSettingsText(), c.settings) << c.bytes.toStdString();
}

TEST(SettingsFile, MissingFileReadsAsAbsentAndIsCreatedByTheFirstWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vemora.set");
    EXPECT_EQ(IniFile(path).value("INDEX", "IDUNIT"), std::nullopt);
    EXPECT_FALSE(QFile::exists(path));

    IniFile(path).setValue("CONST", "LOCALIT", "");
    // The optional must hold an empty array here: a key set to nothing is still present, unlike
    // the missing one above.
    EXPECT_EQ(IniFile(path).value("const", "localit"), QByteArray(""));
    // nothing but the settings file is left in the folder
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vemora.set"});
}

TEST(SettingsFile, RefusedWriteNamesTheFile)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("plain"), "not a folder");
    // Using a regular file as a folder makes the system refuse the path for any user, root
    // included, which taking away permissions would not do.
    const QString path = dir.filePath("plain/Vemora.set");
    try {
        IniFile(path).setValue("INDEX", "IDUNIT", "1");
        FAIL() << "the write went through";
    } catch (const core::SettingsError &e) {
        EXPECT_EQ(e.text(), "Unable to write to " + path + ": Not a directory");
        EXPECT_EQ(std::string(e.what()), e.text().toStdString());
    }
}

TEST(SettingsFile, ExceptionInAnUpdateWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vemora.set");
    writeBytes(path, Sample);
    // The callback gets the old value and returns the new one, so throwing there stops the update
    // between read and write. Its return type is spelled out because a body that only throws would
    // be deduced as void.
    EXPECT_THROW(IniFile(path).update("INDEX", "IDUNIT",
                                      [](const std::optional<QByteArray> &) -> QByteArray {
                                          throw std::runtime_error("no");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(readBytes(path), Sample);
}

TEST(SettingsFile, KeepsTheFilePermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vemora.set");
    writeBytes(path, Sample);
    // This is mode 0666, which the usual umask denies to a newly created file, so a rewrite
    // through a new file has to carry the mode over.
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                        QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    IniFile(path).setValue("INDEX", "IDUNIT", "13.5");
    // QFile also reports the current user's own rights as ReadUser and WriteUser; they are masked
    // out because shared holds just owner, group and other bits.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), shared);
}

// Readers running beside a writer see every key of the file each time: a rewrite is never
// visible half done.
TEST(SettingsFile, ReadersNeverSeeAHalfWrittenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vemora.set");
    QByteArray big;
    // Nearly 45 KB with [LAST] at the very end, so a file cut short loses the key the reader looks
    // for.
    for (int i = 0; i < 400; ++i)
        big += "[S" + QByteArray::number(i) + "]\r\nK=" + QByteArray(100, 'x') + "\r\n";
    writeBytes(path, big + "[LAST]\r\nK=0\r\n");

    std::atomic<bool> done = false;
    std::thread writer([&] {
        // Lengths vary from 100 to 106 bytes, which moves the text behind the changed section,
        // [LAST] included.
        for (int i = 1; i <= 200; ++i)
            IniFile(path).setValue("S" + QString::number(i % 400), "K",
                                   QByteArray(100 + i % 7, 'y'));
        done = true;
    });
    int reads = 0;
    int missing = 0;
    // The second condition forces one read even if the writer finishes before the loop starts;
    // without it the test could pass having checked nothing.
    while (!done || reads == 0) {
        ++reads;
        if (!IniFile(path).value("LAST", "K"))
            ++missing;
    }
    writer.join();
    EXPECT_EQ(missing, 0) << "of " << reads << " reads";
}

} // namespace
