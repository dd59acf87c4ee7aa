#include "reges/Message.h"
#include "reges/SchemaCheck.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace reges;

// The text of every element, by its path below the root ("Continut/TimpMunca/Norma").
std::map<QString, QString> elementTexts(const QByteArray &xml)
{
    std::map<QString, QString> texts;
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path.append(r.name().toString());
        } else if (r.isEndElement()) {
            path.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && path.size() > 1) {
            texts[path.mid(1).join('/')] = r.text().toString();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return texts;
}

// The order of the root's children and of Continut's, as written.
QStringList childOrder(const QByteArray &xml, const QString &parent)
{
    QStringList names;
    QXmlStreamReader r(xml);
    int depth = 0;
    int parentDepth = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (parentDepth >= 0 && depth == parentDepth + 1)
                names.append(r.name().toString());
            if (r.name() == parent && parentDepth < 0)
                parentDepth = depth;
        } else if (r.isEndElement()) {
            if (depth == parentDepth)
                parentDepth = -2;
            --depth;
        }
    }
    return names;
}

// What xmllint, the validator users run, says of xml against the schema as published.
int xmllintStatus(const QByteArray &xml, QString *output)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("message.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    file.close();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                           QStringLiteral(VEMORA_REGES_SCHEMA), path});
    EXPECT_TRUE(lint.waitForFinished(60000));
    *output = QString::fromUtf8(lint.readAll());
    return lint.exitCode();
}

const QString kEmployeeRef = QStringLiteral("beee0a8b-4dca-41bc-906c-e79627452b1e");
const QString kContractRef = QStringLiteral("0c2e8adf-44dc-4a41-b1e5-3c4013f306ac");

MessageFacts base(Operation op)
{
    MessageFacts f;
    f.operation = op;
    f.header = {QStringLiteral("117f9b03-9efb-4f5e-8eab-7ab3b0c792af"),
                QStringLiteral("217f9b03-9efb-4f5e-8eab-7ab3b0c792af"),
                QStringLiteral("statie - ana"),
                QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC),
                QStringLiteral("Vemora"),
                QStringLiteral("1.0005")};
    f.employeeRef = kEmployeeRef;
    f.contractRef = kContractRef;
    f.employee = {QStringLiteral("POPESCU"),
                  QStringLiteral("ION ANDREI"),
                  QStringLiteral("1800101400017"),
                  QStringLiteral("STR. LIPSCANI NR. 5"),
                  179141,
                  QStringLiteral("ROMÂNIA"),
                  QStringLiteral("ROMÂNIA"),
                  QStringLiteral("CarteIdentitate"),
                  QDate(1980, 1, 1)};
    ContractFacts &c = f.contract;
    c.number = QStringLiteral("12");
    c.signedOn = QDate(2026, 2, 27);
    c.enteredOn = QDate(2026, 2, 27);
    c.start = QDate(2026, 3, 2);
    c.corCode = 251201;
    c.corEdition = 10;
    c.salary = 4500;
    c.type = QStringLiteral("ContractIndividualMunca");
    c.time = {QStringLiteral("NormaIntreaga840"), 8, QStringLiteral("OrePeZi"),
              QStringLiteral("OreDeZi"), QStringLiteral("Zilnic")};
    f.justification = {QStringLiteral("Decizie"), QStringLiteral("7"), QDate(2026, 5, 4)};
    return f;
}

struct Case
{
    const char *name;
    std::function<MessageFacts()> facts;
    std::map<QString, QString> expected; // element path -> text
    QStringList rootOrder;               // the root's children after the header
};

