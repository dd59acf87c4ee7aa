#include "IniFile.h"

#include "IniText.h"
#include "SettingsError.h"

#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"
#include "files/Temporary.h"

#include <cerrno>
#include <fcntl.h>

namespace core {

namespace {

// The settings file opened and exclusively locked, as it is at its path now. The lock is an
// open-file-description lock, so two users inside one process exclude each other as well as
// two processes. A writer renames a new file over the path while it holds the lock; whoever
// waited on the replaced file finds, once it gets the lock, that the path names another file
// now, and starts over on that one.
files::File openLocked(const QString &path)
{
    const QByteArray name = files::encodeName(path);
    for (;;) {
        files::File file = files::File::openRegular(
            path, O_RDWR | O_CREAT, files::newFileMode(path, files::Permissions::FolderDefault));
        if (!file.isOpen())
            files::fail(QStringLiteral("Cannot open"), path);
        file.lock(true);
        const struct stat held = file.status();
        struct stat named = {};
        if (files::hooks().stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            return file;
    }
}

void refuseUnstorable(const QString &path, const QString &section, const QString &key,
                      const QByteArray &value)
{
    if (!IniText::canStore(section, key, value))
        throw SettingsError(QStringLiteral("Unable to write to %1: the setting [%2] %3 cannot be "
                                           "stored (an empty name, a line break, \"]\" in a "
                                           "section or \"=\" in a key)")
                                .arg(path, section, key));
}

} // namespace

std::optional<QByteArray> IniFile::value(const QString &section, const QString &key) const
{
    try {
        const files::File file = files::File::openRegular(m_path, O_RDONLY);
        if (!file.isOpen()) {
            // Only a file that is not there reads as empty: one that is there but cannot be
            // read would otherwise look like "no password" or like counters starting at 1.
            if (errno == ENOENT)
                return std::nullopt;
            files::fail(QStringLiteral("Cannot open"), m_path);
        }
        return IniText(file.readAll()).value(section, key);
    } catch (const files::FileError &e) {
        throw SettingsError(QStringLiteral("Unable to read %1: %2").arg(m_path, e.reason()),
                            e.failure());
    }
}

void IniFile::setValue(const QString &section, const QString &key, const QByteArray &value)
{
    refuseUnstorable(m_path, section, key, value);
    update(section, key, [&](const std::optional<QByteArray> &) { return value; });
}

void IniFile::update(const QString &section, const QString &key,
                     const std::function<QByteArray(const std::optional<QByteArray> &)> &change)
{
    update(
        section, QStringList{key},
        [&](const QString &, const std::optional<QByteArray> &stored) { return change(stored); });
}

void IniFile::update(
    const QString &section, const QStringList &keys,
    const std::function<QByteArray(const QString &key, const std::optional<QByteArray> &)> &change)
{
    for (const QString &key : keys)
        refuseUnstorable(m_path, section, key, {});
    try {
        // The lock is released only once the new file is in place.
        const files::File file = openLocked(m_path);
        files::removeStaleTemporaries(files::folderOf(m_path));
        IniText text(file.readAll());
        for (const QString &key : keys) {
            const QByteArray value = change(key, text.value(section, key));
            refuseUnstorable(m_path, section, key, value);
            text.setValue(section, key, value);
        }
        files::replaceFile(m_path, text.bytes(), files::Permissions::FolderDefault);
    } catch (const files::FileError &e) {
        throw SettingsError::unableToWrite(m_path, e);
    }
}

} // namespace core
