#include "backup/Archive.h"
#include "backupwindow/TForm6.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "files/Hooks.h"
#include "ui/TContor.h"
#include "ui/TErori.h"
#include "WhenShown.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using Files = std::map<QString, QByteArray>;

// A file that cannot be opened reads as empty, so comparisons tell a missing file from an empty
// one by its name in Files.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check marks the running test as failed but returns from this helper alone, so the
// caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every entry of a folder, hidden ones and folders included, with the bytes of its files.
Files contents(const QString &folder)
{
    Files out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        out[entry.fileName()] =
            entry.isDir() ? QByteArray("<folder>") : readBytes(entry.filePath());
    return out;
}

QStringList names(const Files &files)
{
    QStringList out;
    for (const auto &[name, bytes] : files)
        out.append(name);
    return out;
}

// The archive read by a reader of its own, in python: the entries' names and bytes, each
// stream decompressed to its end and the next entry read right after it. Fails on bytes
// left over.
Files readArchive(const QString &archive)
{
    static const char script[] = R"(
import json, struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
count, = struct.unpack_from('<i', data, 0)
at, out = 4, []
for _ in range(count):
    length, = struct.unpack_from('<i', data, at); at += 4
    name = data[at:at + length].decode('cp1250'); at += length
    size, = struct.unpack_from('<i', data, at); at += 4
    stream = zlib.decompressobj()
    body = stream.decompress(data[at:])
    assert stream.eof and len(body) == size, name
    at = len(data) - len(stream.unused_data)
    out.append([name, body.hex()])
assert at == len(data), 'bytes after the last entry'
print(json.dumps(out))
)";
    QProcess python;
    python.start(QStringLiteral(VEMORA_PYTHON),
                 {QStringLiteral("-c"), QString::fromLatin1(script), archive});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    Files out;
    for (const QJsonValue &entry : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out[entry[0].toString()] = QByteArray::fromHex(entry[1].toString().toLatin1());
    return out;
}

// Injected failures of the table layer's file calls, armed for one operation.
struct Injected
{
    static inline int pwriteLeft = -1; // the call that fails with ENOSPC, counting down
    static inline int renameLeft = -1; // among renames into renameFolder
    static inline QByteArray renameFolder;
    // Not counted down: matching renames keep failing until disarm clears the suffix.
    static inline QByteArray exdevSuffix; // renames to a path ending so fail with EXDEV

    static bool diskFull()
    {
        if (pwriteLeft >= 0 && pwriteLeft-- == 0) {
            errno = ENOSPC;
            return true;
        }
        return false;
    }
    static ssize_t pwrite(int fd, const void *buf, size_t size, off_t offset)
    {
        return diskFull() ? -1 : ::pwrite(fd, buf, size, offset);
    }
    static int rename(const char *from, const char *to)
    {
        const QByteArray target(to);
        const auto folderOf = [](const QByteArray &path) {
            return path.left(path.lastIndexOf('/'));
        };
        // As from another file system: only a move between two folders can meet one.
        if (!exdevSuffix.isEmpty() && target.endsWith(exdevSuffix) &&
            folderOf(target) != folderOf(QByteArray(from))) {
            errno = EXDEV;
            return -1;
        }
        if (renameLeft >= 0 && target.startsWith(renameFolder + '/') &&
            !target.mid(renameFolder.size() + 1).contains('/') && renameLeft-- == 0) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    }
    static void arm()
    {
        files::hooks().pwrite = &Injected::pwrite;
        files::hooks().rename = &Injected::rename;
    }
    static void disarm()
    {
        files::hooks() = files::defaultHooks();
        pwriteLeft = renameLeft = -1;
        renameFolder.clear();
        exdevSuffix.clear();
    }
};

} // namespace

class BackupWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void saveAndRestoreRoundTrip();
    void unstorableNamesAreNamedWhenTheSaveEnds();
    void saveRefusals_data();
    void saveRefusals();
    void answeringNoKeepsTheEarlierBackup();
    void backupThatCannotBeReplaced();
    void noScratchCopyShowsTheWindowAgain();
    void unusableArchivesChangeNothing_data();
    void unusableArchivesChangeNothing();
    void restoreAskedOffAndMissingArchive();
    void noPrivateFolderForTheRestore();
    void restoreOffered_data();
    void restoreOffered();
    void failureHalfWayPutsTheFolderBack_data();
    void failureHalfWayPutsTheFolderBack();
    void restoreWhereTheFolderCannotBeRenamed_data();
    void restoreWhereTheFolderCannotBeRenamed();

private:
    void useDataFolder(const QString &folder);
    // Runs Execute; once the window shows, op runs, and a window still shown after it (a
    // failure shows it again) is closed with Escape. True when Execute reported a restore.
    bool run(const std::function<void()> &op);
    // The answer of the next file dialog that shows: the path, or empty to cancel.
    void pick(QFileDialog *dialog, const QString &path);
    QString save(const QString &path); // SaveDate through the dialog; the file written
    bool restore(const QString &archive);
    QStringList titles() const;
    QString archiveOfTheData();

    // Every test's folder lies in this one: Qt's own file dialog keeps its settings where the
    // first test's configuration folder was, and makes that folder again whenever one closes.
    QTemporaryDir m_suite;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_program;
    QString m_data;
    // The form is built from the data module and that from the session, which sets the order:
    // built downwards, taken apart upwards, in init and cleanup as in this list.
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<TForm6> m_form;
    // Messages shown so far, and below them the replies still to give, taken from the front.
    QList<MessageCall> m_calls;
    QList<TErori::Result> m_answers;
    // Tells whether the window was up once the operation had ended: true after the refusals and
    // failures tested below, false when success closed it.
    bool m_shownAfter = false;
};

void BackupWindowTest::init()
{
    m_root = std::make_unique<QTemporaryDir>(m_suite.path() + "/test-XXXXXX");
    QVERIFY(m_root->isValid());
    qputenv("XDG_CONFIG_HOME", (m_root->path() + "/config").toUtf8());
    m_program = m_root->path() + "/program";
    m_session = std::make_unique<engine::Session>();
    m_dm = std::make_unique<DataModule>(*m_session);
    m_dm->ProgramFolder = m_program;
    m_dm->WindowsFolder = m_root->path() + "/windows";
    // Without this right the restore button is disabled, as restoreOffered shows.
    m_dm->AdminOpen = true;
    useDataFolder(m_program + "/Data");
    m_form = std::make_unique<TForm6>(*m_dm);
    m_calls.clear();
    m_answers.clear();
    // With no answer queued, a message gets Renunt and the test goes on instead of waiting for a
    // user; the extra call still shows up in m_calls.
    TErori::setResponder([this](const MessageCall &call) {
        m_calls.append(call);
        return m_answers.isEmpty() ? TErori::Result::Renunt : m_answers.takeFirst();
    });
}

// Makes a complete database in the folder and points both data paths of the module at it. Can be
// called again after init to move the test to another folder, which leaves the first one where it
// is.
void BackupWindowTest::useDataFolder(const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    m_data = folder;
    m_dm->DataFolder = m_dm->LocalDataFolder = folder;
    m_dm->CreateTables();
    m_dm->WriteSetting("INDEX", "IDUNIT", "5");
    // A table that has a production index, which the copies leave behind.
    QByteArray unitati = readBytes(folder + "/Unitati.DBF");
    // The write to byte 28 needs a table longer than 28 bytes; an unreadable file gives an empty
    // array and stops here.
    QVERIFY(unitati.size() > 28);
    unitati[28] = 1;
    writeBytes(folder + "/Unitati.DBF", unitati);
    writeBytes(folder + "/Unitati.mdx", "index pages");
    writeBytes(folder + "/Cerere.rtf", "{\\rtf1 Cerere \\par}");
    writeBytes(folder + "/Gol.txt", {});
}

