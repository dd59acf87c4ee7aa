#include "BackupFixture.h"

#include "backup/Archive.h"
#include "backup/FolderReplacement.h"
#include "files/Hooks.h"

#include <QFileInfo>

#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace backupfixture;

namespace {

using Contents = std::map<QString, QByteArray>;

Contents contents(const QString &folder)
{
    Contents out;
    for (const QString &name : tree(folder))
        out[name] = readFile(folder + "/" + name);
    return out;
}

// The rename at which the process is killed, counting from 0.
int g_killAt = -1;
int killingRename(const char *from, const char *to)
{
    if (g_killAt-- == 0)
        ::_exit(9);
    return ::rename(from, to);
}

// A restore killed at each of its renames in turn, from the first to one past the last: the
// next program on the folder finds the database folder wholly as before (undone, or never
// begun) or wholly as the archive has it (completed), with DataBAK then the folder as before,
// and nothing of the restore left behind.
TEST_F(TempFolder, ARestoreKilledAnywhereIsCompletedOrUndoneByTheNextProgram)
{
    const QString source = folder("Source");
    writeFile(source + "/Unitati.DBF", text(3000, 1));
    writeFile(source + "/Acte.dbf", noise(5000, 2));
    writeFile(source + "/Vemora.set", "[INDEX]\nIDUNIT=5\n");
    const QString archive = root() + "/copie.slr";
    ASSERT_EQ(backup::AutoSave(source, folder("Windows"), archive), backup::SaveOutcome::Saved);
    const QString unpacked = folder("Unpacked");
    ASSERT_TRUE(backup::DecompressFiles(archive, unpacked));
    Contents restored = contents(unpacked);
    // The counters stay where the folder below had them, above the archive's.
    restored["Vemora.set"] = "[INDEX]\nIDUNIT=900\n";

    bool finished = false;
    QStringList outcomes;
    for (int k = 0; !finished; ++k) {
        ASSERT_LT(k, 200) << "the restore never finished";
        const QString program = folder(QStringLiteral("Program%1").arg(k));
        const QString data = program + "/Data";
        QDir().mkpath(data);
        writeFile(data + "/Unitati.dbf", "old units");
        writeFile(data + "/Cerere.rtf", "old request");
        writeFile(data + "/Vemora.set", "[INDEX]\nIDUNIT=900\n");
        const Contents before = contents(data);
        const QString scratch = program + "/TMP0";
        QDir().mkpath(scratch);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_killAt = k;
            files::hooks().rename = &killingRename;
            ::_exit(backup::RestoreDatabase(archive, scratch, data, program + "/DataBAK") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 0;
        ASSERT_TRUE(finished || WEXITSTATUS(status) == 9) << "restore failed at rename " << k;

        const backup::Interrupted found = backup::FinishInterruptedReplacement(data);
        const Contents now = contents(data);
        if (now == before) {
            EXPECT_NE(found, backup::Interrupted::Completed) << "rename " << k;
            outcomes.append(found == backup::Interrupted::Undone ? "undone" : "untouched");
        } else {
            EXPECT_EQ(now, restored) << "a mixed folder after a kill at rename " << k;
            EXPECT_EQ(contents(program + "/DataBAK"), before) << "rename " << k;
            outcomes.append(found == backup::Interrupted::Completed ? "completed" : "done");
        }
        EXPECT_FALSE(QFileInfo::exists(data + "/.vemora-replace")) << "rename " << k;
        EXPECT_EQ(backup::FinishInterruptedReplacement(data), backup::Interrupted::None);
    }
    // The kills met both sides of the switch.
    EXPECT_TRUE(outcomes.contains("undone")) << outcomes.join(' ').toStdString();
    EXPECT_TRUE(outcomes.contains("completed")) << outcomes.join(' ').toStdString();
}

} // namespace
