/*
 * Checks the template files themselves, as the filling relies on their form: the exact set of
 * placeholders, RTF structure, page size, ASCII bytes, and line breaks that can be dropped without
 * harm. All the tests walk the same table, so a template added there is covered by each of them. A
 * placeholder added to a template, removed or respelled must be changed in the table too.
 */
#include "TestRows.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct TemplateCase
{
    const char *file;
    const char *placeholders; // as the template writes them, repeats included
};

// Order within a string is free, because both sides are sorted before they are compared. Letter
// case and the number of repeats are not: "[oreSapt1]" has to stay as the template writes it,
// although the filling ignores case.
const TemplateCase kTemplates[] = {
    {"CIM.rtf",
     "[NumeU] [NumeU] [LocU] [JudU] [TelU] [RJ] [CF] [Reprez] [TipPF] [TipDom] [TipRC] [Nume] "
     "[Loc] [Adresa] [Jud] [TipCI] [CISeria] [CINr] [eliberat] [CIElib] [CIData] [CNP] [PMSeria] "
     "[PMNr] [PMData] [salariat] [salariat] [domnul] [domiciliat] [posesor] [al] [NRC] [DATAC] "
     "[Functia] [COR] [Nume0] [DataStartD] [NrLuni] [DataStartN] [DataStop] [OreZi0] [OreSapt0] "
     "[OreZi1] [oreSapt1] [ZileCon] [Salar]"},
    {"Cerere.rtf", "[NumeU] [NumeU] [LocU] [JudU] [NRA] [DATAA] [Nume] [Obs1]"},
    {"ActAditional.rtf",
     "[NumeU] [AdresaU] [LocU] [JudU] [JudU] [TelU] [RJ] [CF] [Reprez] [Nume] [Loc] [Adresa] "
     "[Jud] [CISeria] [CINr] [CIElib] [CIData] [CNP] [Dl] [domiciliat] [NrC] [DataC] [NrA] "
     "[DataA] [Obs1] [Obs2] [Obs3] [Obs4]"},
    {"Decizie.rtf",
     "[NumeU] [NumeU] [LocU] [Reprez] [Reprez] [Nume] [Functia] [dlui] [incadrat] [NrA] [DataA] "
     "[TipDec] [Obs1] [Obs2] [Obs3] [Obs4] [DataStop]"},
    {"Adeverinta.rtf",
     "[NumeU] [NUMEU] [LocU] [LocU] [JudU] [JudU] [TelU] [CF] [Nume] [Loc] [Adresa] [Jud] "
     "[CISeria] [CINr] [CNP] [doamna] [posesor] [al] [Functia] [OreZi] [NrC] [DataC] [DataStart] "
     "[DataStart] [determinata] [art] [NrA] [DataA]"},
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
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

TEST(Templates, HoldExactlyTheirPlaceholdersAsUnbrokenRuns)
{
    // The run between the brackets may hold line ends and control words. A placeholder broken up
    // by either is therefore found, but differs from the listed one and fails the comparison.
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
    for (const TemplateCase &t : kTemplates) {
        const QString rtf = QString::fromLatin1(templateBytes(t.file));
        ASSERT_FALSE(rtf.isEmpty()) << t.file;
        QStringList found;
        for (const QRegularExpressionMatch &m : bracketed.globalMatch(rtf))
            found << m.captured();
        EXPECT_EQ(sorted(found), sorted(QString::fromLatin1(t.placeholders).split(u' ')))
            << t.file << ": " << found.join(u' ').toStdString();
        // Catches an opening bracket that is never closed or that stands inside another pair:
        // "[a[b]" has two brackets and gives one match.
        EXPECT_EQ(rtf.count(u'['), found.size()) << t.file << ": a bracket outside a placeholder";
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
