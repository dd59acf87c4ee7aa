#pragma once

#include "files/FileError.h"

#include <QString>

#include <stdexcept>

namespace engine {

// Every failure of the engine: a missing or damaged table, a bad statement, a value that does
// not fit. The text is what the user sees in the error report; the kind says which of these
// it is (a file layer's failure keeps its own), for the words the user reads first.
class EngineError : public std::runtime_error
{
public:
    explicit EngineError(const QString &text, files::Failure failure = files::Failure::Other)
        : std::runtime_error(text.toStdString()), m_text(text), m_failure(failure)
    {
    }
    QString text() const { return m_text; }
    files::Failure failure() const { return m_failure; }

private:
    QString m_text;
    files::Failure m_failure;
};

} // namespace engine
