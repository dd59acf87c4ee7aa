#pragma once

#include <QString>

#include <initializer_list>

// What the action log's ACTIUNE column holds.
inline constexpr int LogTextWidth = 120;

// One piece of a log entry: a name (of a unit or an employee) may be shortened to make the
// entry fit; everything else (operation words, numbers, dates) is kept whole.
struct LogPiece
{
    LogPiece(const QString &piece) : text(piece) {} // NOLINT: plain text reads naturally
    static LogPiece name(const QString &text)
    {
        LogPiece p(text);
        p.shortenable = true;
        return p;
    }
    QString text;
    bool shortenable = false;
};

// The pieces joined. When the entry would pass width, the longest names are shortened first,
// each ending in "...", so the numbers and dates that identify the change survive.
QString LogText(std::initializer_list<LogPiece> pieces, int width = LogTextWidth);
