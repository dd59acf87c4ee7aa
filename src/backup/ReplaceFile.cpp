/*
 * Writes files so that a reader finds either the old content or the complete new one under the
 * real name. NewFile opens a temporary file in the target folder, write() fills it and commit()
 * renames it; copyReplacing runs those steps for an existing source. Errors leave as ArchiveError,
 * and unwinding then removes the temporary file.
 */
#include "backup/ReplaceFile.h"

#include "backup/Archive.h"

#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace backup {
namespace {

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw ArchiveError(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString());
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

NewFile::NewFile(const QString &folder) : m_folder(folder)
{
    // NewOnly refuses an existing name, a planted link included.
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_file.setFileName(folder + QStringLiteral("/.part-") +
                           QString::number(QRandomGenerator::global()->generate64(), 36));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        // A name already taken is worth another random try; any other error, such as a missing
        // folder, would only repeat.
        if (m_file.exists())
            continue;
        break;
    }
    fail(QStringLiteral("Cannot write in the folder"), folder, m_file.errorString());
}

NewFile::~NewFile()
{
    if (!m_committed)
        m_file.remove();
}

void NewFile::write(const char *data, qint64 length)
{
    if (m_file.write(data, length) != length)
        fail(QStringLiteral("Cannot write the file"), m_file.fileName(), m_file.errorString());
}

void NewFile::commit(const QString &name)
{
    const QString target = m_folder + QLatin1Char('/') + name;
    // Flushed explicitly because close() returns no result, and a full disk must be noticed before
    // the old file is replaced.
    if (!m_file.flush())
        fail(QStringLiteral("Cannot write the file"), target, m_file.errorString());
    m_file.close();
    std::error_code error;
    std::filesystem::rename(fsPath(m_file.fileName()), fsPath(target), error);
    if (error)
        fail(QStringLiteral("Cannot write the file"), target,
             QString::fromStdString(error.message()));
    // Set only after the rename, so a failed one still lets the destructor remove the temporary
    // file.
    m_committed = true;
}

void copyReplacing(const QString &source, const QString &folder, const QString &name)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the file"), source, in.errorString());
    NewFile out(folder);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    qint64 got;
    while ((got = in.read(buffer.data(), buffer.size())) > 0)
        out.write(buffer.constData(), got);
    // read() gives 0 at the end and -1 on an error; without this check a truncated copy would be
    // committed.
    if (got < 0)
        fail(QStringLiteral("Cannot read the file"), source, in.errorString());
    out.commit(name);
}

} // namespace backup