std::vector<Case> cases()
{
    const QStringList content = {QStringLiteral("Header"), QStringLiteral("Continut")};
    return {
        {"hire",
         [] { return base(Operation::InregistrareSalariat); },
         {{"Info/Nume", "POPESCU"},
          {"Info/Prenume", "ION ANDREI"},
          {"Info/Cnp", "1800101400017"},
          {"Info/Localitate/CodSiruta", "179141"},
          {"Info/TipActIdentitate", "CarteIdentitate"},
          {"Info/TaraDomiciliu/Nume", "ROMÂNIA"},
          {"Header/Operation", "InregistrareSalariat"},
          {"Header/MessageId", "117f9b03-9efb-4f5e-8eab-7ab3b0c792af"}},
         {"Header", "Info"}},
        {"full-time indefinite contract",
         [] { return base(Operation::AdaugareContract); },
         {{"Continut/ReferintaSalariat/Id", kEmployeeRef},
          {"Continut/Cor/Cod", "251201"},
          {"Continut/DataInceputContract", "2026-03-02T00:00:00"},
          {"Continut/Salariu", "4500"},
          {"Continut/TimpMunca/Norma", "NormaIntreaga840"},
          {"Continut/TimpMunca/Durata", "8"},
          {"Continut/TipDurata", "Nedeterminata"},
          {"Continut/TipNorma", "NormaIntreaga"}},
         content},
        {"part-time contract",
         [] {
             MessageFacts f = base(Operation::AdaugareContract);
             f.contract.time.norm = QStringLiteral("TimpPartial");
             f.contract.time.hours = 4;
             return f;
         },
         {{"Continut/TimpMunca/Norma", "TimpPartial"},
          {"Continut/TimpMunca/Durata", "4"},
          {"Continut/TimpMunca/IntervalTimp", "OrePeZi"},
          {"Continut/TipNorma", "TimpPartial"}},
         content},
        {"fixed-term contract",
         [] {
             MessageFacts f = base(Operation::AdaugareContract);
             f.contract.end = QDate(2026, 8, 31);
             return f;
         },
         {{"Continut/TipDurata", "Determinata"},
          {"Continut/DataSfarsitContract", "2026-08-31T00:00:00"}},
         content},
        {"additional act changing the salary and the hours",
         [] {
             MessageFacts f = base(Operation::ModificareContract);
             f.contract.salary = 5200;
             f.contract.time.norm = QStringLiteral("TimpPartial");
             f.contract.time.hours = 6;
             f.justification = {QStringLiteral("ActAditional"), QStringLiteral("3"),
                                QDate(2026, 4, 28)};
             return f;
         },
         {{"ReferintaContract/Id", kContractRef},
          {"Continut/Salariu", "5200"},
          {"Continut/TimpMunca/Durata", "6"},
          {"Continut/TipNorma", "TimpPartial"},
          {"DocumentJustificativ/TipDocumentJustificativ", "ActAditional"},
          {"DocumentJustificativ/NumarDocumentJustificativ", "3"}},
         {"Header", "ReferintaContract", "Continut", "DocumentJustificativ"}},
        {"suspension",
         [] {
             MessageFacts f = base(Operation::SuspendareContract);
             f.suspension = {QDate(2026, 5, 11),
                             QDate(2026, 6, 30),
                             {},
                             QStringLiteral("Art54"),
                             QStringLiteral("concediu fara plata")};
             return f;
         },
         {{"Actiune/DataInceput", "2026-05-11T00:00:00"},
          {"Actiune/DataSfarsit", "2026-06-30T00:00:00"},
          {"Actiune/TemeiLegal", "Art54"},
          {"ReferintaContract/Id", kContractRef}},
         {"Header", "Actiune", "ReferintaContract", "DocumentJustificativ"}},
        {"end of a suspension",
         [] {
             MessageFacts f = base(Operation::IncetareSuspendareContract);
             f.suspension = {
                 QDate(2026, 5, 11), {}, QDate(2026, 6, 15), QStringLiteral("Art54"), {}};
             return f;
         },
         {{"Actiune/DataIncetareSuspendare", "2026-06-15T00:00:00"},
          {"Actiune/DataInceput", "2026-05-11T00:00:00"}},
         {"Header", "Actiune", "ReferintaContract"}},
        {"termination by agreement (art. 55 lit. b)",
         [] {
             MessageFacts f = base(Operation::IncetareContract);
             f.termination = {QDate(2026, 9, 30), QStringLiteral("Art55LitB"),
                              QStringLiteral("acordul partilor")};
             return f;
         },
         {{"Actiune/DataIncetare", "2026-09-30T00:00:00"},
          {"Actiune/TemeiLegal", "Art55LitB"},
          {"DocumentJustificativ/TipDocumentJustificativ", "Decizie"}},
         {"Header", "Actiune", "ReferintaContract", "DocumentJustificativ"}},
        {"dismissal, post abolished (art. 65)",
         [] {
             MessageFacts f = base(Operation::IncetareContract);
             f.termination = {QDate(2026, 10, 15), QStringLiteral("Art65Alin1"), {}};
             return f;
         },
         {{"Actiune/TemeiLegal", "Art65Alin1"}},
         {"Header", "Actiune", "ReferintaContract", "DocumentJustificativ"}},
    };
}

