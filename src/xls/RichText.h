#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace xls {

// A cell text as the string table keeps it: the characters plus formatting runs (4 bytes
// each, character index and font) and the East Asian extension, both carried as they came.
struct RichText
{
    QString text;
    QByteArray runs;
    QByteArray extension;

    bool operator==(const RichText &other) const = default;
};

inline size_t qHash(const RichText &t, size_t seed = 0)
{
    return qHashMulti(seed, t.text, t.runs, t.extension);
}

} // namespace xls
