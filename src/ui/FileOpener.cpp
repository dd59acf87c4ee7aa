/*
 * Chooses on each open between one process-wide recorder and the desktop; with a recorder the
 * result is true whatever the path, otherwise it is openUrl's answer.
 */
#include "ui/FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<void(const QString &)> &recorder()
{
    static std::function<void(const QString &)> r;
    return r;
}
} // namespace

bool FileOpener::open(const QString &path)
{
    if (recorder()) {
        recorder()(path);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FileOpener::setRecorder(std::function<void(const QString &path)> r)
{
    recorder() = std::move(r);
}

void FileOpener::clearRecorder()
{
    recorder() = nullptr;
}
