#include "rules/TextChecks.h"

#include "engine/dbf/Cp1250.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

// Blanks and control characters, as the trimming of typed texts understands them.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isAddressChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || IsDigit(c) || c == u'-' ||
           c == u'.' || c == u'_';
}

} // namespace

QString CleanText(const QString &text)
{
    QString s = trimmed(text);
    // Quotes become blanks before runs are shrunk, so a "b" turns into a b with one blank between.
    s.replace(u'"', u' ');
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u' ' && !out.isEmpty() && out.back() == u' ')
            continue;
        out.append(c);
    }
    // A quote at either end has become a blank after the first trim, hence the second.
    return trimmed(out);
}

QString StoredText(const QString &text)
{
    return cp1250::decode(cp1250::encode(CleanText(text)));
}

QString UnstorableCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            const bool pair =
                c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            return text.mid(i, pair ? 2 : 1);
        }
        if (c != u'?' && cp1250::encode(QString(c)) == "?")
            return QString(c);
    }
    return {};
}

QString UnstorableCharacterMessage(const QString &character)
{
    const char32_t code = character.toUcs4().value(0);
    return QStringLiteral("Caracterul %1 (U+%2) nu poate fi memorat. Scrieti textul fara el.")
        .arg(character, QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
}

bool TelefonCorect(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (IsDigit(c))
            digits.append(c);
    }
    // Separators no longer count here; a number written with +40 before nine digits has eleven and
    // is refused.
    if (digits.size() != 10)
        return false;
    static const QStringList prefixes{QStringLiteral("07"), QStringLiteral("03"),
                                      QStringLiteral("02"), QStringLiteral("01")};
    return prefixes.contains(digits.left(2));
}

bool EmailCorect(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    // A missing at sign gives -1 and fails here too; a second one fails in the loop below.
    if (at < 3 || text.size() - at - 1 < 5)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i != at && !isAddressChar(text.at(i)))
            return false;
    }
    const QString domain = text.mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    if (dot < 0)
        return false;
    const qsizetype after = domain.size() - dot - 1;
    return after == 2 || after == 3;
}

qsizetype VisibleLength(const QString &text)
{
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder returns -1 past the end, so an empty text counts 0.
    while (clusters.toNextBoundary() > 0)
        ++count;
    return count;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
