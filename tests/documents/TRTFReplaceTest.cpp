#include "documents/TRTFReplace.h"

#include "files/Hooks.h"
#include "TestRows.h"
#include "ui/FileOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class TRTFReplaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder holds a pointer to this fixture, which is why TearDown has to clear it
        // before the fixture is destroyed.
        FileOpener::setRecorder([this](const QString &path) { opened << path; });
        rtf.RTFSursa = dir.filePath(QStringLiteral("model.rtf"));
        rtf.RTFDest = dir.filePath(QStringLiteral("doc.rtf"));
    }
    void TearDown() override { FileOpener::clearRecorder(); }

    // The message ReplaceAll stops with; empty when it does not stop.
    std::string replaceAllError()
    {
        try {
            rtf.ReplaceAll();
        } catch (const std::exception &e) {
            return e.what();
        }
        return {};
    }

    QTemporaryDir dir;
    TRTFReplace rtf;
    QStringList opened;
};

// The first \pard stands in the third line, after leading blanks and the last header group. The
// key [NumeU] is split over two lines, so it is found just when line ends are dropped.
const QByteArray kTemplate = "{\\rtf1\\ansi\\ansicpg1250\r\n"
                             "{\\fonttbl{\\f0 Times New Roman;}}\r\n"
                             "  {\\info{\\title t}} \\pard\\plain [Nume] si [NUME]\\par\r\n"
                             "[Nu\r\nmeU]\\par\r\n"
                             "}\r\n";

TEST_F(TRTFReplaceTest, PrepareLooksWithoutWritingAndEmptiesThePairs)
{
    writeAll(rtf.RTFSursa, kTemplate);
    rtf.AddPair(QStringLiteral("[OLD]"), QStringLiteral("x"));
    ASSERT_TRUE(rtf.Prepare());
    EXPECT_TRUE(rtf.pairs().isEmpty());
    EXPECT_FALSE(QFile::exists(rtf.RTFDest));
}

TEST_F(TRTFReplaceTest, PrepareRefusesAndKeepsThePairs)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"missing template", [] {}},
        {"empty template", [&] { writeAll(rtf.RTFSursa, QByteArray()); }},
        {"destination folder missing",
         [&] {
             writeAll(rtf.RTFSursa, kTemplate);
             rtf.RTFDest = dir.filePath(QStringLiteral("nu/exista/doc.rtf"));
         }},
    };
    // Added once, before the loop: the pair has to outlast three refused calls in a row.
    rtf.AddPair(QStringLiteral("[A]"), QStringLiteral("1"));
    for (const Case &c : cases) {
        // Undoes the case before: the template goes away and the destination is set back, as the
        // last case points it elsewhere.
        QFile::remove(rtf.RTFSursa);
        rtf.RTFDest = dir.filePath(QStringLiteral("doc.rtf"));
        c.arrange();
        EXPECT_FALSE(rtf.Prepare()) << c.name;
        ASSERT_EQ(rtf.pairs().size(), 1) << c.name;
        EXPECT_EQ(rtf.pairs().first().key, "[A]") << c.name;
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("doc.rtf")))) << c.name;
    }
}

TEST_F(TRTFReplaceTest, ReplaceAllWritesOneLineAndOpensIt)
{
    writeAll(rtf.RTFSursa, kTemplate);
    ASSERT_TRUE(rtf.Prepare());
    rtf.AddPair(QStringLiteral("[NUME]"), QString::fromUtf8("Ţugui {Ana}\r\nC:\\x"));
    rtf.AddPair(QStringLiteral("[NUMEU]"), QStringLiteral("[NUME]"));
    EXPECT_EQ(replaceAllError(), "");
    const QByteArray doc = readAll(rtf.RTFDest);
    EXPECT_EQ(doc, "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Times New Roman;}}"
                   "  {\\info{\\title t}} \\pard\\plain \\u538\\'deugui (Ana)\\line C:\\\\x si "
                   "\\u538\\'deugui (Ana)\\line C:\\\\x\\par[NUME]\\par}");
    EXPECT_EQ(opened, QStringList{rtf.RTFDest});
}

