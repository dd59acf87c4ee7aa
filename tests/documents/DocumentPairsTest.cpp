#include "documents/DocumentPairs.h"

#include "TestRows.h"

#include <gtest/gtest.h>

using documents::Pair;
using documents::Row;

namespace {

using Values = QMap<QString, QString>;

// The default is a legal person, as RJ begins with J. Calling it with no change gives that row
// untouched.
Row unit(const Values &change = {})
{
    Values v{{"IDUNIT", "1"},      {"NUMEU", "ALFA SRL"}, {"ADRESAU", "Str. Lunga 1"},
             {"LOCU", "BRASOV"},   {"JUDU", "BRASOV"},    {"TELU", "0268111222"},
             {"RJ", "J08/1/2001"}, {"CF", "RO18547290"},  {"REPREZ", "POPA DAN"}};
    // QMap::insert with a map overwrites the keys already present and adds the others: {{"RJ",
    // ""}} blanks RJ and keeps the other eight values. It has to follow the defaults, or they
    // would win over the change.
    v.insert(change);
    return tableRow("Unitati", v);
}

// By default a woman, as the CNP begins with 2, holding an identity card and a work permit, both
// with number and date. Cases blank a number and leave its date in the row, which shows that the
// number decides whether the date is printed.
Row employee(const Values &change = {})
{
    Values v{{"IDUNIT", "1"},           {"IDSAL", "10"},
             {"NUME", "IONESCU MARIA"}, {"LOC", "SIBIU"},
             {"ADRESA", "Str. Mica 2"}, {"JUD", "SIBIU"},
             {"TIPCI", "C.I."},         {"CISERIA", "SB"},
             {"CINR", "123456"},        {"CIELIB", "SPCLEP SIBIU"},
             {"CIDATA", "10.05.2015"},  {"CNP", "2800101080016"},
             {"PMSERIA", "AB"},         {"PMNR", "77"},
             {"PMDATA", "11.06.2016"}};
    v.insert(change);
    return tableRow("Salariati", v);
}

Row contract(const Values &change = {})
{
    // CIMC and CIMH are both 0: indefinite term, full time. NRLUNI and DATASTOP are filled all the
    // same, so the tests can show that the code in CIMC picks the clause, not the presence of a
    // value.
    Values v{{"IDCIM", "100"},
             {"NRC", "5"},
             {"DATAC", "01.02.2024"},
             {"CIMC", "0"},
             {"DATASTART", "05.02.2024"},
             {"DATASTOP", "01.08.2024"},
             {"NRLUNI", "6"},
             {"FUNCTIA", "BUCATAR"},
             {"COR", "512001"},
             {"CIMH", "0"},
             {"OREZI", "8"},
             {"ORESAPT", "40"},
             {"ZILECON", "21"},
             {"SALAR", "1250.5"}};
    v.insert(change);
    return tableRow("CIM", v);
}

Row act(const Values &change = {})
{
    // DATASTOP differs from the one in contract(), 20.03.2024 against 01.08.2024, so that a test
    // can tell which row supplied [DATASTOP].
    Values v{{"IDACT", "1000"},         {"NRA", "12"},       {"DATAA", "05.03.2024"},
             {"TIPACT", "DECIZIE"},     {"OBS1", "cererea"}, {"OBS2", "55 lit. b"},
             {"OBS3", "inceteaza"},     {"OBS4", "20"},      {"TIPDEC", "incetare"},
             {"DATASTOP", "20.03.2024"}};
    v.insert(change);
    return tableRow("Acte", v);
}

QList<Pair> contractPairs(const Row &u, const Row &e, const Row &c)
{
    return documents::ContractDocumentPairs({u, {}, e, c});
}

QList<Pair> actPairs(const Row &u, const Row &e, const Row &c, const Row &a)
{
    return documents::ActDocumentPairs({u, {}, e, c, {}, a});
}

// The value registered for key; "absent" when none is.
QString valueOf(const QList<Pair> &pairs, const QString &key)
{
    // The first match wins, as it does in the filling when two pairs share a key. Letter case must
    // match here, so cases write the keys exactly as they are registered.
    for (const Pair &p : pairs)
        if (p.key == key)
            return p.value;
    // A word and not an empty string, because a key can be registered with an empty value, as [RJ]
    // is when RJ is empty.
    return QStringLiteral("absent");
}

// Fillers that differ in length alone: 17 dots for the name, 9 for the number of months, 10 for
// contract dates and hours, 4 for the date of a card or permit that has no number. The length is
// part of what the tests demand.
const QString dots4 = "....", dots9 = ".........", dots10 = "..........",
              dots17 = ".................";

TEST(ContractDocumentPairs, AWomanOnAnIndefiniteFullTimeContract)
{
    const QList<Pair> expected = {
        {"[NUMEU]", "ALFA SRL"},
        {"[ADRESAU]", "Str. Lunga 1"},
        {"[LOCU]", "BRASOV"},
        {"[JUDU]", "BRASOV"},
        {"[TELU]", "0268111222"},
        {"[RJ]", "J08/1/2001"},
        {"[CF]", "RO18547290"},
        {"[REPREZ]", "POPA DAN"},
        {"[TIPPF]", "juridică"},
        {"[TIPDOM]", "sediul"},
        {"[TIPRC]", "registrul comerțului"},
        {"[NUME]", "IONESCU MARIA"},
        {"[LOC]", "SIBIU"},
        {"[ADRESA]", "Str. Mica 2"},
        {"[JUD]", "SIBIU"},
        {"[CISERIA]", "SB"},
        {"[CIELIB]", "SPCLEP SIBIU"},
        {"[CINR]", "123456"},
        {"[CIDATA]", "10.05.2015"},
        {"[CNP]", "2800101080016"},
        {"[PMSERIA]", "AB"},
        {"[PMNR]", "77"},
        {"[PMDATA]", "11.06.2016"},
        {"[SALARIAT]", "salariata"},
        {"[DOMNUL]", "doamna"},
        {"[DOMICILIAT]", "domiciliată"},
        {"[POSESOR]", "posesoare"},
        {"[AL]", "a"},
        {"[TIPCI]", "cărții de identitate"},
        {"[ELIBERAT]", "eliberată"},
        {"[NRC]", "5"},
        {"[DATAC]", "01.02.2024"},
        {"[FUNCTIA]", "BUCATAR"},
        {"[COR]", "512001"},
        {"[ZILECON]", "21"},
        {"[SALAR]", "1.250,50"},
        {"[NUME0]", "IONESCU MARIA"},
        {"[DATASTARTD]", "05.02.2024"},
        {"[NRLUNI]", dots9},
        {"[DATASTARTN]", dots10},
        {"[DATASTOP]", dots10},
        {"[OREZI0]", "8"},
        {"[ORESAPT0]", "40"},
        {"[OREZI1]", dots10},
        {"[ORESAPT1]", dots10},
    };
    EXPECT_EQ(contractPairs(unit(), employee(), contract()).mid(0, expected.size()), expected);
}

// Changes to the default rows, with the results they must lead to. The act tests use it too; it
// has no member for changes to the act, so there act() keeps its defaults.
struct ContractCase
{
    const char *name;
    Values unit, employee, contract;
    QList<Pair> expected; // these keys with these values; "absent" for a key not registered
};

TEST(ContractDocumentPairs, RulesOfTheClauses)
{
    const ContractCase cases[] = {
        {"CNP 6 is a woman",
         {},
         {{"CNP", "6010101080011"}},
         {},
         {{"[SALARIAT]", "salariata"}, {"[DOMNUL]", "doamna"}}},
        {"CNP 1 is a man",
         {},
         {{"CNP", "1800101080016"}},
         {},
         {{"[SALARIAT]", "salariatul"},
          {"[DOMNUL]", "domnul"},
          {"[DOMICILIAT]", "domiciliat"},
          {"[POSESOR]", "posesor"},
          {"[AL]", "al"}}},
        {"CNP 5 is a man", {}, {{"CNP", "5010101080011"}}, {}, {{"[DOMNUL]", "domnul"}}},
        {"CNP 8 is a man", {}, {{"CNP", "8010101080011"}}, {}, {{"[DOMNUL]", "domnul"}}},
        {"no CNP is a man", {}, {{"CNP", ""}}, {}, {{"[SALARIAT]", "salariatul"}}},
        {"RJ empty is a legal person",
         {{"RJ", ""}},
         {},
         {},
         {{"[TIPPF]", "juridică"}, {"[TIPDOM]", "sediul"}, {"[RJ]", ""}}},
        {"RJ j after blanks", {{"RJ", "  j08/2/2002"}}, {}, {}, {{"[TIPPF]", "juridică"}}},
        // An authorised person is in the trade register too, with a professional seat.
        {"RJ F is an authorised natural person",
         {{"RJ", "F08/3/2003"}},
         {},
         {},
         {{"[TIPPF]", "fizică autorizată"},
          {"[TIPDOM]", "sediul profesional"},
          {"[TIPRC]", "registrul comerțului"}}},
        {"no identity card number", {}, {{"CINR", "  "}}, {}, {{"[CIDATA]", dots4}}},
        {"no work permit number",
         {},
         {{"PMNR", ""}},
         {},
         {{"[PMDATA]", dots4}, {"[CIDATA]", "10.05.2015"}}},
        {"B.I. in any case",
         {},
         {{"TIPCI", "b.i."}},
         {},
         {{"[TIPCI]", "buletinului de identitate"}, {"[ELIBERAT]", "eliberat"}}},
        {"passport",
         {},
         {{"TIPCI", "PSP."}},
         {},
         {{"[TIPCI]", "pașaportului"}, {"[ELIBERAT]", "eliberat"}}},
        {"another document",
         {},
         {{"TIPCI", "ALT"}},
         {},
         {{"[TIPCI]", "absent"}, {"[ELIBERAT]", "absent"}}},
        {"fixed term of 6 months",
         {},
         {},
         {{"CIMC", "1"}},
         {{"[NUME0]", dots17},
          {"[DATASTARTD]", dots10},
          {"[NRLUNI]", "6"},
          {"[DATASTARTN]", "05.02.2024"},
          {"[DATASTOP]", "01.08.2024"}}},
        {"part time",
         {},
         {},
         {{"CIMH", "1"}, {"OREZI", "4"}, {"ORESAPT", "20"}},
         {{"[OREZI0]", dots10}, {"[ORESAPT0]", dots10}, {"[OREZI1]", "4"}, {"[ORESAPT1]", "20"}}},
        {"romanian letters pass as text",
         {{"NUMEU", QString::fromUtf8("ŞTEFĂNEŞTI SRL")}},
         {},
         {},
         {{"[NUMEU]", QString::fromUtf8("ŞTEFĂNEŞTI SRL")}}},
    };
    for (const ContractCase &c : cases) {
        const QList<Pair> pairs =
            contractPairs(unit(c.unit), employee(c.employee), contract(c.contract));
        for (const Pair &want : c.expected)
            EXPECT_EQ(valueOf(pairs, want.key), want.value)
                << c.name << ": " << want.key.toStdString();
    }
}

TEST(ActDocumentPairs, AManOnAnIndefiniteContract)
{
    const QList<Pair> expected = {
        {"[NUMEU]", "ALFA SRL"},
        {"[LOCU]", "BRASOV"},
        {"[JUDU]", "BRASOV"},
        {"[ADRESAU]", "Str. Lunga 1"},
        {"[TELU]", "0268111222"},
        {"[CF]", "RO18547290"},
        {"[RJ]", "J08/1/2001"},
        {"[REPREZ]", "POPA DAN"},
        {"[NUME]", "IONESCU MARIA"},
        {"[LOC]", "SIBIU"},
        {"[JUD]", "SIBIU"},
        {"[ADRESA]", "Str. Mica 2"},
        {"[CISERIA]", "SB"},
        {"[CIELIB]", "SPCLEP SIBIU"},
        {"[CINR]", "123456"},
        {"[CIDATA]", "10.05.2015"},
        {"[CNP]", "1800101080016"},
        {"[DLUI]", "d-lui"},
        {"[INCADRAT]", "încadrat"},
        {"[DOAMNA]", "domnul"},
        {"[POSESOR]", "posesor"},
        {"[AL]", "al"},
        {"[DL]", "Dl."},
        {"[DOMICILIAT]", "domiciliat"},
        {"[FUNCTIA]", "BUCATAR"},
        {"[OREZI]", "8"},
        {"[NRC]", "5"},
        {"[DATAC]", "01.02.2024"},
        {"[DATASTART]", "05.02.2024"},
        {"[determinata]", "nedeterminată"},
        {"[art]", "1"},
        {"[NRA]", "12"},
        {"[DATAA]", "05.03.2024"},
        {"[TIPDEC]", "incetare"},
        {"[DATASTOP]", "20.03.2024"},
        {"[OBS1]", "cererea"},
        {"[OBS2]", "55 lit. b"},
        {"[OBS3]", "inceteaza"},
        {"[OBS4]", "20"},
    };
    EXPECT_EQ(actPairs(unit(), employee({{"CNP", "1800101080016"}}), contract(), act())
                  .mid(0, expected.size()),
              expected);
}

TEST(ActDocumentPairs, RulesOfTheClauses)
{
    const ContractCase cases[] = {
        {"a woman",
         {},
         {{"CNP", "6010101080011"}},
         {},
         {{"[DLUI]", "d-nei"},
          {"[INCADRAT]", "încadrată"},
          {"[DOAMNA]", "doamna"},
          {"[POSESOR]", "posesoare"},
          {"[AL]", "a"},
          {"[DL]", "D-na"},
          {"[DOMICILIAT]", "domiciliată"}}},
        {"no identity card number", {}, {{"CINR", ""}}, {}, {{"[CIDATA]", dots4}}},
        {"fixed term", {}, {}, {{"CIMC", "1"}}, {{"[determinata]", "determinată"}, {"[art]", "2"}}},
        {"another term code",
         {},
         {},
         {{"CIMC", "2"}},
         {{"[determinata]", "absent"}, {"[art]", "absent"}}},
    };
    for (const ContractCase &c : cases) {
        const QList<Pair> pairs =
            actPairs(unit(c.unit), employee(c.employee), contract(c.contract), act());
        for (const Pair &want : c.expected)
            EXPECT_EQ(valueOf(pairs, want.key), want.value)
                << c.name << ": " << want.key.toStdString();
    }
}

TEST(ActTemplate, OneTemplatePerKind)
{
    const std::pair<const char *, const char *> cases[] = {
        {"CERERE", "Cerere.rtf"},
        {"DECIZIE", "Decizie.rtf"},
        {"ADEVERINTA", "Adeverinta.rtf"},
        {"ACT ADITIONAL", "ActAditional.rtf"},
        {"ALTUL", ""},
        {"", ""},
    };
    // QString compares null and empty as equal, so either one satisfies the last two cases.
    for (const auto &[kind, file] : cases)
        EXPECT_EQ(documents::actTemplate(kind), QString::fromLatin1(file)) << kind;
}

} // namespace
