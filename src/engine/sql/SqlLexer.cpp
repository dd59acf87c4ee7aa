/*
 * Cuts a statement into tokens in one pass from left to right, telling each kind by its first
 * character, with one character of lookahead for numbers that start with a point and for
 * two-character comparisons. Line and column are tracked on the way so that errors can point into
 * the statement. Token texts are views, so no text is copied.
 */
#include "engine/sql/SqlLexer.h"

#include "engine/dbf/EngineError.h"
#include "engine/sql/SqlError.h"

#include <cstring>

namespace engine::sql {

namespace {

bool isWordStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::vector<Token> tokenize(const QByteArray &s)
{
    std::vector<Token> out;
    out.reserve(size_t(s.size() / 4)); // about as many as a statement of short words has
    int line = 1;
    int lineStart = 0;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            lineStart = ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        t.line = line;
        t.column = i - lineStart + 1;
        const int start = i;
        if (c == '"') {
            const int close = int(s.indexOf('"', i + 1));
            if (close < 0)
                throw syntaxError(t.line, t.column, s.mid(i, 20));
            t.kind = Token::Quoted;
            t.text = QByteArrayView(s).sliced(i + 1, close - i - 1);
            // A quoted text may span lines; without counting them here, the positions of all later
            // tokens would be wrong.
            for (int k = i + 1; k < close; ++k) {
                if (s[k] == '\n') {
                    ++line;
                    lineStart = k + 1;
                }
            }
            i = close + 1;
        } else if (isWordStart(c)) {
            while (i < n && (isWordStart(s[i]) || isDigit(s[i])))
                ++i;
            t.kind = Token::Word;
            t.text = QByteArrayView(s).sliced(start, i - start);
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            // Takes digits and points greedily, so 1.2.3 becomes one Number token; the parser's
            // conversion rejects it later.
            while (i < n && (isDigit(s[i]) || s[i] == '.'))
                ++i;
            t.kind = Token::Number;
            t.text = QByteArrayView(s).sliced(start, i - start);
        } else if ((c == '<' || c == '>') && i + 1 < n &&
                   (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) {
            t.kind = Token::Symbol;
            t.text = QByteArrayView(s).sliced(i, 2);
            i += 2;
        } else if (c != '\0' && std::strchr("=<>(),.*;-+", c)) {
            t.kind = Token::Symbol;
            t.text = QByteArrayView(s).sliced(i, 1);
            ++i;
        } else {
            throw syntaxError(t.line, t.column, QByteArray(1, c));
        }
        out.push_back(std::move(t));
    }
    // The closing End token is present even for an empty statement; the parser relies on it as its
    // stopping point.
    Token end;
    end.kind = Token::End;
    end.line = line;
    end.column = i - lineStart + 1;
    out.push_back(end);
    return out;
}

} // namespace engine::sql
