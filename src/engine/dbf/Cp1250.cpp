#include "engine/dbf/Cp1250.h"

#include <QHash>

#include <array>
#include <utility>

namespace cp1250 {
namespace {

// Unicode code points of bytes 0x80..0xFF. The five bytes the code page leaves unassigned
// (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control of the same value.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const QHash<char16_t, char> &reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kHigh[i], char(0x80 + i));
        // Comma-below letters are stored as the cedilla letters the code page has.
        t.insert(u'\u0218', char(0xAA));
        t.insert(u'\u0219', char(0xBA));
        t.insert(u'\u021A', char(0xDE));
        t.insert(u'\u021B', char(0xFE));
        return t;
    }();
    return table;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    decode(bytes, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

void decode(QByteArrayView bytes, char16_t *out)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = b < 0x80 ? char16_t(b) : kHigh[b - 0x80];
    }
}

QByteArray encode(const QString &text)
{
    const auto &table = reverseTable();
    // Statements are mostly ASCII: written straight into room made once.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    qsizetype i = 0;
    for (const QChar *from = text.constData(); i < text.size() && from[i].unicode() < 0x80; ++i)
        to[i] = char(from[i].unicode());
    out.truncate(i);
    if (i == text.size())
        return out;
    // A letter typed or pasted as base and combining accent ("a" U+0306) is the code page's
    // one letter: composed first, from the last plain character on, which the accent may join.
    const qsizetype from = i > 0 ? i - 1 : 0;
    out.truncate(from);
    const QString rest =
        QStringView(text).mid(from).toString().normalized(QString::NormalizationForm_C);
    for (i = 0; i < rest.size(); ++i) {
        const char16_t u = rest.at(i).unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < rest.size() && rest.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page, one '?'
        const auto it = table.constFind(u);
        out.append(it == table.constEnd() ? '?' : *it);
    }
    return out;
}

QString printed(QString text)
{
    static constexpr std::pair<char16_t, char16_t> commaBelow[] = {{u'\u015E', u'\u0218'},
                                                                   {u'\u015F', u'\u0219'},
                                                                   {u'\u0162', u'\u021A'},
                                                                   {u'\u0163', u'\u021B'}};
    for (QChar &c : text) {
        for (const auto &[cedilla, comma] : commaBelow)
            if (c == cedilla)
                c = comma;
    }
    return text;
}

} // namespace cp1250
