#include "DbfTestSupport.h"

#include "engine/dbf/Cp1250.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1250, EveryByteSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = cp1250::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1250::encode(text), all);
}

// The table is checked against the peer interpreter's own code page.
TEST(Cp1250, MatchesTheReferenceCodePage)
{
    const QByteArray out = dbftest::runPython(R"(
import sys
for b in range(256):
    try:
        print(ord(bytes([b]).decode('cp1250')))
    except UnicodeDecodeError:
        print(-1)
)",
                                              {});
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 256);
    for (int b = 0; b < 256; ++b) {
        const int expected = lines[b].toInt();
        const QString decoded = cp1250::decode(QByteArray(1, char(b)));
        // Bytes the code page leaves unassigned stand for the control of the same value.
        EXPECT_EQ(decoded.at(0).unicode(), expected < 0 ? b : expected) << "byte " << b;
    }
}

TEST(Cp1250, EncodesRomanianAndReplacesTheRest)
{
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("\u0218\u0219\u021A\u021B"), "\xAA\xBA\xDE\xFE"}, // comma below
        {QStringLiteral("\u015E\u015F\u0162\u0163"), "\xAA\xBA\xDE\xFE"}, // cedilla
        {QStringLiteral("\u0102\u0103\u00C2\u00E2\u00CE\u00EE"), "\xC3\xE3\xC2\xE2\xCE\xEE"},
        {QStringLiteral("\u20AC 5"), "\x80 5"},
        {QStringLiteral("a\u0416b"), "a?b"},     // Cyrillic
        {QStringLiteral("x\U0001F600y"), "x?y"}, // one character outside the plane, one '?'
        // Decomposed letters, as some keyboards and pasted text give them.
        {QStringLiteral("Ba\u0306ne\u0219ti s\u0326i"), "B\xE3ne\xBAti \xBAi"},
        {QStringLiteral("a\u0302n\u00EEn\u0302"), "\xE2n\xEEn?"}, // a combining mark left alone
        {QString(), QByteArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cp1250::encode(c.text), c.bytes) << c.text.toStdString();
}

} // namespace
