#include "documents/RtfText.h"

#include "engine/dbf/Cp1250.h"

#include <array>

namespace documents {

namespace {

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// upperKey must already be in upper case, as only the text is folded here. The length check keeps
// the reads inside text.
bool matchesAt(const QByteArray &text, qsizetype at, const QByteArray &upperKey)
{
    if (upperKey.isEmpty() || at + upperKey.size() > text.size())
        return false;
    for (qsizetype i = 0; i < upperKey.size(); ++i)
        if (upperAscii(text[at + i]) != upperKey[i])
            return false;
    return true;
}

// RTF readers ignore bare line ends in the source, and dropping them lets a key that is split over
// two lines match.
QByteArray withoutLineEnds(const QByteArray &rtf)
{
    QByteArray joined;
    joined.reserve(rtf.size());
    for (const char c : rtf)
        if (c != '\r' && c != '\n')
            joined.append(c);
    return joined;
}

} // namespace

QByteArray rtfEscape(const QString &value)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QString text = cp1250::printed(value.normalized(QString::NormalizationForm_C));
    QByteArray out;
    out.reserve(text.size() + 8);
    const auto unicode = [&out](char16_t unit) {
        out.append("\\u");
        out.append(QByteArray::number(qint16(unit)));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'{') {
            out.append('(');
        } else if (c == u'}') {
            out.append(')');
        } else if (c == u'\\') {
            out.append("\\\\");
        } else if (c == u'\r' || c == u'\n') {
            // A memo keeps CR LF between its lines; the pair is one break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out.append("\\line ");
        } else if (c == u'\t') {
            out.append("\\tab ");
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            // Control characters print nothing and some readers stop at them.
        } else if (c == u'N' && QStringView(text).mid(i, 3) == u"Nr.") {
            out.append(kNumero);
            i += 2;
        } else if (c < 0x80) {
            out.append(char(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            // One fallback for the pair: none after its first half.
            out.append("\\uc0");
            unicode(c);
            out.append("\\uc1");
            unicode(text[++i].unicode());
            out.append('?');
        } else {
            unicode(c);
            const QByteArray byte = cp1250::encode(QString(QChar(c)));
            const auto b = static_cast<unsigned char>(byte.isEmpty() ? '?' : byte[0]);
            if (b < 0x80) {
                out.append(char(b));
            } else {
                out.append("\\'");
                out.append(hex[b >> 4]);
                out.append(hex[b & 0xF]);
            }
        }
    }
    return out;
}

QByteArray fillPlaceholders(const QByteArray &rtf, const QList<Replacement> &replacements)
{
    const QByteArray text = withoutLineEnds(rtf);
    // Keys by their first byte, in the order given, so each position tries only a few.
    std::array<QList<qsizetype>, 256> byFirst;
    QList<QByteArray> upperKeys;
    for (qsizetype i = 0; i < replacements.size(); ++i) {
        QByteArray key = replacements[i].key;
        for (char &c : key)
            c = upperAscii(c);
        // Empty keys are kept here too, so that an index means the same in upperKeys and
        // replacements; no bucket lists them, because an empty match would not move the scan on.
        upperKeys.append(key);
        if (!key.isEmpty())
            byFirst[static_cast<unsigned char>(key[0])].append(i);
    }
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype at = 0;
    while (at < text.size()) {
        const QList<qsizetype> &candidates =
            byFirst[static_cast<unsigned char>(upperAscii(text[at]))];
        qsizetype hit = -1;
        // Each bucket holds its indexes in rising order, so the first match is the earliest given.
        // With "[AL" before "[AL]", the text "[AL]" takes the first and leaves "]" behind.
        for (const qsizetype i : candidates) {
            if (matchesAt(text, at, upperKeys[i])) {
                hit = i;
                break;
            }
        }
        if (hit < 0) {
            out.append(text[at++]);
            continue;
        }
        out.append(replacements[hit].value);
        at += upperKeys[hit].size();
    }
    return out;
}

} // namespace documents
