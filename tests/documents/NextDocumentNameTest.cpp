/*
 * Checks how a free file name for a new document is chosen: the lowest number whose name is
 * neither locked by the office suite nor taken by something that cannot be deleted. The steps of
 * the first test build on each other in one temporary folder, so their order matters. The second
 * test covers the case with no free name, both as an empty result and as an exception with the
 * user's message.
 */
#include "documents/NextDocumentName.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "TestRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NextDocumentNameTest : public ::testing::Test
{
protected:
    QString next() { return documents::NextDocumentName(folder, "CIM", ".rtf"); }
    QString at(const QString &name) const { return folder + u'/' + name; }
    void lock(const QString &name) { writeAll(at(".~lock." + name + "#"), "user,host;"); }

    // Declared before folder, whose initializer calls dir.filePath; members are initialized in
    // declaration order.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("prog/TEMP"));
};

TEST_F(NextDocumentNameTest, TakesTheLowestNameNotHeld)
{
    EXPECT_EQ(next(), at("CIM0.rtf")); // the folder is created on the way
    ASSERT_TRUE(QDir(folder).exists());

    writeAll(at("CIM0.rtf"), "old");
    EXPECT_EQ(next(), at("CIM0.rtf"));
    EXPECT_FALSE(QFile::exists(at("CIM0.rtf"))) << "a closed old document is deleted";

    // Open in the office suite: its lock file holds the name, the document stays.
    writeAll(at("CIM0.rtf"), "open");
    lock("CIM0.rtf");
    EXPECT_EQ(next(), at("CIM1.rtf"));
    EXPECT_EQ(readAll(at("CIM0.rtf")), "open");
    // Closed again: reused.
    QFile::remove(at(".~lock.CIM0.rtf#"));
    EXPECT_EQ(next(), at("CIM0.rtf"));

    // A name whose file cannot be deleted is passed over.
    ASSERT_TRUE(QDir(folder).mkpath("CIM0.rtf/inside"));
    // A directory now bears the name CIM0.rtf, and removing a file does not remove a directory, so
    // the search moves on to 1.
    EXPECT_EQ(next(), at("CIM1.rtf"));
    // Other base names count on their own.
    EXPECT_EQ(documents::NextDocumentName(folder, "Acte", ".rtf"), at("Acte0.rtf"));
}

TEST_F(NextDocumentNameTest, AllHeldGivesNothingAndTheUserIsTold)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Holds 0 to 999. A search that went on to CIM1000.rtf would find it free and fail the test.
    for (int n = 0; n < 1000; ++n)
        lock("CIM" + QString::number(n) + ".rtf");
    EXPECT_EQ(next(), QString());

    engine::Session session;
    DataModule data(session);
    // The TEMP folder is derived from ProgramFolder, so this leads to the same folder as the
    // fixture's.
    data.ProgramFolder = dir.filePath(QStringLiteral("prog"));
    try {
        documents::takeDocumentName(data, "CIM", ".rtf");
        FAIL() << "no name is free";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "Nu mai pot crea documente in " + folder.toStdString() +
                                             ": inchideti documentele deschise!");
    }
    EXPECT_EQ(documents::takeDocumentName(data, "Acte", ".rtf"), at("Acte0.rtf"));
    EXPECT_FALSE(QFile::exists(at("CIM0.rtf")));
}

} // namespace
