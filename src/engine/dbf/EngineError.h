#pragma once

#include <QString>

#include <stdexcept>

namespace engine {

// Every failure of the engine: a missing or damaged table, a bad statement, a value that does
// not fit. The text is what the user sees in the error report.
class EngineError : public std::runtime_error
{
public:
    explicit EngineError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text)
    {
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace engine
