#include "IniFile.h"

#include "IniText.h"
#include "SettingsError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

int retryOnInterrupt(const std::function<int()> &call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// The settings file opened and exclusively locked, as it is at its path now. The lock is an
// open-file-description lock, so two users inside one process exclude each other as well as
// two processes. A writer renames a new file over the path while it holds the lock; whoever
// waited on the replaced file finds, once it gets the lock, that the path names another file
// now, and starts over on that one.
class LockedFile
{
public:
    explicit LockedFile(const QString &path) : m_path(path)
    {
        const QByteArray name = QFile::encodeName(path);
        for (;;) {
            m_fd = retryOnInterrupt(
                [&] { return ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); });
            if (m_fd < 0)
                throw SettingsError::unableToWrite(path);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            int locked = retryOnInterrupt([&] { return ::fcntl(m_fd, F_OFD_SETLKW, &lock); });
            if (locked < 0 && errno == EINVAL) // a file system without descriptor locks
                locked = retryOnInterrupt([&] { return ::fcntl(m_fd, F_SETLKW, &lock); });
            struct stat held = {};
            struct stat named = {};
            if (locked < 0 || ::fstat(m_fd, &held) < 0) {
                ::close(m_fd);
                throw SettingsError::unableToWrite(path);
            }
            if (::stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino) {
                m_mode = held.st_mode & 07777;
                return;
            }
            ::close(m_fd);
        }
    }
    ~LockedFile() { ::close(m_fd); }
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    QByteArray readAll() const
    {
        QByteArray bytes;
        char buffer[8192];
        off_t offset = 0;
        for (;;) {
            const ssize_t n = ::pread(m_fd, buffer, sizeof buffer, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw SettingsError::unableToWrite(m_path);
            if (n == 0)
                return bytes;
            bytes.append(buffer, n);
            offset += n;
        }
    }

    // Writes bytes to a temporary file beside the path, flushes it and renames it over the
    // path; the lock is released only afterwards, by the destructor.
    void replace(const QByteArray &bytes) const
    {
        const QFileInfo info(m_path);
        QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                            info.fileName() + QStringLiteral(".XXXXXX"));
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            throw SettingsError::unableToWrite(m_path);
        bool ok = ::fchmod(fd, m_mode) == 0;
        for (qsizetype done = 0; ok && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            done += n;
        }
        ok = ok && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temp.constData(), QFile::encodeName(m_path).constData()) == 0;
        if (!ok) {
            ::unlink(temp.constData());
            throw SettingsError::unableToWrite(m_path);
        }
        syncFolder(info.absolutePath());
    }

private:
    // Makes the rename itself durable; a folder that cannot be flushed is not an error.
    static void syncFolder(const QString &folder)
    {
        const int fd =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    QString m_path;
    int m_fd = -1;
    mode_t m_mode = 0666;
};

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
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a file that is not there reads as empty: one that is there but cannot be read
        // would otherwise look like "no password" or like counters starting again at 1.
        if (!QFileInfo::exists(m_path))
            return std::nullopt;
        throw SettingsError(
            QStringLiteral("Unable to read %1: %2").arg(m_path, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SettingsError(
            QStringLiteral("Unable to read %1: %2").arg(m_path, file.errorString()));
    return IniText(bytes).value(section, key);
}

void IniFile::setValue(const QString &section, const QString &key, const QByteArray &value)
{
    refuseUnstorable(m_path, section, key, value);
    update(section, key, [&](const std::optional<QByteArray> &) { return value; });
}

void IniFile::update(const QString &section, const QString &key,
                     const std::function<QByteArray(const std::optional<QByteArray> &)> &change)
{
    refuseUnstorable(m_path, section, key, {});
    const LockedFile file(m_path);
    IniText text(file.readAll());
    const QByteArray value = change(text.value(section, key));
    refuseUnstorable(m_path, section, key, value);
    text.setValue(section, key, value);
    file.replace(text.bytes());
}

} // namespace core
