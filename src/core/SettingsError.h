#pragma once

#include "files/FileError.h"

#include <QString>

#include <stdexcept>

namespace core {

// A settings file (or another file the core keeps in a database folder) that could not be
// written, or a name or value that a settings file cannot hold. The text is what the user
// reads; the kind is the file layer's when a file failed.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &text, files::Failure failure = files::Failure::Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_failure(failure)
    {
    }
    QString text() const { return m_text; }
    files::Failure failure() const { return m_failure; }

    static SettingsError unableToWrite(const QString &path, const files::FileError &cause)
    {
        return SettingsError(QStringLiteral("Unable to write to %1: %2").arg(path, cause.reason()),
                             cause.failure());
    }

private:
    QString m_text;
    files::Failure m_failure;
};

} // namespace core
