#include "reges/Entries.h"

#include "core/DataModule.h"
#include "engine/sql/Session.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace reges;

struct Folder
{
    QTemporaryDir dir;
    engine::Session session;
    DataModule dm{session};
    Folder()
    {
        dm.ProgramFolder = dm.DataFolder = dm.LocalDataFolder = dir.path();
        dm.CreateTables();
    }
};

StoredEntry accepted()
{
    StoredEntry e;
    e.messageId = newMessageId();
    e.operation = QStringLiteral("AdaugareContract");
    e.unitId = 3;
    e.employeeId = 41;
    e.contractId = 57;
    e.state = StoredState::Accepted;
    e.changed = QDate(2026, 3, 1);
    e.receipt = QStringLiteral("6f1d0c3e-7f57-4c1b-9a86-0d6a37d1a2b4");
    e.employeeRef = QStringLiteral("beee0a8b-4dca-41bc-906c-e79627452b1e");
    e.contractRef = QStringLiteral("0c2e8adf-44dc-4a41-b1e5-3c4013f306ac");
    // Longer than one column, and with a blank where the first column ends.
    e.values = QString(249, QLatin1Char('a')) + QStringLiteral(" b") + QString(100, 'c');
    return e;
}

TEST(Entries, aFolderWithoutTheTableReadsAsHavingNone)
{
    Folder f;
    EXPECT_TRUE(ReadEntries(f.dm).empty());
}

TEST(Entries, aRowIsWrittenReadAndReplacedByItsMessageId)
{
    Folder f;
    const StoredEntry first = accepted();
    StoredEntry second = accepted();
    second.operation = QStringLiteral("InregistrareSalariat");
    second.state = StoredState::Sending;
    WriteEntry(f.dm, first);
    WriteEntry(f.dm, second);

    second.state = StoredState::Refused;
    second.explanation = QStringLiteral("Salariatul exist\u0103 deja \"in\" registru");
    WriteEntry(f.dm, second);

    const std::vector<StoredEntry> read = ReadEntries(f.dm);
    ASSERT_EQ(read.size(), 2u);
    const StoredEntry &a = read[0].messageId == first.messageId ? read[0] : read[1];
    const StoredEntry &b = read[0].messageId == first.messageId ? read[1] : read[0];
    EXPECT_EQ(a.operation, first.operation);
    EXPECT_EQ(a.contractId, 57);
    EXPECT_EQ(a.state, StoredState::Accepted);
    EXPECT_TRUE(a.settled());
    EXPECT_EQ(a.changed, first.changed);
    EXPECT_EQ(a.contractRef, first.contractRef);
    EXPECT_EQ(a.values, first.values);
    EXPECT_EQ(b.state, StoredState::Refused);
    EXPECT_FALSE(b.settled());
    // A double quote never reaches a statement: it is kept as a blank.
    EXPECT_EQ(b.explanation, QStringLiteral("Salariatul exist\u0103 deja  in  registru"));
}

TEST(Entries, otherProgramsReadTheTable)
{
    Folder f;
    const StoredEntry e = accepted();
    WriteEntry(f.dm, e);
    QProcess python;
    python.start(
        QStringLiteral(VEMORA_PYTHON),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys, dbfread\n"
             "for r in dbfread.DBF(sys.argv[1], encoding='cp1250'):\n"
             "    print(r['MSGID'], r['OPERATIE'], int(r['IDCIM']), r['STARE'], r['REFCIM'])\n"),
         f.dm.tablePath(entriesTable())});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              e.messageId + QStringLiteral(" AdaugareContract 57 acceptat ") + e.contractRef);
}

} // namespace
