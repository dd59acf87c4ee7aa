#include "core/LogText.h"

#include <gtest/gtest.h>

namespace {

const QString Unit40 = QStringLiteral("SOCIETATEA COMERCIALA DE CONSTRUCTII SRL"); // 40
const QString Name40 = QStringLiteral("POPESCU-GEORGESCU ALEXANDRU CONSTANTIN I"); // 40

QString contractEntry(const QString &unit, const QString &employee)
{
    return LogText({QStringLiteral("Adaugare Unitatea: "), LogPiece::name(unit),
                    QStringLiteral(", Salariat: "), LogPiece::name(employee),
                    QStringLiteral(", CIM: 1234567890/05.03.2024, ACT ADITIONAL: 987/06.03.2024")});
}

TEST(LogText, ShortEntryStaysWhole)
{
    EXPECT_EQ(contractEntry(QStringLiteral("ALFA SRL"), QStringLiteral("ION ION")),
              QStringLiteral("Adaugare Unitatea: ALFA SRL, Salariat: ION ION, CIM: "
                             "1234567890/05.03.2024, ACT ADITIONAL: 987/06.03.2024"));
}

TEST(LogText, LongNamesAreShortenedSoTheNumbersSurvive)
{
    // The fixed text takes 19 + 12 + 59 = 90 characters, which leaves 30 of the 120 for two names
    // of 40. Each gets 15: 12 characters and three dots.
    const QString entry = contractEntry(Unit40, Name40);
    EXPECT_EQ(entry.size(), LogTextWidth);
    EXPECT_TRUE(entry.endsWith(
        QStringLiteral(", CIM: 1234567890/05.03.2024, ACT ADITIONAL: 987/06.03.2024")))
        << entry.toStdString();
    // Both names lose about as much, each marked as cut.
    EXPECT_TRUE(entry.startsWith(QStringLiteral("Adaugare Unitatea: SOCIETATEA C...")))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral(", Salariat: POPESCU-GEOR...")))
        << entry.toStdString();
}

TEST(LogText, TheLongerNameGivesWayFirst)
{
    // The fixed text and AB SRL take 35 of the 120, so the long name gets 85: 82 letters and the
    // dots.
    const QString entry =
        LogText({QStringLiteral("Modificare Unit: "), LogPiece::name(QStringLiteral("AB SRL")),
                 QStringLiteral(", Salariat: "), LogPiece::name(QString(120, QLatin1Char('N')))});
    EXPECT_EQ(entry, QStringLiteral("Modificare Unit: AB SRL, Salariat: ") +
                         QString(82, QLatin1Char('N')) + QStringLiteral("..."));
}

TEST(LogText, EntryOfExactlyTheWidthIsNotCut)
{
    const QString name(120 - 18, QLatin1Char('X'));
    EXPECT_EQ(LogText({QStringLiteral("Stergere Unitate: "), LogPiece::name(name)}),
              QStringLiteral("Stergere Unitate: ") + name);
}

TEST(LogText, FixedPiecesAreNeverShortened)
{
    // The fixed piece alone exceeds the width, so the name shrinks to one letter and the dots, and
    // the line ends up 134 long.
    const QString fixed(130, QLatin1Char('7'));
    EXPECT_EQ(LogText({LogPiece::name(QStringLiteral("ALFA SRL")), fixed}),
              QStringLiteral("A...") + fixed);
}

} // namespace