void BackupWindowTest::cleanup()
{
    // Hooks go first, so that a test which stopped at a failed check while armed does not pass its
    // failures on to the teardown or the next test.
    Injected::disarm();
    TErori::clearResponder();
    m_form.reset();
    m_dm.reset();
    m_session.reset();
}

bool BackupWindowTest::run(const std::function<void()> &op)
{
    m_shownAfter = false;
    // Set up before Execute, which returns after the window has gone: the operation has to run
    // from inside it. Escape then ends a window that is still up, as otherwise Execute would not
    // return.
    WhenShown(m_form.get(), [this, op] {
        op();
        m_shownAfter = m_form->isVisible();
        if (m_shownAfter)
            QTest::keyClick(m_form.get(), Qt::Key_Escape);
    });
    return m_form->Execute();
}

void BackupWindowTest::pick(QFileDialog *dialog, const QString &path)
{
    WhenShown(dialog, [dialog, path] {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user would, whole path and all.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // accept is protected in QFileDialog, so it is called by name.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QString BackupWindowTest::save(const QString &path)
{
    pick(m_form->SaveDialog1, path);
    run([this] { m_form->SaveDate(); });
    // The name the dialog makes of it: out/copie becomes out/copie.slr, and copie.slr stays as it
    // is.
    return path.endsWith(".slr") ? path : path + ".slr";
}

bool BackupWindowTest::restore(const QString &archive)
{
    pick(m_form->OpenDialog1, archive);
    return run([this] { m_form->LoadDate(); });
}

QStringList BackupWindowTest::titles() const
{
    QStringList out;
    for (const MessageCall &call : m_calls)
        out.append(call.title + ": " + call.text);
    return out;
}

// Makes an archive without the window, so no message is recorded and no answer used. An empty path
// means the save did not succeed.
QString BackupWindowTest::archiveOfTheData()
{
    const QString archive = m_root->path() + "/copie.slr";
    if (backup::AutoSave(m_data, m_dm->WindowsFolder, archive) != backup::SaveOutcome::Saved)
        return {};
    return archive;
}

void BackupWindowTest::saveAndRestoreRoundTrip()
{
    const Files live = contents(m_data);
    QList<std::pair<QString, int>> progress;
    TContor &contor = TContor::instance();
    const QMetaObject::Connection watching =
        connect(contor.Bar, &QProgressBar::valueChanged, this, [&](int value) {
            progress.append({contor.Descr->text(), value});
        });
    struct Unwatch
    {
        QMetaObject::Connection connection;
        ~Unwatch() { QObject::disconnect(connection); }
    } unwatch{watching};

    // Typed without the extension: the dialog adds it.
    QVERIFY(QDir().mkpath(m_root->path() + "/out"));
    m_answers = {TErori::Result::OK};
    const QString archive = save(m_root->path() + "/out/copie");
    QCOMPARE(titles(), QStringList{"Informatie: Salvare incheiata cu succes !"});
    QCOMPARE(m_calls[0].kind, TErori::Kind::Information);
    QVERIFY(!m_shownAfter);
    QCOMPARE(contents(m_data), live);
    QCOMPARE(QDir(m_dm->WindowsFolder + "/Temp").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());

    const Files stored = readArchive(archive);
    Files expected = live;
    expected.erase("Gol.txt");
    expected.erase("Unitati.mdx");
    for (auto &[name, bytes] : expected) {
        if (name.endsWith(".dbf", Qt::CaseInsensitive))
            bytes[28] = 0;
    }
    QCOMPARE(names(stored), names(expected));
    QVERIFY(stored == expected);

    // The bar moved on by one per file while the archive was written (from 0, where it
    // starts).
    QList<int> positions;
    for (const auto &[caption, value] : progress) {
        if (caption == QLatin1String("Salvez datele...") && value > 0 && !positions.contains(value))
            positions.append(value);
    }
    QList<int> perFile;
    for (int i = 1; i < int(expected.size()); ++i)
        perFile.append(i);
    QCOMPARE(positions, perFile);

    // The database changes, then comes back from the backup: exactly its files.
    writeBytes(m_data + "/Cerere.rtf", "changed after the backup");
    writeBytes(m_data + "/Extra.txt", "made after the backup");
    const Files beforeRestore = contents(m_data);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    m_calls.clear();
    QVERIFY(restore(archive));
    QCOMPARE(titles(),
             (QStringList{"Incarcare date: Prin preluarea datelor dintr-o salvare anterioara,\rse "
                          "sterg datele curente si sunt inlocuite cu cele din salvare!\rContinuam "
                          "operatiunea?",
                          "Informatie: Restaurare incheiata cu succes !\r\nVa rog sa porniti "
                          "programul din nou !"}));
    QVERIFY(!m_shownAfter);
    QVERIFY(contents(m_data) == stored);
    QVERIFY(contents(m_program + "/DataBAK") == beforeRestore);
    QCOMPARE(QDir(m_program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Data", "DataBAK"}));

    // A second restore keeps the folder as it was just before it.
    writeBytes(m_data + "/Cerere.rtf", "second state");
    const Files beforeSecond = contents(m_data);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    QVERIFY(restore(archive));
    QVERIFY(contents(m_data) == stored);
    QVERIFY(contents(m_program + "/DataBAK") == beforeSecond);
}

void BackupWindowTest::unstorableNamesAreNamedWhenTheSaveEnds()
{
    writeBytes(m_data + "/Captura 12:30.png", "screenshot");
    m_answers = {TErori::Result::OK};
    const QString archive = save(m_root->path() + "/copie.slr");
    QCOMPARE(titles(), QStringList{"Informatie: Salvare incheiata cu succes !\rFisierul Captura "
                                   "12:30.png nu a fost salvat: numele lui contine ':'"});
    QCOMPARE(m_calls[0].kind, TErori::Kind::Warning);
    QVERIFY(!names(readArchive(archive)).contains("Captura 12:30.png"));

    m_answers = {TErori::Result::Da, TErori::Result::OK};
    m_calls.clear();
    QVERIFY(restore(archive));
}

void BackupWindowTest::saveRefusals_data()
{
    QTest::addColumn<QString>("target"); // %1: the program folder, %2: the test's root
    QTest::addColumn<bool>("otherLocal");
    // The middle rows reach the database folder by another spelling or through a link, which
    // comparing the path strings would miss; the last aims at a local folder set apart from the
    // main one.
    QTest::newRow("database folder") << "%1/Data/copie.slr" << false;
    QTest::newRow("other letter case") << "%1/DATA/copie.slr" << false;
    QTest::newRow("trailing separator") << "%1/Data/./copie.slr" << false;
    QTest::newRow("through a link") << "%2/legatura/copie.slr" << false;
    QTest::newRow("local database folder") << "%2/local/copie.slr" << true;
}

void BackupWindowTest::saveRefusals()
{
    QFETCH(QString, target);
    QFETCH(bool, otherLocal);
    QVERIFY(QFile::link(m_data, m_root->path() + "/legatura"));
    if (otherLocal) {
        QVERIFY(QDir().mkpath(m_root->path() + "/local"));
        m_dm->LocalDataFolder = m_root->path() + "/local";
    }
    const Files before = contents(m_data);
    m_answers = {TErori::Result::OK};
    save(QString(target).replace("%1", m_program).replace("%2", m_root->path()));
    QCOMPARE(titles(), QStringList{"Salvare date: Nu puteti salva aici!"});
    QCOMPARE(m_calls[0].kind, TErori::Kind::Error);
    QVERIFY(m_shownAfter);
    QCOMPARE(contents(m_data), before);
    QVERIFY(!QFileInfo::exists(m_root->path() + "/local/copie.slr"));
}

void BackupWindowTest::answeringNoKeepsTheEarlierBackup()
{
    const QString target = m_root->path() + "/copie.slr";
    writeBytes(target, "earlier backup");
    m_answers = {TErori::Result::Nu};
    save(target);
    QCOMPARE(titles(), QStringList{"Atentionare: Vreti sa inlocuiti salvarea " + target + "?"});
    QCOMPARE(m_calls[0].buttons, TErori::Button::Da | TErori::Button::Nu);
    QCOMPARE(readBytes(target), QByteArray("earlier backup"));

    // "Da" replaces it with the new backup.
    m_calls.clear();
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    save(target);
    QCOMPARE(titles().last(), QStringLiteral("Informatie: Salvare incheiata cu succes !"));
    QVERIFY(readArchive(target).count("Cerere.rtf"));
}

void BackupWindowTest::backupThatCannotBeReplaced()
{
    // A backup on a file system mounted read-only: the new one could not be renamed over it.
    const QString mount = m_root->path() + "/ro";
    QVERIFY(QDir().mkpath(mount));
    const auto run = [](const QStringList &arguments) {
        return QProcess::execute(QStringLiteral("mount"), arguments) == 0;
    };
    // The user check comes first, so without root no mount is tried. A tmpfs mounted writable
    // takes the earlier backup before it turns read-only.
    if (::geteuid() != 0 || !run({"-t", "tmpfs", "-o", "size=1m", "tmpfs", mount}))
        QSKIP("needs root to mount a read-only file system");
    writeBytes(mount + "/copie.slr", "earlier backup");
    // Kept in a variable and checked after unmount exists, so that a failed remount is still
    // followed by the unmounting.
    const bool readOnly = run({"-o", "remount,ro", mount});
    struct Unmount
    {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
    } unmount{mount};
    QVERIFY(readOnly);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    save(mount + "/copie.slr");
    QCOMPARE(titles().last(), "Salvare: Fisierul " + mount + "/copie.slr nu poate fi sters?");
    QVERIFY(m_shownAfter);
    QCOMPARE(readBytes(mount + "/copie.slr"), QByteArray("earlier backup"));
}

void BackupWindowTest::noScratchCopyShowsTheWindowAgain()
{
    const QString temp = m_dm->WindowsFolder + "/Temp";
    QVERIFY(QDir().mkpath(temp));
    // Files where the scratch folders GMT0 .. GMT99 would go cannot be removed as folders.
    for (int n = 0; n <= 99; ++n)
        writeBytes(temp + "/GMT" + QString::number(n), "held");
    const QString target = m_root->path() + "/copie.slr";
    m_answers = {TErori::Result::OK};
    save(target);
    QCOMPARE(titles(), QStringList{"Salvare: Nu pot scrie pe harddisk!!"});
    QVERIFY(m_shownAfter);
    QVERIFY(!QFileInfo::exists(target));
}

void BackupWindowTest::unusableArchivesChangeNothing_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("why"); // what the message adds to "Restaurare esuata!"
    QTest::newRow("count 0") << 0 << QString();
    QTest::newRow("truncated") << 1 << QString();
    QTest::newRow("damaged stream") << 2 << QString();
    QTest::newRow("entry with a folder part")
        << 3
        << QStringLiteral("\rSalvarea contine fisierul ..\\Acte.dbf, al carui nume contine '\\'.");
}

void BackupWindowTest::unusableArchivesChangeNothing()
{
    QFETCH(int, damage);
    QFETCH(QString, why);
    const QString good = archiveOfTheData();
    QVERIFY(!good.isEmpty());
    QByteArray bytes = readBytes(good);
    const QString archive = m_root->path() + "/stricat.slr";
    switch (damage) {
    case 0:
        bytes = QByteArray(4, '\0');
        break;
    case 1:
        bytes.truncate(bytes.size() / 2);
        break;
    case 2:
        for (int i = 40; i < 60; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        break;
    case 3: {
        // The first entry's name, "Acte.dbf", made "..\Acte.dbf" with its length.
        const QByteArray name = "..\\Acte.dbf";
        QVERIFY(bytes.mid(8, 8) == "Acte.dbf");
        bytes = bytes.left(4) + QByteArray(1, char(name.size())) + QByteArray(3, '\0') + name +
                bytes.mid(16);
        break;
    }
    }
    writeBytes(archive, bytes);
    const Files before = contents(m_data);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    QVERIFY(!restore(archive));
    QCOMPARE(titles().last(), QStringLiteral("Restaurare date: Restaurare esuata!") + why +
                                  QStringLiteral("\rDatele au ramas cum erau."));
    QCOMPARE(m_calls.last().kind, TErori::Kind::Error);
    QVERIFY(m_shownAfter);
    QCOMPARE(contents(m_data), before);
    QCOMPARE(QDir(m_program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Data"});
    QVERIFY(!QFileInfo::exists(m_root->path() + "/Acte.dbf"));
}

void BackupWindowTest::restoreAskedOffAndMissingArchive()
{
    const Files before = contents(m_data);
    // "Nu" to the question: no dialog, nothing done.
    m_answers = {TErori::Result::Nu};
    QVERIFY(!run([this] { m_form->LoadDate(); }));
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].kind, TErori::Kind::Warning);

    // The open dialog cancelled.
    m_calls.clear();
    m_answers = {TErori::Result::Da};
    QVERIFY(!restore(QString()));
    // Still the one question: cancelling the dialog is not reported as an error.
    QCOMPARE(m_calls.size(), 1);

    const QString missing = m_root->path() + "/nu-exista.slr";
    m_calls.clear();
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    QVERIFY(!restore(missing));
    QCOMPARE(titles().last(), "Eroare: Salvarea " + missing + " nu exista !");
    QVERIFY(m_shownAfter);
    QCOMPARE(contents(m_data), before);
}

void BackupWindowTest::noPrivateFolderForTheRestore()
{
    const QString archive = archiveOfTheData();
    // Every TMP folder held by another running copy.
    QList<int> held;
    for (int n = 0; n <= 99; ++n) {
        const QString folder = m_program + "/TMP" + QString::number(n);
        QVERIFY(QDir().mkpath(folder));
        // flock ties a lock to the open file and not to the process, so locks taken here shut out
        // the form's own attempts even though both run in one program. The descriptors must stay
        // open until the restore has been tried.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
        held.append(fd);
    }
    const Files before = contents(m_data);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    QVERIFY(!restore(archive));
    for (const int fd : held)
        ::close(fd);
    QCOMPARE(titles().last(), QStringLiteral("Incarcare date: Nu pot scrie pe harddisk!"));
    QVERIFY(m_shownAfter);
    QCOMPARE(contents(m_data), before);
    QVERIFY(QFileInfo::exists(m_program + "/TMP0"));

    // A TMP folder nobody holds is emptied and taken.
    m_calls.clear();
    // Closing the descriptors released the locks, so TMP0 can be taken despite the file in it, and
    // it is removed once the restore is done.
    writeBytes(m_program + "/TMP0/ramas.txt", "left by a copy that ended");
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    QVERIFY(restore(archive));
    QVERIFY(!QFileInfo::exists(m_program + "/TMP0"));
}

void BackupWindowTest::restoreOffered_data()
{
    QTest::addColumn<QString>("openedBackup");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("offered");
    // Restoring needs both conditions, no backup file opened and the administrator's right; the
    // two lower rows each drop one of them.
    QTest::newRow("local work with rights") << QString() << true << true;
    QTest::newRow("inside a backup file") << "/tmp/lucru.slr" << true << false;
    QTest::newRow("unlocked without the password") << QString() << false << false;
}

void BackupWindowTest::restoreOffered()
{
    QFETCH(QString, openedBackup);
    QFETCH(bool, admin);
    QFETCH(bool, offered);
    m_dm->OpenedBackup = openedBackup;
    m_dm->AdminOpen = admin;
    // Both flags start at the wrong value, so the checks fail if the window does not show and the
    // lambda does not run.
    bool enabled = !offered;
    bool saveEnabled = false;
    QString caption;
    run([&] {
        enabled = m_form->LoadBut->isEnabled();
        saveEnabled = m_form->SaveBut->isEnabled();
        caption = m_form->windowTitle();
    });
    QCOMPARE(enabled, offered);
    QVERIFY(saveEnabled);
    QCOMPARE(caption, QStringLiteral("Copie - inlocuieste baza de date"));
    QVERIFY(!m_form->isVisible()); // Escape closed it
}

void BackupWindowTest::failureHalfWayPutsTheFolderBack_data()
{
    QTest::addColumn<int>("failingWrite");  // -1: none
    QTest::addColumn<int>("failingRename"); // into the database folder; -1: none
    // Counted from 0: 2 lets two writes pass and fails the third, 1 lets one file move in and
    // fails the second.
    QTest::newRow("disk full while copying the third file") << 2 << -1;
    QTest::newRow("second file fails to move in") << -1 << 1;
}

void BackupWindowTest::failureHalfWayPutsTheFolderBack()
{
    QFETCH(int, failingWrite);
    QFETCH(int, failingRename);
    const QString archive = archiveOfTheData();
    writeBytes(m_data + "/Extra.txt", "not in the backup");
    writeBytes(m_data + "/Cerere.rtf", "changed since");
    const Files before = contents(m_data);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    Injected::pwriteLeft = failingWrite;
    Injected::renameLeft = failingRename;
    Injected::renameFolder = QFile::encodeName(m_data);
    Injected::arm();
    QVERIFY(!restore(archive));
    Injected::disarm();
    // followed by the file step's own reason
    QVERIFY(titles().last().startsWith(QStringLiteral("Restaurare date: Restaurare esuata!\r")));
    QVERIFY(titles().last().endsWith(QStringLiteral("\rDatele au ramas cum erau.")));
    QVERIFY(contents(m_data) == before);
    QCOMPARE(QDir(m_program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Data"});
}

void BackupWindowTest::restoreWhereTheFolderCannotBeRenamed_data()
{
    QTest::addColumn<bool>("otherFileSystem");
    QTest::newRow("database folder on another file system") << true;
    QTest::newRow("rename refused") << false;
}

void BackupWindowTest::restoreWhereTheFolderCannotBeRenamed()
{
    QFETCH(bool, otherFileSystem);
    std::unique_ptr<QTemporaryDir> shared;
    if (otherFileSystem) {
        shared = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vemora-XXXXXX"));
        QVERIFY(shared->isValid());
        struct stat a, b;
        QVERIFY(QDir().mkpath(m_program));
        if (::stat("/dev/shm", &a) != 0 ||
            ::stat(QFile::encodeName(m_program).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system for the database folder");
        useDataFolder(shared->path() + "/Data");
    } else {
        Injected::exdevSuffix = "/DataBAK";
        Injected::arm();
    }
    const QString archive = archiveOfTheData();
    const Files stored = readArchive(archive);
    writeBytes(m_data + "/Extra.txt", "not in the backup");
    const Files before = contents(m_data);
    m_answers = {TErori::Result::Da, TErori::Result::OK};
    QVERIFY(restore(archive));
    Injected::disarm();
    QVERIFY(contents(m_data) == stored);
    QVERIFY(contents(m_program + "/DataBAK") == before);
    // The folder made for the first database folder stays; no copy under way is left.
    QCOMPARE(QDir(m_program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"Data", "DataBAK"}));
}

// QTEST_MAIN creates the QApplication that the widgets need. The class is declared in a source
// file, so its moc output has to be included here.
QTEST_MAIN(BackupWindowTest)
#include "BackupWindowTest.moc"
