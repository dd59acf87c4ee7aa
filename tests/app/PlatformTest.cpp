#include "PlatformTest.h"

#include "app/BackupFileType.h"
#include "app/CarriedFiles.h"
#include "app/SingleInstance.h"
#include "app/Workstation.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "files/FileError.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using testenv::Messages;

namespace {

// A missing or unreadable file gives an empty array, just like an empty one, so isEmpty() on the
// result also holds when nothing was ever written.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

void PlatformTest::init()
{
    testenv::reset();
}

void PlatformTest::secondCopyHandsOverToTheFirst()
{
    // This process plays the running copy; the real program is started as the second one.
    app::SingleInstance first;
    // The claim must stand before the second process starts, or that process would find nobody to
    // hand its argument to.
    QVERIFY(first.claim({}));
    QSignalSpy activations(&first, &app::SingleInstance::activationRequested);

    QProcess second;
    second.start(QStringLiteral(VEMORA_PROGRAM), {QStringLiteral("/a/b c.slr")});
    QVERIFY(second.waitForStarted());
    // The wait keeps this process's event loop turning, which the first copy needs to take in the
    // argument and emit the signal. The blank in the file name shows that the list is not split at
    // blanks.
    QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 10000);
    QCOMPARE(activations[0][0].toStringList(), QStringList{"/a/b c.slr"});
    if (!second.waitForFinished(10000))
        second.kill();
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // It ended without starting: no database was made.
    QVERIFY(!QFileInfo::exists(app::programFolder() + QStringLiteral("/Data")));

    // The running copy's socket and lock stay out of the way of the program's folders.
    Messages messages;
    auto program = testenv::start();
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::Run);
    QCOMPARE(messages.titles(), QStringList());
}

void PlatformTest::socketOfAKilledCopyIsTakenOver()
{
    const QString name = app::windowsFolder() + QStringLiteral("/stale");
    QVERIFY(QDir().mkpath(app::windowsFolder()));
    // A server that stops without removing its socket file, as a killed copy leaves it.
    {
        QLocalServer stale;
        QVERIFY(stale.listen(name));
        QFile::copy(name, name + ".keep");
    }
    QFile::rename(name + ".keep", name);
    app::SingleInstance instance(name);
    QVERIFY(instance.claim({}));
    // The first object is still alive and holds the name, so a further claim on it must return
    // false.
    app::SingleInstance later(name);
    QVERIFY(!later.claim({}));
}

void PlatformTest::workFolderIsPrivate()
{
    QVERIFY(app::windowsFolder().startsWith(app::programFolder() + u'/'));
    Messages messages;
    auto program = testenv::start();
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::Run);
    // The mask 0x0077 picks the read, write and execute bits of group and others. None of them may
    // be set; the owner's bits, 0x7000, are not looked at.
    QCOMPARE(QFileInfo(app::windowsFolder()).permissions() & 0x0077, QFileDevice::Permissions());
}

namespace {

// Another local user, for the cases where one user's program must not trust another's files.
const char *const kOtherUser = "nobody";

bool canActAsAnotherUser()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty();
}

} // namespace

void PlatformTest::workFolderOfAnotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give a folder to another user");
    const QString work = app::windowsFolder();
    QVERIFY(QDir().mkpath(work));
    const passwd *other = ::getpwnam(kOtherUser);
    QVERIFY(other);
    // After this the process, though root, no longer owns the folder, and claim() has to answer
    // with a FileError instead of true or false.
    QCOMPARE(::chown(QFile::encodeName(work).constData(), other->pw_uid, other->pw_gid), 0);
    app::SingleInstance instance;
    QVERIFY_THROWS_EXCEPTION(files::FileError, instance.claim({}));
}

// A helper under the other account binds the socket, accepts one connection and writes what it
// receives to the heard file. The claim has to succeed as if no copy were running, and the
// argument must not reach the helper.
void PlatformTest::socketOfAnotherUserIsNotTrusted()
{
    if (!canActAsAnotherUser())
        QSKIP("needs root and runuser to act as another user");
    // A folder every user may write, as a shared temporary folder is.
    QTemporaryDir shared(QStringLiteral("/tmp/vemora-shared-XXXXXX"));
    QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    const QString socket = shared.filePath(QStringLiteral("instance"));
    const QString heard = shared.filePath(QStringLiteral("heard"));
    QProcess other;
    other.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), QLatin1String(kOtherUser), QStringLiteral("--"),
                 QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                 QStringLiteral("import socket,sys\n"
                                "s=socket.socket(socket.AF_UNIX)\n"
                                "s.bind(sys.argv[1]); s.listen(1)\n"
                                "c,_=s.accept(); data=c.recv(4096)\n"
                                "open(sys.argv[2],'wb').write(data)\n"),
                 socket, heard});
    QVERIFY(other.waitForStarted());
    // Before the socket file exists there is nothing to refuse, and a claim made too early would
    // succeed without testing anything.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    app::SingleInstance instance(socket);
    QVERIFY2(instance.claim({QStringLiteral("/home/x/secret.slr")}),
             "the other user's socket was taken for the running copy");
    // The wait gives a helper that did receive something time to write it down. One that got no
    // connection still blocks in accept() and is ended by kill().
    other.waitForFinished(3000);
    other.kill();
    QVERIFY(fileBytes(heard).isEmpty());
}

