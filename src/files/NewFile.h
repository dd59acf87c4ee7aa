#pragma once

#include "files/File.h"
#include "files/Files.h"

#include <QString>

#include <functional>

namespace files {

// A file written piece by piece under a temporary name beside its target and moved into
// place by commit. Until then the target is untouched; a NewFile destroyed uncommitted
// leaves nothing. The temporary file is locked while it exists, so that a sweep of stale
// temporary files (Temporary.h) never takes one still being written.
class NewFile
{
public:
    NewFile(const QString &target, Permissions permissions = Permissions::FolderDefault);
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    const QString &target() const { return m_target; }
    // The file as written so far; its time is what the target gets, a rename keeping it.
    struct stat status() const { return m_file.status(); }

    void write(const char *data, qint64 length);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }

    // Flushes the file, renames it over the target (a link there is replaced, not written
    // through) and flushes the folder.
    void commit();
    // The same, unless a file of the target's name exists: then false, and nothing is left.
    [[nodiscard]] bool commitIfAbsent();

private:
    // Flushes and closes the file, then move() puts it in place (false: the target was
    // there); whatever fails leaves no temporary file.
    bool settle(const std::function<bool(const QByteArray &from, const QByteArray &to)> &move);
    void discard() noexcept;

    QString m_target;
    QString m_temporary;
    File m_file;
    qint64 m_written = 0;
    bool m_done = false;
};

} // namespace files
