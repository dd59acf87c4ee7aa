/*
 * Gives the current user's desktop what it needs to open backup files with this copy of the
 * program. RegisterBackupExtension walks a fixed table of embedded resources; contentFor reads the
 * bytes for a missing target and adapts the desktop entry, and writeFile creates its folders and
 * the file. The desktop's index tools run after the loop, since they read the folders it has
 * filled. Failures come back as empty bytes or false, so one file that fails does not stop the
 * others.
 */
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

// The relative path steers the handling: a .desktop ending makes contentFor rewrite the Exec line,
// and a start of mime/ or applications/ picks the index tool to run. The icons match neither.
constexpr UserFile kUserFiles[] = {
    {":/freedesktop/vemora-slr.xml", "mime/packages/vemora-slr.xml"},
    {":/freedesktop/vemora.desktop", "applications/vemora.desktop"},
    {":/icons/application-x-vemora-backup.png",
     "icons/hicolor/48x48/mimetypes/application-x-vemora-backup.png"},
    {":/icons/vemora-64.png", "icons/hicolor/64x64/apps/vemora.png"},
};

QByteArray contentFor(const UserFile &file, const QString &programPath)
{
    QFile source(QString::fromLatin1(file.resource));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = source.readAll();
    if (QByteArray(file.relativePath).endsWith(".desktop")) {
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

} // namespace

// For example, /opt/my app/run gives "/opt/my app/run" %f, while /opt/a$b is first quoted as
// "/opt/a\$b" and ends as "/opt/a\\$b" %f. A plain path holds no backslash or percent sign, so the
// last replacements leave it unchanged.
QString desktopExecLine(const QString &programPath)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    QString argument = programPath;
    if (!plain.match(argument).hasMatch()) {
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

bool RegisterBackupExtension(const QString &programPath)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return false;
    bool wroteMime = false;
    bool wroteEntry = false;
    bool wroteAny = false;
    for (const UserFile &file : kUserFiles) {
        const QString path = dataHome + u'/' + QString::fromLatin1(file.relativePath);
        // An existing file is kept as it is, even a desktop entry that starts the program from
        // another path.
        if (QFileInfo::exists(path) || !writeFile(path, contentFor(file, programPath)))
            continue;
        wroteAny = true;
        const QString relative = QString::fromLatin1(file.relativePath);
        wroteMime |= relative.startsWith(QStringLiteral("mime/"));
        wroteEntry |= relative.startsWith(QStringLiteral("applications/"));
    }
    if (wroteMime)
        runIfInstalled(QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime"));
    if (wroteEntry)
        runIfInstalled(QStringLiteral("update-desktop-database"),
                       dataHome + QStringLiteral("/applications"));
    return wroteAny;
}

} // namespace app
