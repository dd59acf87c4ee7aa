#include "documents/RtfText.h"

#include <gtest/gtest.h>

using documents::Replacement;

namespace {

struct EscapeCase
{
    const char *name;
    QString value;
    QByteArray rtf;
};

TEST(RtfEscape, ValuesBecomeSevenBitRtfThatEveryReaderReadsAlike)
{
    const EscapeCase cases[] = {
        {"plain", QStringLiteral("POPESCU ION 1250.5"), "POPESCU ION 1250.5"},
        {"braces", QStringLiteral("{ceva}"), "(ceva)"},
        {"backslash", QStringLiteral("C:\\date\\par"), "C:\\\\date\\\\par"},
        {"memo line breaks", QStringLiteral("unu\r\ndoi\ntrei\rpatru"),
         "unu\\line doi\\line trei\\line patru"},
        {"tab kept, other controls dropped",
         QStringLiteral("a\tb\x01\x1b\x7f"
                        "c\u0085d"),
         "a\\tab bcd"},
        {"romanian letters with their code page bytes", QString::fromUtf8("ăâîĂÂÎ"),
         "\\u259\\'e3\\u226\\'e2\\u238\\'ee\\u258\\'c3\\u194\\'c2\\u206\\'ce"},
        {"comma below stays comma below", QString::fromUtf8("Ștefan Țurcanu"),
         "\\u536\\'aatefan \\u538\\'deurcanu"},
        {"the tables' cedilla printed with a comma below", QString::fromUtf8("şţŞŢ"),
         "\\u537\\'ba\\u539\\'fe\\u536\\'aa\\u538\\'de"},
        {"decomposed letters composed first", QStringLiteral("a\u0306s\u0326"),
         "\\u259\\'e3\\u537\\'ba"},
        {"other code page letters", QString::fromUtf8("€ Ö"), "\\u8364\\'80 \\u214\\'d6"},
        {"outside the code page: one fallback", QString::fromUtf8("x中y"), "x\\u20013?y"},
        {"outside the basic plane: one fallback for the pair", QString::fromUtf8("x😀y"),
         "x\\uc0\\u-10179\\uc1\\u-8704?y"},
        {"the abbreviation of number kept from the numero ligature",
         QStringLiteral("Nr. 5, Nrc, nr."), "N{\\expndtw0 r}. 5, Nrc, nr."},
    };
    for (const EscapeCase &c : cases)
        EXPECT_EQ(documents::rtfEscape(c.value), c.rtf) << c.name;
}

// The replacement as first described: keys one after the other, each everywhere, the text
// searched again from its start after every replacement, values kept lower case in the
// upper-case copy so that no later key finds them.
QByteArray describedFill(const QByteArray &rtf, const QList<Replacement> &pairs)
{
    // Line ends go before the search starts, so a key split as "[Nu", line end, "meU]" is whole by
    // the time it is looked for.
    QByteArray d;
    for (const char c : rtf)
        if (c != '\r' && c != '\n')
            d.append(c);
    // Changes ASCII letters alone and keeps the length, so a position found in the upper-case copy
    // is valid in the text itself.
    const auto upper = [](QByteArray s) {
        for (char &c : s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return s;
    };
    const auto lower = [](QByteArray s) {
        for (char &c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    QByteArray u = upper(d);
    for (const Replacement &pair : pairs) {
        const QByteArray k = upper(pair.key);
        // Ends because the inserted value is lower case and the key upper case: for "[X]" replaced
        // by "[X][X]" the copy holds "[x][x]" and nothing more is found. This relies on keys that
        // contain a letter.
        for (qsizetype p = u.indexOf(k); p >= 0; p = u.indexOf(k)) {
            // Both copies get the same cut and the same inserted length, which keeps their
            // positions aligned.
            d.remove(p, pair.key.size()).insert(p, pair.value);
            u.remove(p, pair.key.size()).insert(p, lower(pair.value));
        }
    }
    return d;
}

struct FillCase
{
    const char *name;
    QByteArray rtf;
    QList<Replacement> pairs;
    QByteArray filled;
};

TEST(FillPlaceholders, EqualsTheDescribedReplacement)
{
    // The closing bracket is part of the key, so [OREZI] does not match inside [OREZI0], even
    // though it comes first in the list.
    const FillCase cases[] = {
        {"letter case ignored, every occurrence",
         "{\\rtf1 [Nume] si [NUME] si [nume]}",
         {{"[NUME]", "ION"}},
         "{\\rtf1 ION si ION si ION}"},
        {"a value that is a later key stays",
         "[A1] [B1]",
         {{"[A1]", "[B1]"}, {"[B1]", "doi"}},
         "[B1] doi"},
        {"a value that is its own key stays", "[X]", {{"[X]", "[X][X]"}}, "[X][X]"},
        {"absent key", "{\\rtf1 fara}", {{"[NUMEU]", "ALFA"}}, "{\\rtf1 fara}"},
        {"split over two source lines, line ends dropped",
         "{\\rtf1\r\n\\pard [Nu\r\nmeU]\\par\r\n}",
         {{"[NUMEU]", "ALFA"}},
         "{\\rtf1\\pard ALFA\\par}"},
        {"an earlier pair with the same key wins",
         "[TIPCI]",
         {{"[TIPCI]", "buletinului"}, {"[TIPCI]", "pasaportului"}},
         "buletinului"},
        {"keys sharing a beginning",
         "[OreZi0] [OreZi] [OreZi1]",
         {{"[OREZI]", "8"}, {"[OREZI0]", "6"}, {"[OREZI1]", "4"}},
         "6 8 4"},
        {"values with RTF escapes inserted as they are",
         "[OBS1]",
         {{"[OBS1]", "a\\line b \\'e3"}},
         "a\\line b \\'e3"},
        {"empty value", "x[CINR]y", {{"[CINR]", ""}}, "xy"},
        {"no pairs", "{\\rtf1\r\nabc}\r\n", {}, "{\\rtf1abc}"},
    };
    for (const FillCase &c : cases) {
        EXPECT_EQ(documents::fillPlaceholders(c.rtf, c.pairs), c.filled) << c.name;
        EXPECT_EQ(describedFill(c.rtf, c.pairs), c.filled) << c.name << " (described)";
    }
}

} // namespace