void PlatformTest::backupFileTypeIsRegisteredOnce()
{
    const QString data = testenv::root() + QStringLiteral("/data");
    const QString mime = data + QStringLiteral("/mime/packages/vemora-slr.xml");
    const QString entry = data + QStringLiteral("/applications/vemora.desktop");
    QVERIFY(app::RegisterBackupExtension(QStringLiteral("/opt/Vemora 1/vemora")));
    const QString xml = QString::fromUtf8(fileBytes(mime));
    QVERIFY(xml.contains(QStringLiteral("type=\"application/x-vemora-backup\"")));
    QVERIFY(xml.contains(QStringLiteral("<glob pattern=\"*.slr\" case-sensitive=\"false\"/>")));
    const QString desktop = QString::fromUtf8(fileBytes(entry));
    QVERIFY(desktop.contains(QStringLiteral("\nExec=\"/opt/Vemora 1/vemora\" %f\n")));
    QVERIFY(desktop.contains(QStringLiteral("MimeType=application/x-vemora-backup;")));
    QVERIFY(QFile::exists(data + "/icons/hicolor/48x48/mimetypes/application-x-vemora-backup.png"));

    // Present files are left as the user has them.
    QFile edited(entry);
    QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write("[Desktop Entry]\nName=Mine\n");
    edited.close();
    // A second registration with another program path returns false and must not rewrite the
    // entry, even though the Exec line is gone from it.
    QVERIFY(!app::RegisterBackupExtension(QStringLiteral("/elsewhere/vemora")));
    QCOMPARE(fileBytes(entry), QByteArray("[Desktop Entry]\nName=Mine\n"));
}

void PlatformTest::registrationFollowsTheCopy_data()
{
    // Where the program runs from, what the user's folder held before ("ours:" an entry this
    // program wrote for that program, "own:" one the user wrote), and which program the entry
    // starts afterwards (empty: no entry, and no MIME type or icons either).
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("build tree registers itself") << "build/bin/vemora"
                                                 << ""
                                                 << "build/bin/vemora";
    QTest::newRow("installed copy writes nothing") << "usr/bin/vemora"
                                                   << ""
                                                   << "";
    QTest::newRow("entry of a deleted build goes") << "usr/bin/vemora"
                                                   << "ours:gone/bin/vemora"
                                                   << "";
    QTest::newRow("entry of this installed copy goes") << "usr/bin/vemora"
                                                       << "ours:usr/bin/vemora"
                                                       << "";
    QTest::newRow("entry of another build stays") << "usr/bin/vemora"
                                                  << "ours:build/bin/vemora"
                                                  << "build/bin/vemora";
    QTest::newRow("moved build tree takes the entry over") << "build/bin/vemora"
                                                           << "ours:gone/bin/vemora"
                                                           << "build/bin/vemora";
    QTest::newRow("the user's own entry stays") << "usr/bin/vemora"
                                                << "own:gone/bin/vemora"
                                                << "gone/bin/vemora";
}

void PlatformTest::registrationFollowsTheCopy()
{
    QFETCH(QString, program);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString root = testenv::root() + QStringLiteral("/tmp/");
    writeBytes(root + QStringLiteral("build/CMakeCache.txt"), "# a configured build tree\n");
    writeBytes(root + QStringLiteral("build/bin/vemora"), "program");
    writeBytes(root + QStringLiteral("usr/bin/vemora"), "program");
    const QString data = testenv::root() + QStringLiteral("/data");
    const QString entry = data + QStringLiteral("/applications/vemora.desktop");
    const QStringList companions = {
        data + QStringLiteral("/mime/packages/vemora-slr.xml"),
        data + QStringLiteral("/icons/hicolor/48x48/mimetypes/application-x-vemora-backup.png"),
        data + QStringLiteral("/icons/hicolor/64x64/apps/vemora.png")};
    const QString earlier = root + before.section(u':', 1);
    if (before.startsWith(QStringLiteral("ours:")))
        QVERIFY(app::RegisterBackupExtension(earlier));
    if (before.startsWith(QStringLiteral("own:")))
        writeBytes(entry, "[Desktop Entry]\nType=Application\nName=Mine\nExec=" +
                              app::desktopExecLine(earlier).toUtf8() + "\n");

    QCOMPARE(app::runsFromBuildTree(root + program), program.startsWith(QStringLiteral("build")));
    app::UpdateUserRegistration(root + program);

    if (after.isEmpty()) {
        QVERIFY(!QFileInfo::exists(entry));
        for (const QString &path : companions)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        return;
    }
    QVERIFY(
        fileBytes(entry).contains("\nExec=" + app::desktopExecLine(root + after).toUtf8() + "\n"));
    if (!before.startsWith(QStringLiteral("own:"))) {
        for (const QString &path : companions)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }
}

