#pragma once

#include <QString>

#include <stdexcept>

namespace files {

// Every failure of the file layer. The text names what failed, on which file, and the
// system's reason in English ("No space left on device"), whatever the user's language.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The system's reason for an error number, in English.
QString reasonOf(int error);

// Throws FileError "WHAT PATH: REASON" for the error in errno.
[[noreturn]] void fail(const QString &what, const QString &path);

} // namespace files
