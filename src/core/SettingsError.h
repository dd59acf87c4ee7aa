#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// A settings file (or another file the core keeps in a database folder) that could not be
// written, or a name or value that a settings file cannot hold. The text is what the user reads.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

    static SettingsError unableToWrite(const QString &path, const QString &reason)
    {
        return SettingsError(QStringLiteral("Unable to write to %1: %2").arg(path, reason));
    }

private:
    QString m_text;
};

} // namespace core
