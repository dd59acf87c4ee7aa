#include "BackupFixture.h"

#include "backup/Archive.h"

using namespace backupfixture;

namespace {

class ArchiveNames : public TempFolder
{
protected:
    // A fresh database folder holding Acte.dbf and the named file, saved; the messages of
    // what the save left out.
    QStringList saveWith(const QString &name, const QString &archive)
    {
        const QString data = folder(QStringLiteral("Data-%1").arg(++m_round));
        writeFile(data + "/Acte.dbf", "table");
        writeFile(data + "/" + name, "file");
        QStringList notSaved;
        EXPECT_EQ(backup::AutoSave(data, folder("Windows"), archive, {}, nullptr, &notSaved),
                  backup::SaveOutcome::Saved);
        return notSaved;
    }

    int m_round = 0;
};

struct NameCase
{
    const char *what;
    QString name;
    QString restoredAs; // empty: left out of the archive
    QString why;        // how the message ends when left out
};

// A save never holds what a restore refuses: whatever class of character a name holds, the
// archive restores, and a name that cannot travel is named in the save's message instead.
TEST_F(ArchiveNames, EverySavedArchiveRestoresAndWhatCannotGoIsNamed)
{
    const QList<NameCase> cases = {
        {"colon", "Captura 12:30.png", {}, "contine ':'"},
        {"backslash", "a\\b.txt", {}, "contine '\\'"},
        {"control character", "rand\x01.txt", {}, "contine un caracter de control"},
        {"tab", "tab\there.txt", {}, "contine un caracter de control"},
        {"delete", "del\x7f.txt", {}, "contine un caracter de control"},
        {"letters outside the code page",
         QString::fromUtf8("\xd0\x96\xd0\xb0\xd0\xbb.txt"),
         {},
         "contine litere care nu pot fi pastrate in salvare"},
        {"alike but for case",
         "acte.DBF",
         {},
         "difera doar prin litere mari si mici de al fisierului Acte.dbf"},
        {"punctuation", "a b;c,d'e(1)[2]{3}!@#$%^&=+~.txt", "a b;c,d'e(1)[2]{3}!@#$%^&=+~.txt", {}},
        {"Romanian letters",
         QString::fromUtf8("\xc4\x83\xc3\xae\xc3\xa2 \xc5\x9f\xc5\xa3 \xe2\x82\xac.txt"),
         QString::fromUtf8("\xc4\x83\xc3\xae\xc3\xa2 \xc5\x9f\xc5\xa3 \xe2\x82\xac.txt"),
         {}},
        // Stored, as every text of the program, with the cedilla the code page has.
        {"comma below",
         QString::fromUtf8("Situa\xc8\x9bie.xls"),
         QString::fromUtf8("Situa\xc5\xa3ie.xls"),
         {}},
        {"hidden", ".ascuns", ".ascuns", {}},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = root() + "/copie.slr";
        const QStringList notSaved = saveWith(c.name, archive);
        EXPECT_EQ(notSaved,
                  c.restoredAs.isEmpty()
                      ? QStringList{"Fisierul " + c.name + " nu a fost salvat: numele lui " + c.why}
                      : QStringList());

        const QString data = folder(QStringLiteral("Restored-%1").arg(m_round));
        writeFile(data + "/Vechi.txt", "before");
        const QString scratch = folder(QStringLiteral("Scratch-%1").arg(m_round));
        QString problem;
        ASSERT_TRUE(
            backup::RestoreDatabase(archive, scratch, data, root() + "/DataBAK", {}, &problem))
            << problem.toStdString();
        QStringList expected{"Acte.dbf"};
        if (!c.restoredAs.isEmpty())
            expected.append(c.restoredAs);
        expected.sort();
        EXPECT_EQ(tree(data), expected);
    }
}

TEST_F(ArchiveNames, NamesAlikeButForCaseMakeAnArchiveDamaged)
{
    const QString data = folder("Data");
    writeFile(data + "/Unitati.DBF", "current");
    const QString archive = root() + "/copie.slr";
    writeFile(archive, le32(3) + entry("Unitati.DBF", "first") + entry("UNITATI.DBF", "second") +
                           entry("unitati.dbf", "third"));

    QString problem;
    EXPECT_FALSE(backup::RestoreDatabase(archive, folder("Scratch"), data, root() + "/DataBAK", {},
                                         &problem));
    EXPECT_EQ(problem, "Salvarea contine fisierele Unitati.DBF si UNITATI.DBF, ale caror nume "
                       "difera doar prin litere mari si mici.");
    EXPECT_EQ(tree(data), QStringList{"Unitati.DBF"});
    EXPECT_EQ(readFile(data + "/Unitati.DBF"), "current");
    EXPECT_FALSE(QFileInfo::exists(root() + "/DataBAK"));
}

// A restore holds every file open at once; past the stated count an archive is refused
// before a single entry is written, and a folder that large is refused before it is copied.
TEST_F(ArchiveNames, MoreEntriesThanAnArchiveHoldsAreRefusedBeforeAnythingIsWritten)
{
    const QString archive = root() + "/mare.slr";
    writeFile(archive, le32(backup::kMaxEntries + 1) + entry("Acte.dbf", "x"));
    const QString target = folder("Target");
    QString problem;
    EXPECT_FALSE(backup::DecompressFiles(archive, target, {}, &problem));
    EXPECT_EQ(problem, "Salvarea are 1001 fisiere; o salvare are cel mult 1000.");
    EXPECT_EQ(tree(target), QStringList());

    const QString data = folder("Data");
    for (int i = 0; i <= backup::kMaxEntries; ++i)
        writeFile(data + QStringLiteral("/f%1.txt").arg(i), "x");
    const QString windows = folder("Windows");
    EXPECT_THROW((void)backup::AutoSave(data, windows, root() + "/copie.slr"),
                 backup::ArchiveError);
    EXPECT_EQ(tree(windows), QStringList());
    EXPECT_FALSE(QFileInfo::exists(root() + "/copie.slr"));
}

} // namespace
