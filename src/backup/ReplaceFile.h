#pragma once

#include <QFile>
#include <QString>

namespace backup {

// A file written under a fresh temporary name in a folder and renamed to its real name once
// complete. The rename replaces whatever has that name, a link included, without writing
// through it; a file never committed is removed. Write errors throw ArchiveError.
class NewFile
{
public:
    explicit NewFile(const QString &folder);
    ~NewFile();
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    void write(const char *data, qint64 length);
    // Moves the finished file to folder/name.
    void commit(const QString &name);

private:
    QString m_folder;
    QFile m_file;
    bool m_committed = false;
};

// Copies source to folder/name through a NewFile, replacing an existing file only once the
// copy is complete. Throws ArchiveError.
void copyReplacing(const QString &source, const QString &folder, const QString &name);

} // namespace backup
