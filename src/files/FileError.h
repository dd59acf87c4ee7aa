#pragma once

#include <QString>

#include <stdexcept>

namespace files {

// What went wrong, as the user is told it: the kind a failure carries from the layer that met
// it, never guessed from the words of its message.
enum class Failure
{
    Other,
    DiskFull, // no space, or the user's quota spent
    NoRight,  // a file or folder the user may not write (or read), a read-only disk
    Damaged,  // a file whose content cannot be what it claims
    Locked,   // held by another program or workstation
    Missing,  // a file or table that is not there
};

// The kind of a system error number; Other for any not listed.
Failure failureOf(int error);

// Every failure of the file layer. The text names what failed, on which file, and the
// system's reason in English ("No space left on device"), whatever the user's language.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &text, Failure failure = Failure::Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_reason(text), m_failure(failure)
    {
    }
    // "WHAT PATH: REASON", the reason the system's for the error number.
    FileError(const QString &what, const QString &path, int error);
    // "WHAT PATH: REASON" for a failure the system did not report.
    FileError(const QString &what, const QString &path, const QString &reason,
              Failure failure = Failure::Other);
    QString text() const { return m_text; }
    QString reason() const { return m_reason; } // the system's part alone
    int error() const { return m_error; }       // the system's error number, 0 when none
    Failure failure() const { return m_failure; }

private:
    QString m_text;
    QString m_reason;
    int m_error = 0;
    Failure m_failure = Failure::Other;
};

// The system's reason for an error number, in English.
QString reasonOf(int error);

// Throws FileError "WHAT PATH: REASON" for the error in errno.
[[noreturn]] void fail(const QString &what, const QString &path);

} // namespace files
