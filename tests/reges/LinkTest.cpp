#include "RegisterFolder.h"

#include "reges/ExportFile.h"
#include "reges/Localities.h"
#include "reges/Pending.h"
#include "reges/RegisterReader.h"
#include "reges/UnitLink.h"

#include <gtest/gtest.h>

namespace {

using namespace reges;

const QDate kToday(2026, 3, 2);

// Two employees with one CNP between them (a clerk's typing error), and contract number 5
// used again in another year.
struct LinkedUnit : RegisterFolder
{
    LinkedUnit()
    {
        exec("INSERT INTO \"@D/Unitati.dbf\" (IDUNIT, NUMEU) VALUES (1, \"ALFA SRL\")");
        const char *employees[] = {
            "(1, 10, \"POPESCU ION\", \"1800101400017\")",
            "(1, 11, \"IONESCU ANA\", \"2850202400028\")",
            "(1, 12, \"GEORGESCU DAN\", \"1900303400039\")",
            "(1, 13, \"GEORGESCU DANIEL\", \"1900303400039\")",
        };
        for (const char *values : employees)
            exec(QStringLiteral(
                     "INSERT INTO \"@D/Salariati.dbf\" (IDUNIT, IDSAL, NUME, CNP) VALUES ") +
                 QString::fromLatin1(values));
        const char *contracts[] = {
            "(1, 10, 100, 5, \"01.02.2021\", \"01.02.2021\")",
            "(1, 11, 101, 5, \"10.01.2024\", \"10.01.2024\")",
            "(1, 12, 102, 7, \"01.06.2023\", \"01.06.2023\")",
        };
        for (const char *values : contracts)
            exec(QStringLiteral("INSERT INTO \"@D/CIM.dbf\" (IDUNIT, IDSAL, IDCIM, NRC, DATAC, "
                                "DATASTART) VALUES ") +
                 QString::fromLatin1(values));
    }
};

// The employees' export as JSON, nested as the register's messages nest their fields.
const QByteArray kEmployees = R"([
  {"ReferintaSalariat": {"Id": "aaaaaaaa-0000-0000-0000-000000000010"},
   "Info": {"Cnp": "1800101400017", "Nume": "POPESCU", "Prenume": "ION"}},
  {"ReferintaSalariat": {"Id": "aaaaaaaa-0000-0000-0000-000000000099"},
   "Info": {"Cnp": "1700707400040", "Nume": "NICULESCU", "Prenume": "RADU"}},
  {"ReferintaSalariat": {"Id": "aaaaaaaa-0000-0000-0000-000000000012"},
   "Info": {"Cnp": "1900303400039", "Nume": "GEORGESCU", "Prenume": "DAN"}}
])";

// The contracts' export as a table whose columns come in another order, with one more.
const QByteArray kContracts =
    "Observatii;Data contract;Numar contract;Referinta contract ID;Referinta salariat ID\r\n"
    "x;01.02.2021;5;bbbbbbbb-0000-0000-0000-000000000100;aaaaaaaa-0000-0000-0000-000000000010\r\n"
    ";2024-01-10T00:00:00;5;bbbbbbbb-0000-0000-0000-000000000101;aaaaaaaa-0000-0000-0000-"
    "000000000011\r\n"
    ";15.05.2019;9;bbbbbbbb-0000-0000-0000-000000000199;aaaaaaaa-0000-0000-0000-000000000099\r\n";

std::vector<ExportRecord> both()
{
    std::vector<ExportRecord> records = readExport(kEmployees).records;
    for (const ExportRecord &r : readExport(kContracts).records)
        records.push_back(r);
    return records;
}

TEST(Link, eachCaseIsShownToTheClerkAsItIs)
{
    LinkedUnit u;
    const LinkReport report = matchExport(readRegisterRows(u.dm), 1, both());
    EXPECT_EQ(report.lines(),
              QStringList({
                  "asociat: POPESCU ION, CNP 1800101400017",
                  "asociat: IONESCU ANA, CNP 2850202400028 (din exportul contractelor)",
                  "asociat: contractul 5 din 01.02.2021",
                  "asociat: contractul 5 din 10.01.2024",
                  "neclar: CNP 1900303400039 apare la 2 salariati ai unitatii",
                  "doar in registru: salariatul cu CNP 1700707400040",
                  "doar in registru: contractul 9 din 15.05.2019",
                  "doar in program: salariatul GEORGESCU DAN, CNP 1900303400039",
                  "doar in program: salariatul GEORGESCU DANIEL, CNP 1900303400039",
                  "doar in program: contractul 7 din 01.06.2023",
              }));
    ASSERT_EQ(report.contracts.size(), 2u);
    EXPECT_EQ(report.contracts[1].contractId, 101);
    EXPECT_EQ(report.contracts[1].ref, QStringLiteral("bbbbbbbb-0000-0000-0000-000000000101"));
}