void PlatformTest::desktopExecLine_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/vemora"
                           << "/usr/bin/vemora %f";
    QTest::newRow("blank") << "/opt/a b/vemora"
                           << "\"/opt/a b/vemora\" %f";
    // Two escapings stack up here: inside quotes each of these characters takes a backslash, and
    // the string rule of desktop files doubles that backslash. The text a"$b therefore becomes
    // a\\"\\$b.
    QTest::newRow("quote and dollar") << "/opt/a\"$b/vemora"
                                      << "\"/opt/a\\\\\"\\\\$b/vemora\" %f";
    // A single percent sign would start a field code such as %f, so 100% becomes 100%%. The path
    // is quoted although it holds no blank.
    QTest::newRow("percent") << "/opt/100%/vemora"
                             << "\"/opt/100%%/vemora\" %f";
}

void PlatformTest::desktopExecLine()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(app::desktopExecLine(path), exec);
    QCOMPARE(app::programOfExecLine(exec), path);
}

void PlatformTest::foreignExecLinesNameNoProgram()
{
    const char *const lines[] = {
        "/usr/bin/vemora",      "env A=1 /usr/bin/vemora %f", "/opt/a b/vemora %f",
        "\"/opt/a b/vemora %f", "\"/opt/a\"b/vemora\" %f",    "/opt/x\\s/vemora %f",
        "/opt/100%u/vemora %f",
    };
    for (const char *line : lines)
        QVERIFY2(app::programOfExecLine(QString::fromUtf8(line)).isEmpty(), line);
}

void PlatformTest::everyCarriedFileIsInTheProgram()
{
    for (const app::CarriedFile &file : app::carriedFiles())
        QVERIFY2(!app::carriedBytes(file).isEmpty(), file.name);
}

void PlatformTest::extractModelsKeepsExistingFiles()
{
    engine::Session session;
    DataModule data(session);
    data.ProgramFolder = testenv::root() + QStringLiteral("/tmp/prog");
    data.DataFolder = data.ProgramFolder + QStringLiteral("/Data");
    QDir().mkpath(data.DataFolder);
    // A table file in other letter case counts as present and stays untouched.
    QFile mine(data.DataFolder + QStringLiteral("/COR.DBF"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    app::ExtractModels(data);
    QCOMPARE(QDir(data.DataFolder).entryList(QDir::Files, QDir::Name),
             (QStringList{"ActAditional.rtf", "Adeverinta.rtf", "AdeverintaSalariat.rtf", "CIM.rtf",
                          "COR.DBF", "Cerere.rtf", "Corespondenta.xls", "Decizie.rtf",
                          "Informare.rtf"}));
    QCOMPARE(fileBytes(data.DataFolder + "/COR.DBF"), QByteArray("mine"));
    QCOMPARE(fileBytes(data.ProgramFolder + "/ico1.ico"), fileBytes(":/carried/ico1.ico"));
}

void PlatformTest::templatesAsShippedEarlierAreReplacedEditedOnesKept()
{
    engine::Session session;
    DataModule data(session);
    data.ProgramFolder = testenv::root() + QStringLiteral("/tmp/upgrade");
    data.DataFolder = data.ProgramFolder + QStringLiteral("/Data");
    QDir().mkpath(data.DataFolder);
    app::ExtractModels(data);
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(data.DataFolder + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A template of the earlier version, untouched by its user, and one the user edited.
    write("Decizie.rtf", fileBytes(QStringLiteral(VEMORA_EARLIER_TEMPLATES "/Decizie.rtf")));
    write("Cerere.rtf", "{\\rtf1 cererea noastra [Nume]}");

    QCOMPARE(app::UpgradeModels(data), QStringList{data.DataFolder + "/Cerere.rtf"});
    QCOMPARE(fileBytes(data.DataFolder + "/Decizie.rtf"), fileBytes(":/carried/Decizie.rtf"));
    QCOMPARE(fileBytes(data.DataFolder + "/Cerere.rtf"),
             QByteArray("{\\rtf1 cererea noastra [Nume]}"));
    QCOMPARE(fileBytes(data.DataFolder + "/CIM.rtf"), fileBytes(":/carried/CIM.rtf"));
}

void PlatformTest::quotedProgramFolderIsRefused()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (testenv::root() + "/tmp/da\"ta").toLocal8Bit());
    Messages messages;
    auto program = testenv::start();
    // The variable is put back before the first check, because a failing QCOMPARE returns at once
    // and would leave later tests with the quoted folder.
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(program->outcome(), app::StartupSequence::Outcome::End);
    QCOMPARE(messages.titles(), QStringList{"Pornire program"});
    QVERIFY(messages.calls()[0].text.contains("ghilimele"));
    QVERIFY(!QFileInfo::exists(testenv::root() + "/tmp/da\"ta"));
}
