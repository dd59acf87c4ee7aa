#include "app/BackupFileType.h"

#include "files/FileError.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace app {

namespace {

struct UserFile
{
    const char *resource;
    const char *relativePath; // under the user's data folder
};

constexpr char kEntryPath[] = "applications/vemora.desktop";

constexpr UserFile kUserFiles[] = {
    {":/freedesktop/vemora-slr.xml", "mime/packages/vemora-slr.xml"},
    {":/freedesktop/vemora.desktop", kEntryPath},
    {":/icons/hicolor/48x48/mimetypes/application-x-vemora-backup.png",
     "icons/hicolor/48x48/mimetypes/application-x-vemora-backup.png"},
    {":/icons/hicolor/64x64/apps/vemora.png", "icons/hicolor/64x64/apps/vemora.png"},
};

QString userDataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString userPath(const QString &dataHome, const UserFile &file)
{
    return dataHome + u'/' + QString::fromLatin1(file.relativePath);
}

bool isEntry(const UserFile &file)
{
    return QByteArray(file.relativePath) == kEntryPath;
}

QByteArray contentFor(const UserFile &file, const QString &programPath)
{
    QFile source(QString::fromLatin1(file.resource));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = source.readAll();
    if (isEntry(file)) {
        // The installed entry starts the program from PATH; the user's starts this copy.
        static const QRegularExpression exec(QStringLiteral("^Exec=.*$"),
                                             QRegularExpression::MultilineOption);
        bytes = QString::fromUtf8(bytes)
                    .replace(exec, QStringLiteral("Exec=") + desktopExecLine(programPath))
                    .toUtf8();
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Empty bytes stand for a resource that could not be read. Written out, they would leave an
    // empty file that counts as present at the next start and so stays.
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    try {
        files::replaceFile(path, bytes);
        return true;
    } catch (const files::FileError &) {
        return false;
    }
}

bool removeIfPresent(const QString &path)
{
    try {
        return files::removeFile(path);
    } catch (const files::FileError &) {
        return false;
    }
}

void runIfInstalled(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {folder});
    // The caller is blocked meanwhile: up to two seconds for the start and ten for the end, then
    // the tool is killed.
    if (process.waitForStarted(2000) && !process.waitForFinished(10000))
        process.kill();
}

// Which of the user's files were written or removed, so that the desktop's caches of those
// are rebuilt.
struct Changes
{
    bool any = false;
    bool mime = false;
    bool entry = false;

    void note(const UserFile &file)
    {
        any = true;
        mime |= QByteArray(file.relativePath).startsWith("mime/");
        entry |= isEntry(file);
    }

    void refreshCaches(const QString &dataHome) const
    {
        if (mime)
            runIfInstalled(QStringLiteral("update-mime-database"),
                           dataHome + QStringLiteral("/mime"));
        if (entry)
            runIfInstalled(QStringLiteral("update-desktop-database"),
                           dataHome + QStringLiteral("/applications"));
    }
};

// The program an entry of ours starts; empty when the entry is not one this program writes.
QString programOfEntry(const QByteArray &entry)
{
    QString program;
    bool opensBackups = false;
    for (const QByteArray &line : entry.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text == QStringLiteral("MimeType=application/x-vemora-backup;"))
            opensBackups = true;
        else if (text.startsWith(QStringLiteral("Exec=")))
            program = programOfExecLine(text.mid(5));
    }
    return opensBackups ? program : QString();
}

const QRegularExpression &plainPath()
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    return plain;
}

} // namespace

QString desktopExecLine(const QString &programPath)
{
    QString argument = programPath;
    if (!plainPath().match(argument).hasMatch()) {
        QString quoted;
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        argument = u'"' + quoted + u'"';
    }
    // The value itself is a desktop-entry string: backslashes are doubled once more, and a
    // percent sign is written twice so it is not taken for a field code.
    argument.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
    return argument + QStringLiteral(" %f");
}

QString programOfExecLine(const QString &exec)
{
    const QString suffix = QStringLiteral(" %f");
    if (!exec.endsWith(suffix))
        return {};
    // Undo the desktop-entry string first, then the quoting of the argument.
    QString argument;
    const QString value = exec.chopped(suffix.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' || c == u'%') {
            if (i + 1 == value.size() || value[i + 1] != c)
                return {};
            ++i;
        }
        argument += c;
    }
    if (!argument.startsWith(u'"'))
        return plainPath().match(argument).hasMatch() ? argument : QString();
    if (argument.size() < 2 || !argument.endsWith(u'"'))
        return {};
    QString path;
    const QString quoted = argument.mid(1, argument.size() - 2);
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        QChar c = quoted[i];
        if (c == u'"' || c == u'`' || c == u'$')
            return {};
        if (c == u'\\') {
            if (i + 1 == quoted.size())
                return {};
            c = quoted[++i];
        }
        path += c;
    }
    return path;
}

bool runsFromBuildTree(const QString &programPath)
{
    const QDir tree = QFileInfo(QFileInfo(programPath).absolutePath()).dir();
    return QFileInfo(tree.filePath(QStringLiteral("CMakeCache.txt"))).isFile();
}

bool RegisterBackupExtension(const QString &programPath)
{
    const QString dataHome = userDataHome();
    if (dataHome.isEmpty())
        return false;
    Changes written;
    for (const UserFile &file : kUserFiles) {
        const QString path = userPath(dataHome, file);
        if (!QFileInfo::exists(path) && writeFile(path, contentFor(file, programPath)))
            written.note(file);
    }
    written.refreshCaches(dataHome);
    return written.any;
}

bool RemoveStaleRegistration(const QString &installedProgram)
{
    const QString dataHome = userDataHome();
    if (dataHome.isEmpty())
        return false;
    QFile entry(dataHome + u'/' + QLatin1String(kEntryPath));
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    const QString program = programOfEntry(entry.read(64 * 1024));
    entry.close();
    if (!QDir::isAbsolutePath(program))
        return false;
    const QFileInfo started(program);
    const bool gone = !started.exists();
    const bool packaged =
        !installedProgram.isEmpty() &&
        started.canonicalFilePath() == QFileInfo(installedProgram).canonicalFilePath();
    if (!gone && !packaged)
        return false;
    // The MIME type and the icons were written with the entry and go with it.
    Changes removed;
    for (const UserFile &file : kUserFiles) {
        if (removeIfPresent(userPath(dataHome, file)))
            removed.note(file);
    }
    removed.refreshCaches(dataHome);
    return removed.any;
}

void UpdateUserRegistration(const QString &programPath)
{
    const bool built = runsFromBuildTree(programPath);
    RemoveStaleRegistration(built ? QString() : programPath);
    if (built)
        RegisterBackupExtension(programPath);
}

} // namespace app
