#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace engine::sql {

// One token of a statement. Words keep their spelling; keywords are recognised by the parser
// without regard to case. Quoted texts carry their content without the quotes.
struct Token
{
    enum Kind
    {
        Word,
        Number,
        Quoted,
        Symbol,
        End
    };
    Kind kind = End;
    QByteArrayView text; // into the statement, which must outlive the tokens
    int line = 1;        // from 1
    int column = 1;      // from 1, in bytes
};

// Splits a statement (code page 1250 bytes, possibly several lines) into tokens. A double
// quote opens a text that runs to the next double quote; there is no escaping. Throws
// EngineError on an unterminated text or a character the dialect does not use.
std::vector<Token> tokenize(const QByteArray &statement);

} // namespace engine::sql
