#include "admin/CodeazaStr.h"
#include "admin/PasswordHash.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

// Runs vemora-admin with input on standard input (none at all when absent); the exit code.
int run(const QStringList &arguments, const std::optional<QByteArray> &input)
{
    QProcess process;
    process.start(QStringLiteral(VEMORA_ADMIN), arguments);
    EXPECT_TRUE(process.waitForStarted());
    if (input)
        process.write(*input);
    // Gives the child its end of input. Without it a tool waiting for a line would hang until the
    // timeout; with no input at all, this is how it learns that there is no line, which is not the
    // same as an empty one.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    // A crash becomes -1, so it cannot pass for exit code 1, which the tests expect for a refusal.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PasswordTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder()));
        // Both paths lead to the folder given to the tool, so stored() reads the settings that the
        // child wrote.
        m_data.DataFolder = m_data.LocalDataFolder = folder();
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("Data")); }
    QString stored() const { return m_data.ReadSetting("INIT", "WIN"); }
    int set(const QByteArray &line) { return run({"password", folder()}, line); }
    int check(const QByteArray &line) { return run({"check-password", folder()}, line); }

    QTemporaryDir m_dir;
    // Must stay above m_data, which is built from it: members are initialised in the order of
    // declaration.
    engine::Session m_session;
    DataModule m_data{m_session};
};

TEST_F(PasswordTool, StoresTheHashedFormAndChecksIt)
{
    // The space before the line end belongs to the password; only the line end is dropped.
    ASSERT_EQ(set("Parola 7 \n"), 0);
    EXPECT_TRUE(password::isHashed(stored()));
    EXPECT_TRUE(password::matches(stored(), QStringLiteral("Parola 7 ")));

    struct Case
    {
        QByteArray typed;
        int exitCode;
    };
    const Case cases[] = {
        {"Parola 7 \n", 0}, {"Parola 7 \r\n", 0}, {"Parola 7 ", 0}, // line end optional
        {"Parola 7\n", 1},  {"parola 7 \n", 1},   {"\n", 1},        // empty: no rights
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(c.typed), c.exitCode) << c.typed.toStdString();
}

TEST_F(PasswordTool, EmptyLineSwitchesThePasswordOff)
{
    ASSERT_EQ(set("abc\n"), 0);
    ASSERT_EQ(set("\n"), 0);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(check("anything\n"), 0);
    EXPECT_EQ(check("\n"), 0);
}

TEST_F(PasswordTool, LegacyValueIsChecked)
{
    // Writes the older form directly, since the tool itself stores the hashed one.
    m_data.WriteSetting("INIT", "WIN", CodeazaStr(QStringLiteral("Admin 2024 ")));
    EXPECT_EQ(check("Admin 2024 \n"), 0);
    EXPECT_EQ(check("Admin 2024\n"), 1);
}

TEST_F(PasswordTool, RefusalsLeaveTheStoredPassword)
{
    ASSERT_EQ(set("abc\n"), 0);
    const QString before = stored();
    EXPECT_EQ(run({"password", folder()}, std::nullopt), 1) << "no line at all";
    EXPECT_EQ(set(QByteArray(33, 'x') + '\n'), 1) << "longer than the window takes";
    EXPECT_EQ(stored(), before);
    // 32 characters are the most accepted: 33 were refused above, 32 are stored and then match in
    // full.
    EXPECT_EQ(set(QByteArray(32, 'x') + '\n'), 0);
    EXPECT_EQ(check(QByteArray(32, 'x') + '\n'), 0);

    EXPECT_EQ(run({"check-password", m_dir.filePath("missing")}, QByteArray("abc\n")), 1);
    EXPECT_EQ(run({"check-password", folder()}, std::nullopt), 1);
}

// A database whose settings file was deleted, garbled or replaced is damaged, not open: the
// password fails closed, nothing writes a fresh settings file over the loss, and only a new
// password (or a restore) brings it back, the damaged file kept aside.
TEST_F(PasswordTool, LostOrGarbledSettingsOfADatabaseFailClosed)
{
    ASSERT_EQ(run({"init", folder()}, std::nullopt), 0);
    ASSERT_EQ(set("secret\n"), 0);
    const QString settings = folder() + QStringLiteral("/Vemora.set");
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    struct Damage
    {
        const char *what;
        std::function<void()> make;
    };
    const auto writeBytes = [&](const QByteArray &bytes) {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    const Damage damages[] = {
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(settings)); }},
        {"random bytes", [&] { writeBytes(noise); }},
        {"another kind of file", [&] { writeBytes(readAll(folder() + "/Unitati.DBF")); }},
        {"emptied", [&] { writeBytes({}); }},
        {"a FIFO",
         [&] {
             ASSERT_TRUE(QFile::remove(settings));
             ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
         }},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.make();
        const QFileInfo before(settings);
        for (const QByteArray &typed : {QByteArray("\n"), QByteArray("secret\n")})
            EXPECT_EQ(check(typed), 1);
        for (const QStringList &command :
             {QStringList{"init", folder()}, QStringList{"log", folder(), "Pornire program"},
              QStringList{"next-id", folder(), "IDUNIT"}})
            EXPECT_EQ(run(command, std::nullopt), 1) << command.join(' ').toStdString();
        EXPECT_EQ(QFileInfo(settings).exists() || QFileInfo(settings).isSymLink(), before.exists());
        EXPECT_EQ(QFileInfo(settings).size(), before.size());

        ASSERT_EQ(set("nou\n"), 0);
        EXPECT_EQ(check("nou\n"), 0);
        EXPECT_EQ(check("secret\n"), 1);
        EXPECT_EQ(QFileInfo::exists(settings + ".deteriorat"), before.exists());
        ASSERT_EQ(set("secret\n"), 0);
    }
}

// A settings file that is there but cannot be read must not pass for "no password".
TEST_F(PasswordTool, UnreadableSettingsFailClosed)
{
    const QString settings = QDir(folder()).filePath(QStringLiteral("Vemora.set"));
    // Opening a folder as a file fails for root too, so this part runs under any user.
    ASSERT_TRUE(QDir().mkpath(settings)) << "a folder where the file should be";
    EXPECT_EQ(check("\n"), 1);
    EXPECT_EQ(check("anything\n"), 1);
    EXPECT_ANY_THROW(stored());
    // Clears the name so that the tool can create a real settings file there.
    ASSERT_TRUE(QDir(settings).removeRecursively());

    // Root reads every file, so the refused read needs an ordinary user.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        GTEST_SKIP() << "needs root and runuser to act as another user";
    ASSERT_EQ(set("abc\n"), 0);
    ASSERT_TRUE(QFile::setPermissions(settings, QFileDevice::Permissions()));
    // Others may pass through the folders but not list them. The other user thus reaches the
    // settings file, and the refusal comes from that file's own empty permissions.
    const auto traversable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ExeOwner | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), traversable));
    ASSERT_TRUE(QFile::setPermissions(folder(), traversable));
    QProcess process;
    process.start(QStringLiteral("runuser"),
                  {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                   QStringLiteral(VEMORA_ADMIN), QStringLiteral("check-password"), folder()});
    ASSERT_TRUE(process.waitForStarted());
    // With no password stored an empty line would give 0, so 1 shows that the failed read was not
    // taken for that state.
    process.write("\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
}

} // namespace
