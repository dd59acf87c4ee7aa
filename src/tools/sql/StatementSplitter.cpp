/*
 * Walks the script once with a flag that each double quote flips, so a;"b;c" gives a and "b;c".
 */
#include "StatementSplitter.h"

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    bool quoted = false;
    for (const QChar c : script) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            if (!current.trimmed().isEmpty())
                out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement needs no closing semicolon.
    if (!current.trimmed().isEmpty())
        out << current;
    return out;
}
