#include "reges/Deadlines.h"
#include "reges/LegalGrounds.h"
#include "reges/Localities.h"
#include "reges/PersonName.h"
#include "reges/WorkingDays.h"

#include <gtest/gtest.h>

namespace {

using namespace reges;

QDate d(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
}

TEST(WorkingDays, orthodoxEasterAndTheHolidaysThatHangOnIt)
{
    EXPECT_EQ(orthodoxEaster(2024), d("05.05.2024"));
    EXPECT_EQ(orthodoxEaster(2025), d("20.04.2025"));
    EXPECT_EQ(orthodoxEaster(2026), d("12.04.2026"));
    const struct
    {
        const char *date;
        bool holiday;
    } days[] = {
        {"10.04.2026", true}, // Good Friday
        {"13.04.2026", true}, // Easter Monday
        {"01.06.2026", true}, // Children's Day and Pentecost Monday at once
        {"31.05.2026", true}, // Pentecost Sunday
        {"02.06.2026", false}, {"24.01.2026", true}, {"07.01.2026", true},
        {"08.01.2026", false}, {"30.11.2026", true},
    };
    for (const auto &day : days)
        EXPECT_EQ(isPublicHoliday(d(day.date)), day.holiday) << day.date;
}

TEST(Deadlines, eachRuleOverAWeekendAndAHoliday)
{
    const struct
    {
        Event event;
        const char *effective;
        const char *deadline;
    } cases[] = {
        // A calendar day before, whatever day that is: a Monday start is due on Sunday.
        {Event::Hire, "02.03.2026", "01.03.2026"},
        {Event::Hire, "01.01.2027", "31.12.2026"},
        {Event::ChangeOfTerms, "01.05.2026", "30.04.2026"},
        {Event::Suspension, "11.05.2026", "10.05.2026"},
        {Event::SuspensionEnd, "15.06.2026", "14.06.2026"},
        {Event::Termination, "30.09.2026", "30.09.2026"},
        // Working days skip the weekend, Good Friday, Easter Monday and 1 May.
        {Event::SuspensionOnCertificate, "09.04.2026", "16.04.2026"},
        {Event::ChangeOfSalary, "01.04.2026", "04.05.2026"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(deadline(c.event, d(c.effective)), d(c.deadline)) << c.effective;
        EXPECT_TRUE(ruleOf(c.event).startsWith(QStringLiteral("HG 295/2025 art. 4")));
    }
    EXPECT_FALSE(deadline(Event::Hire, QDate()).isValid());
}

TEST(Deadlines, dueWithinTwoWorkingDaysAndLateAfterwards)
{
    const QDate friday = d("06.03.2026");
    EXPECT_EQ(urgency(friday, friday), Urgency::Due);
    EXPECT_EQ(urgency(d("10.03.2026"), friday), Urgency::Due); // Monday and Tuesday between
    EXPECT_EQ(urgency(d("11.03.2026"), friday), Urgency::None);
    EXPECT_EQ(urgency(d("05.03.2026"), friday), Urgency::Late);
    EXPECT_EQ(urgency(QDate(), friday), Urgency::None);
    EXPECT_TRUE(restsOnCertificate(QStringLiteral("Art50LiteraB")));
    EXPECT_FALSE(restsOnCertificate(QStringLiteral("Art54")));
}

TEST(PersonName, theFirstWordIsTheSurname)
{
    const struct
    {
        const char *full, *surname, *firstNames;
    } cases[] = {
        {"POPESCU ION", "POPESCU", "ION"},
        {"  POPESCU   ION   ANDREI ", "POPESCU", "ION ANDREI"},
        {"POPESCU-IONESCU MARIA ELENA", "POPESCU-IONESCU", "MARIA ELENA"},
        {"IONESCU", "IONESCU", ""},
        {"", "", ""},
        {"ŞERBAN ŢUŢU", "ŞERBAN", "ŢUŢU"},
    };
    for (const auto &c : cases) {
        const PersonName name = splitName(QString::fromUtf8(c.full));
        EXPECT_EQ(name.surname, QString::fromUtf8(c.surname)) << c.full;
        EXPECT_EQ(name.firstNames, QString::fromUtf8(c.firstNames)) << c.full;
    }
}

TEST(Localities, freeTextIsMatchedToTheRegister)
{
    const Localities &register_ = Localities::carried();
    const struct
    {
        const char *locality, *county;
        std::vector<int> codes; // empty: nothing fits
    } cases[] = {
        {"Bucuresti", "Sector 3", {179169}},
        {"BUCURESTI SECTORUL 1", "BUCURESTI", {179141}},
        {"Bucureşti", "Municipiul Bucureşti", {179141, 179150, 179169, 179178, 179187, 179196}},
        {"", "SECTOR 6", {179196}},
        {"bucuresti s4", "", {179178}},
        {"Alba Iulia", "Alba", {1026}},
        {"MUNICIPIUL ALBA IULIA", "JUDETUL ALBA", {1026}},
        // One village name in Alba and in Hunedoara: the county tells them apart.
        {"Ruseşti", "Alba", {2274}},
        {"RUSESTI", "Hunedoara", {88984}},
        {"Rusesti", "", {2274, 88984}},
        // ş with cedilla and ș with comma below are one letter, as are ţ and ț.
        {"Ruseşti", "ALBA", {2274}},
        {"Rusești", "ALBA", {2274}},
        {"BĂRĂBANȚ", "Alba", {1035}},
        {"Rusesti", "Judetul Hunedora", {2274, 88984}}, // a mistyped county narrows nothing
        {"Satu Mare", "Satu-Mare", {}},                 // filled below from the register
        {"Nicaieri", "Cluj", {}},
    };
    for (const auto &c : cases) {
        std::vector<int> codes;
        for (const Locality *l :
             register_.match(QString::fromUtf8(c.locality), QString::fromUtf8(c.county)))
            codes.push_back(l->code);
        if (QByteArray(c.locality) == "Satu Mare") {
            ASSERT_EQ(codes.size(), 1u) << "the city of Satu Mare";
            EXPECT_EQ(register_.byCode(codes[0])->county, QStringLiteral("SATU MARE"));
            continue;
        }
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, c.codes) << c.locality << " / " << c.county;
    }
}

TEST(Localities, aVillageNameOfSeveralCountiesNeedsItsCounty)
{
    const Localities &register_ = Localities::carried();
    const std::vector<const Locality *> all = register_.match(QStringLiteral("Satu Nou"), {});
    ASSERT_GT(all.size(), 2u);
    for (const Locality *village : all) {
        const std::vector<const Locality *> inCounty =
            register_.match(QStringLiteral("SATU NOU"), village->county);
        // Within one county the name is still repeated in some communes: the clerk chooses.
        EXPECT_TRUE(std::find(inCounty.begin(), inCounty.end(), village) != inCounty.end());
        for (const Locality *l : inCounty)
            EXPECT_EQ(l->county, village->county);
    }
    EXPECT_LT(register_.match(QStringLiteral("Satu Nou"), all.front()->county).size(), all.size());
}

TEST(LegalGrounds, theTypedArticleProposesTheRegistersGround)
{
    const struct
    {
        const char *typed, *termination, *suspension;
    } cases[] = {
        {"55 lit. b", "Art55LitB", ""},
        {"art. 55 lit. b)", "Art55LitB", ""},
        {"Art.65", "Art65Alin1", ""},
        {"art. 56 alin. (1) lit. d", "Art56Alin1LitD", ""},
        {"56 lit a", "Art56Alin1LitA", ""},
        {"61", "", ""}, // four letters: the clerk chooses
        {"art. 54", "", "Art54"},
        {"50 lit. b", "", "Art50LiteraB"},
        {"52 alin. 1 lit. c", "", "Art52Alin1LiteraC"},
        {"52 alin. 1 lit. c1", "", "Art52Alin1LiteraC1"},
        {"acordul partilor", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(proposeGround(terminationGrounds(), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.termination))
            << c.typed;
        EXPECT_EQ(proposeGround(suspensionGrounds(), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.suspension))
            << c.typed;
    }
    EXPECT_TRUE(terminationGrounds().contains(QStringLiteral("Art81Alin7")));
    EXPECT_TRUE(suspensionGrounds().contains(QStringLiteral("Art51Alin2")));
}

} // namespace
