#pragma once

#include <QString>

#include <stdexcept>

namespace files {

// Every failure of the file layer. The text names what failed, on which file, and the
// system's reason in English ("No space left on device"), whatever the user's language.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text), m_reason(text)
    {
    }
    // "WHAT PATH: REASON"
    FileError(const QString &what, const QString &path, const QString &reason)
        : std::runtime_error(QStringLiteral("%1 %2: %3").arg(what, path, reason).toStdString()),
          m_text(QString::fromStdString(std::runtime_error::what())), m_reason(reason)
    {
    }
    QString text() const { return m_text; }
    QString reason() const { return m_reason; } // the system's part alone

private:
    QString m_text;
    QString m_reason;
};

// The system's reason for an error number, in English.
QString reasonOf(int error);

// Throws FileError "WHAT PATH: REASON" for the error in errno.
[[noreturn]] void fail(const QString &what, const QString &path);

} // namespace files
