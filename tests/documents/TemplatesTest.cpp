#include "TestRows.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct TemplateCase
{
    const char *file;
    bool contract; // filled with the contract's pairs, else an act's
};

const TemplateCase kTemplates[] = {
    {"CIM.rtf", true},         {"Informare.rtf", true},     {"AdeverintaSalariat.rtf", true},
    {"Cerere.rtf", false},     {"ActAditional.rtf", false}, {"Decizie.rtf", false},
    {"Adeverinta.rtf", false},
};

// The keys a document of the template's kind registers, upper-cased as they are matched.
QStringList registeredKeys(bool contract)
{
    const auto row = [](const char *table) { return tableRow(table, {}); };
    const documents::DocumentRows rows{row("Unitati"), row("UnitatiX"), row("Salariati"),
                                       row("CIM"),     row("CIMX"),     row("Acte")};
    QStringList keys;
    for (const documents::Pair &p :
         contract ? documents::ContractDocumentPairs(rows) : documents::ActDocumentPairs(rows))
        keys << p.key.toUpper();
    return keys;
}

// Group depth never below zero and back to zero at the end; escaped braces do not count.
bool balancedGroups(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // Skips the character after a backslash, so \{ is not counted. In \\{ the second backslash
        // is the one skipped, and the brace does open a group.
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

TEST(Templates, HoldOnlyPlaceholdersTheirDocumentFillsAsUnbrokenRuns)
{
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
    for (const TemplateCase &t : kTemplates) {
        const QString rtf = QString::fromLatin1(templateBytes(t.file));
        ASSERT_FALSE(rtf.isEmpty()) << t.file;
        const QStringList keys = registeredKeys(t.contract);
        qsizetype found = 0;
        for (const QRegularExpressionMatch &m : bracketed.globalMatch(rtf)) {
            ++found;
            EXPECT_TRUE(keys.contains(m.captured().toUpper()))
                << t.file << ": nothing fills " << m.captured().toStdString();
        }
        EXPECT_GT(found, 0) << t.file;
        EXPECT_EQ(rtf.count(u'['), found) << t.file << ": a bracket outside a placeholder";
    }
}

TEST(Templates, AreWellFormedSevenBitRtfForA4)
{
    for (const TemplateCase &t : kTemplates) {
        const QByteArray rtf = templateBytes(t.file);
        // The code page has to be 1250, because the escapes written for the values are bytes of
        // that page.
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250")) << t.file;
        EXPECT_TRUE(balancedGroups(rtf)) << t.file;
        EXPECT_TRUE(rtf.contains("{\\fonttbl")) << t.file;
        // RTF measures in twips, 1440 to the inch, so 11906 by 16838 is 210 by 297 mm.
        EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838")) << t.file;
        EXPECT_TRUE(rtf.contains("\\margl")) << t.file;
        EXPECT_FALSE(rtf.contains("\\field")) << t.file;
        // The cast matters where char is signed: a byte such as 0xE3 would be negative there and
        // pass as less than 0x80.
        for (const char c : rtf)
            ASSERT_TRUE(uchar(c) < 0x80) << t.file;
    }
}

// The filler drops line ends, so no line may end inside a word or a control word that the
// next line would continue.
TEST(Templates, SurviveTheirLinesBeingJoined)
{
    for (const TemplateCase &t : kTemplates) {
        const QList<QByteArray> lines = templateBytes(t.file).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Trimming also removes the CR left by the split at LF.
            const QByteArray next = lines[i].trimmed();
            const QByteArray previous = lines[i - 1].trimmed();
            // A line ending in \par followed by one starting with "text" would join into the
            // control word \partext. A next line that starts with a backslash or a brace cannot
            // continue a word, and neither can text after a closing brace.
            const bool safe = next.isEmpty() || next.startsWith('\\') || next.startsWith('{') ||
                              next.startsWith('}') || previous.endsWith('}');
            EXPECT_TRUE(safe) << t.file << " line " << i + 1 << ": " << next.left(40).constData();
        }
    }
}

} // namespace