TEST(Message, everyOperationIsValidAndHoldsTheRegistersValues)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        const BuiltMessage built = buildMessage(c.facts());
        ASSERT_TRUE(built.missing.isEmpty()) << built.missing.join(", ").toStdString();
        EXPECT_TRUE(built.schemaErrors.isEmpty()) << built.schemaErrors.join("\n").toStdString();
        EXPECT_TRUE(built.ready());

        QString lint;
        EXPECT_EQ(xmllintStatus(built.xml, &lint), 0) << lint.toStdString();

        const std::map<QString, QString> texts = elementTexts(built.xml);
        for (const auto &[path, text] : c.expected) {
            const auto found = texts.find(path);
            ASSERT_NE(found, texts.end()) << path.toStdString();
            EXPECT_EQ(found->second, text) << path.toStdString();
        }
        EXPECT_EQ(childOrder(built.xml, QStringLiteral("Message")), c.rootOrder);
    }
}

TEST(Message, anIncompleteEmployeeNamesTheFieldAndGivesNoMessage)
{
    MessageFacts f = base(Operation::InregistrareSalariat);
    f.employee.firstNames.clear();
    f.employee.siruta = 0;
    const BuiltMessage built = buildMessage(f);
    EXPECT_EQ(built.missing, QStringList({QStringLiteral("prenumele"),
                                          QStringLiteral("localitatea (codul SIRUTA)")}));
    EXPECT_TRUE(built.xml.isEmpty());
    EXPECT_FALSE(built.ready());
}

TEST(Message, aContractWaitsForTheRegistersIdOfItsEmployee)
{
    MessageFacts f = base(Operation::AdaugareContract);
    f.employeeRef.clear();
    EXPECT_EQ(missingFields(f), QStringList(QStringLiteral("referinta salariatului in registru")));
    f = base(Operation::IncetareContract);
    f.contractRef.clear();
    f.termination = {QDate(2026, 9, 30), QStringLiteral("Art55LitB"), {}};
    EXPECT_EQ(missingFields(f), QStringList(QStringLiteral("referinta contractului in registru")));
}

// The inspectorate's own examples put the contract's reference before the action; the schema
// orders it after, and both validators must say so, or the check above proves nothing.
TEST(Message, theCheckRefusesWhatTheSchemaRefuses)
{
    MessageFacts f = base(Operation::IncetareContract);
    f.termination = {QDate(2026, 9, 30), QStringLiteral("Art55LitB"), {}};
    QByteArray xml = writeMessage(f);
    const qsizetype ref = xml.indexOf("<ReferintaContract>");
    const qsizetype refEnd =
        xml.indexOf("</ReferintaContract>") + qsizetype(strlen("</ReferintaContract>"));
    const QByteArray reference = xml.mid(ref, refEnd - ref);
    xml.remove(ref, refEnd - ref);
    xml.insert(xml.indexOf("<Actiune"), reference);

    EXPECT_FALSE(schemaErrors(xml).isEmpty());
    QString lint;
    EXPECT_NE(xmllintStatus(xml, &lint), 0);

    f.termination.ground = QStringLiteral("Art55LiteraB"); // not in the register's list
    EXPECT_FALSE(buildMessage(f).schemaErrors.isEmpty());
    EXPECT_FALSE(schemaErrors("<Message").isEmpty());
}

} // namespace
