#include "core/LogText.h"

#include <vector>

namespace {

const QString Ellipsis = QStringLiteral("...");

} // namespace

QString LogText(std::initializer_list<LogPiece> pieces, int width)
{
    // shown[i]: how many characters piece i takes in the entry.
    std::vector<qsizetype> shown;
    qsizetype total = 0;
    for (const LogPiece &p : pieces) {
        shown.push_back(p.text.size());
        total += p.text.size();
    }
    while (total > width) {
        // The longest name that can still lose a character and keep one of its own.
        qsizetype longest = -1;
        qsizetype i = 0;
        for (const LogPiece &p : pieces) {
            if (p.shortenable && shown[i] > Ellipsis.size() + 1 &&
                (longest < 0 || shown[i] > shown[longest]))
                longest = i;
            ++i;
        }
        if (longest < 0)
            break; // nothing left to shorten; the store keeps the first characters
        --shown[longest];
        --total;
    }
    QString out;
    qsizetype i = 0;
    for (const LogPiece &p : pieces) {
        out +=
            shown[i] == p.text.size() ? p.text : p.text.left(shown[i] - Ellipsis.size()) + Ellipsis;
        ++i;
    }
    return out;
}