TEST(Link, aNumberUsedInTwoYearsNeedsItsDate)
{
    LinkedUnit u;
    const QByteArray withoutDate =
        "Numar contract,Referinta contract\n5,bbbbbbbb-0000-0000-0000-000000000100\n";
    const LinkReport report =
        matchExport(readRegisterRows(u.dm), 1, readExport(withoutDate).records);
    EXPECT_TRUE(report.contracts.empty());
    EXPECT_EQ(
        report.ambiguous,
        QStringList(
            "contractul 5 din : numarul are mai multe contracte, fara data nu se poate alege"));
}

TEST(Link, aTitleNotRecognisedIsNamedOnce)
{
    const QByteArray odd =
        "Cod personal;Identificator\n1800101400017;aaaaaaaa-0000-0000-0000-000000000010\n";
    const ExportReading unnamed = readExport(odd);
    EXPECT_TRUE(unnamed.records.empty());
    EXPECT_EQ(unnamed.unrecognised, QStringList({"Cod personal", "Identificator"}));
    const ExportReading named =
        readExport(odd, {{ExportField::Cnp, QStringLiteral("Cod personal")},
                         {ExportField::EmployeeRef, QStringLiteral("Identificator")}});
    ASSERT_EQ(named.records.size(), 1u);
    EXPECT_EQ(named.records[0].text(ExportField::Cnp), QStringLiteral("1800101400017"));
}

TEST(Link, theRegistersXmlExportIsReadToo)
{
    const QByteArray xml =
        "<?xml version=\"1.0\"?><Contracte xmlns=\"http://www.inspectiamuncii.ro/reges2025\">"
        "<Contract><ReferintaContract><Id>bbbbbbbb-0000-0000-0000-000000000100</Id></"
        "ReferintaContract>"
        "<Continut><ReferintaSalariat><Id>aaaaaaaa-0000-0000-0000-000000000010</Id></"
        "ReferintaSalariat>"
        "<DataContract>2021-02-01T00:00:00</DataContract><NumarContract>5</NumarContract></"
        "Continut>"
        "</Contract></Contracte>";
    const ExportReading reading = readExport(xml);
    ASSERT_EQ(reading.records.size(), 1u);
    const ExportRecord &r = reading.records[0];
    EXPECT_EQ(r.text(ExportField::ContractRef),
              QStringLiteral("bbbbbbbb-0000-0000-0000-000000000100"));
    EXPECT_EQ(r.text(ExportField::EmployeeRef),
              QStringLiteral("aaaaaaaa-0000-0000-0000-000000000010"));
    EXPECT_EQ(r.text(ExportField::ContractNumber), QStringLiteral("5"));
    EXPECT_THROW(readExport("<Contracte><Contract>"), std::runtime_error);
}

TEST(Link, whatWasMatchedIsNeverProposedAsNew)
{
    LinkedUnit u;
    const reges::RegisterRows rows = readRegisterRows(u.dm);
    storeLink(u.dm, rows, 1, matchExport(rows, 1, both()), Localities::carried(), kToday);
    QStringList proposed;
    for (const Entry &e : workOutEntries(u.dm, kToday)) {
        if (!isSettled(e.state))
            proposed.append(operationName(e.operation) + QLatin1Char(' ') +
                            QString::number(e.employeeId) + QLatin1Char('/') +
                            QString::number(e.contractId));
    }
    // Ionescu is known by her contract's record. Georgescu Dan's contract is in neither file,
    // and his CNP is his namesake's too: his registration waits for the clerk.
    EXPECT_EQ(proposed, QStringList({"InregistrareSalariat 12/0", "AdaugareContract 12/102"}));
    for (const Entry &e : workOutEntries(u.dm, kToday)) {
        if (e.operation == Operation::InregistrareSalariat && e.employeeId == 12) {
            EXPECT_EQ(e.state, EntryState::Incomplete);
            EXPECT_TRUE(e.missing.contains(
                QStringLiteral("un CNP propriu (il are si alt salariat al unitatii)")));
        }
    }
}

} // namespace