// What the file layer was asked for while a document was made.
struct Calls
{
    static inline QByteArray templatePath;
    static inline QByteArray documentPath;
    static inline int templateOpens = 0;
    static inline int documentRenames = 0;
    static inline int documentOpens = 0;
};

TEST_F(TRTFReplaceTest, TheTemplateIsReadOnceAndTheDocumentWrittenOnce)
{
    writeAll(rtf.RTFSursa, kTemplate);
    Calls::templatePath = files::encodeName(rtf.RTFSursa);
    Calls::documentPath = files::encodeName(rtf.RTFDest);
    struct Restore
    {
        ~Restore() { files::hooks() = files::defaultHooks(); }
    } restore;
    files::hooks().open = [](const char *path, int flags, mode_t mode) {
        if (Calls::templatePath == path)
            ++Calls::templateOpens;
        if (Calls::documentPath == path)
            ++Calls::documentOpens;
        return files::defaultHooks().open(path, flags, mode);
    };
    files::hooks().rename = [](const char *from, const char *to) {
        if (Calls::documentPath == to)
            ++Calls::documentRenames;
        return files::defaultHooks().rename(from, to);
    };
    ASSERT_TRUE(rtf.Prepare());
    rtf.AddPair(QStringLiteral("[NUME]"), QStringLiteral("ION"));
    rtf.ReplaceAll();
    EXPECT_EQ(Calls::templateOpens, 1);
    EXPECT_EQ(Calls::documentRenames, 1) << "the whole document, once, under its name";
    EXPECT_EQ(Calls::documentOpens, 0) << "nothing written in place";
    EXPECT_TRUE(readAll(rtf.RTFDest).contains("ION si ION"));
}

TEST_F(TRTFReplaceTest, ReplaceAllStopsWithTheUsersMessageAndOpensNothing)
{
    const std::string model = rtf.RTFSursa.toStdString();
    // The three failures come in the order of the work: no template, an empty one, then a
    // destination that cannot be written. For the last one just the path is required in the
    // message.
    EXPECT_EQ(replaceAllError(), "Nu gasesc modelul " + model + "!");
    writeAll(rtf.RTFSursa, QByteArray());
    EXPECT_EQ(replaceAllError(), "Modelul " + model + " este gol!");
    writeAll(rtf.RTFSursa, kTemplate);
    rtf.RTFDest = dir.filePath(QStringLiteral("nu/doc.rtf"));
    EXPECT_NE(replaceAllError().find(rtf.RTFDest.toStdString()), std::string::npos);
    EXPECT_TRUE(opened.isEmpty());
}

// A document written over the template it is filled from (or a hard link to it) would cut
// the template down to one document; nothing is written or opened.
TEST_F(TRTFReplaceTest, ADocumentOverItsOwnTemplateIsRefused)
{
    writeAll(rtf.RTFSursa, kTemplate);
    const QString hardLink = dir.filePath(QStringLiteral("acelasi.rtf"));
    ASSERT_EQ(::link(QFile::encodeName(rtf.RTFSursa).constData(),
                     QFile::encodeName(hardLink).constData()),
              0);
    for (const QString &dest : {rtf.RTFSursa, hardLink}) {
        rtf.RTFDest = dest;
        rtf.AddPair(QStringLiteral("[NUME]"), QStringLiteral("ION"));
        EXPECT_EQ(replaceAllError(), "Refusing to write " + dest.toStdString() + ": it is " +
                                         rtf.RTFSursa.toStdString() +
                                         ", which the output is made from");
    }
    EXPECT_EQ(readAll(rtf.RTFSursa), kTemplate);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TRTFReplaceTest, OpenDestNeedsAPathWithAFolder)
{
    for (const QString &dest : {QString(), QStringLiteral("doc.rtf")}) {
        rtf.RTFDest = dest;
        rtf.OpenDest();
    }
    EXPECT_TRUE(opened.isEmpty());
    // No file was written in this test, so the recorded path shows that OpenDest goes by the form
    // of the path and does not require the file to exist.
    rtf.RTFDest = dir.filePath(QStringLiteral("model.rtf"));
    rtf.OpenDest();
    EXPECT_EQ(opened, QStringList{rtf.RTFDest});
}

} // namespace
