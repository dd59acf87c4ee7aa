// Every document filled for the kinds of employer, employee and contract the register holds,
// then read by two other programs (the office suite and pandoc): nothing left unfilled, the
// clauses the law asks for, Romanian letters read right, no wording that breaks the law or
// the grammar.
#include "documents/DocumentFile.h"
#include "documents/DocumentPairs.h"

#include "TestRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using documents::DocumentRows;
using documents::HistoryAct;
using documents::Pair;
using documents::Row;
using Values = QMap<QString, QString>;

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

Row act(const char *kind, const char *number, const char *date, Values values = {})
{
    values.insert("TIPACT", kind);
    values.insert("NRA", number);
    values.insert("DATAA", date);
    return tableRow("Acte", values);
}

struct Expect
{
    const char *templateFile; // the document
    QStringList mustRead;
    QStringList mustNotRead;
};

struct Case
{
    const char *name;
    DocumentRows rows;
    // The act each act document is made for, by its kind's template.
    QMap<QString, HistoryAct> acts;
    QList<Expect> expect;
};

// Words and forms no document may print, whoever it is made for.
const QStringList kNeverRead = {
    u8("ş"),
    u8("ţ"),
    u8("Ş"),
    u8("Ţ"), // the tables' cedilla forms
    u8("județul București"),
    "(a)",
    "eliberate",
    "se inceteaza",
    "Preavizul este de 0",
    "20 de zile lucratoare de la",
};

QList<Case> cases()
{
    // A woman at a company in Bucharest, indefinite, full time.
    DocumentRows bucharest{tableRow("Unitati", {{"NUMEU", u8("ȚESĂTORIA ȘTEFĂNEȘTI SRL")},
                                                {"ADRESAU", u8("Str. Mureșului 4")},
                                                {"LOCU", "Sector 3"},
                                                {"JUDU", u8("BUCUREȘTI")},
                                                {"TELU", "0213111222"},
                                                {"RJ", "J40/1234/2001"},
                                                {"CF", "RO18547290"},
                                                {"REPREZ", u8("Pătrașcu Dan")}}),
                           tableRow("UnitatiX", {{"FORMAJ", "SRL"},
                                                 {"CCMNR", "15"},
                                                 {"CCMDATA", "10.01.2023"},
                                                 {"CCMLOC", u8("ITM București")},
                                                 {"ZIPLATA", "10"}}),
                           tableRow("Salariati", {{"NUME", u8("Ștefănescu Ioana")},
                                                  {"LOC", u8("Sânpetru")},
                                                  {"ADRESA", u8("Str. Țebei 2")},
                                                  {"JUD", u8("BRAȘOV")},
                                                  {"TIPCI", "C.I."},
                                                  {"CISERIA", "BV"},
                                                  {"CINR", "123456"},
                                                  {"CIELIB", u8("SPCLEP Brașov")},
                                                  {"CIDATA", "10.05.2015"},
                                                  {"CNP", "2800101080016"}}),
                           tableRow("CIM", {{"NRC", "15"},
                                            {"DATAC", "01.02.2024"},
                                            {"CIMC", "0"},
                                            {"DATASTART", "05.02.2024"},
                                            {"FUNCTIA", u8("țesător")},
                                            {"COR", "731801"},
                                            {"CIMH", "0"},
                                            {"OREZI", "8"},
                                            {"ORESAPT", "40"},
                                            {"ZILECON", "21"},
                                            {"SALAR", "7800.5"}}),
                           tableRow("CIMX", {{"ORAINC", "08:00"}, {"ORASF", "16:30"}}),
                           {},
                           {},
                           {},
                           QDate(2024, 3, 1)};
    const Row request = act("CERERE", "12", "05.03.2024",
                            {{"OBS1", u8("aprobați concediul {urgent}\r\ndin C:\\acte")}});
    const Row suspension = act("DECIZIE", "13", "06.03.2024",
                               {{"OBS1", u8("cererea salariatei")},
                                {"OBS2", u8("art. 51 alin. (1) lit. a) din Codul muncii")},
                                {"OBS3", "suspenda"},
                                {"TIPDEC", "suspendare"},
                                {"OBS4", "0"},
                                {"DATASTOP", "11.03.2024"}});

    // A man at an authorised natural person in Brasov: fixed term of six months, part time,
    // no fixed place of work.
    DocumentRows pfa{tableRow("Unitati", {{"NUMEU", u8("POPA ANDREI PFA")},
                                          {"ADRESAU", u8("Str. Lungă 7")},
                                          {"LOCU", u8("Brașov")},
                                          {"JUDU", u8("Brașov")},
                                          {"RJ", "F08/77/2015"},
                                          {"CF", "34567890"},
                                          {"REPREZ", "Popa Andrei"}}),
                     tableRow("UnitatiX", {}),
                     tableRow("Salariati", {{"NUME", u8("Mureșan Vasile")},
                                            {"LOC", u8("Făgăraș")},
                                            {"ADRESA", "Str. Republicii 9"},
                                            {"JUD", u8("BRAȘOV")},
                                            {"TIPCI", "C.I."},
                                            {"CISERIA", "BV"},
                                            {"CINR", "654321"},
                                            {"CIELIB", u8("SPCLEP Făgăraș")},
                                            {"CIDATA", "01.09.2019"},
                                            {"CNP", "1850505080011"}}),
                     tableRow("CIM", {{"NRC", "3"},
                                      {"DATAC", "01.03.2024"},
                                      {"CIMC", "1"},
                                      {"DATASTART", "04.03.2024"},
                                      {"DATASTOP", "03.09.2024"},
                                      {"NRLUNI", "6"},
                                      {"FUNCTIA", "zidar"},
                                      {"COR", "711201"},
                                      {"CIMH", "1"},
                                      {"OREZI", "4"},
                                      {"ORESAPT", "20"},
                                      {"ZILECON", "20"},
                                      {"SALAR", "2100"}}),
                     tableRow("CIMX", {{"LOCTIP", "2"}}),
                     {},
                     {},
                     {},
                     QDate(2024, 3, 1)};
    const Row disciplinary = act("DECIZIE", "4", "20.05.2024",
                                 {{"OBS1", u8("abaterile constatate în referatul nr. 9")},
                                  {"OBS2", "61 lit. a"},
                                  {"OBS3", "desface"},
                                  {"TIPDEC", "incetare"},
                                  {"OBS4", "0"},
                                  {"DATASTOP", "24.05.2024"}});

    // A man at an association in Cluj whose contract ended, after an additional act that
    // raised his hours and salary.
    const Row raise =
        act("ACT ADITIONAL", "2", "20.02.2023", {{"OBS1", u8("Se schimbă programul de lucru.")}});
    const Row raiseX = tableRow(
        "ActeX", {{"DELA", "01.03.2023"}, {"SALAR", "5200"}, {"OREZI", "6"}, {"ORESAPT", "30"}});
    const Row ending = act("DECIZIE", "5", "15.01.2024",
                           {{"OBS1", u8("demisia salariatului")},
                            {"OBS2", "art. 81 alin. (1)"},
                            {"OBS3", "inceteaza"},
                            {"TIPDEC", "incetare"},
                            {"OBS4", "20"},
                            {"DATASTOP", "31.01.2024"}});
    const Row seniority = act("ADEVERINTA", "6", "10.02.2024", {{"OBS1", "3"}, {"OBS2", "0"}});
    DocumentRows association{tableRow("Unitati", {{"NUMEU", u8("ASOCIAȚIA PRIETENII NATURII")},
                                                  {"ADRESAU", u8("Str. Horea 3")},
                                                  {"LOCU", "Cluj-Napoca"},
                                                  {"JUDU", "Cluj"},
                                                  {"RJ", "12/2010"},
                                                  {"CF", "22334455"},
                                                  {"REPREZ", "Rusu Mihai"}}),
                             tableRow("UnitatiX", {{"FORMAJ", "ASOCIATIE"}}),
                             tableRow("Salariati", {{"NUME", u8("Șerban Ion")},
                                                    {"LOC", "Cluj-Napoca"},
                                                    {"ADRESA", u8("Str. Mărăști 1")},
                                                    {"JUD", "CLUJ"},
                                                    {"TIPCI", "B.I."},
                                                    {"CINR", "111222"},
                                                    {"CIELIB", u8("Poliția Cluj")},
                                                    {"CIDATA", "02.02.2010"},
                                                    {"CNP", "1790303120015"}}),
                             tableRow("CIM", {{"NRC", "7"},
                                              {"DATAC", "01.09.2022"},
                                              {"CIMC", "0"},
                                              {"DATASTART", "05.09.2022"},
                                              {"FUNCTIA", "contabil"},
                                              {"COR", "241104"},
                                              {"CIMH", "1"},
                                              {"OREZI", "4"},
                                              {"ORESAPT", "20"},
                                              {"ZILECON", "21"},
                                              {"SALAR", "3500"}}),
                             tableRow("CIMX", {}),
                             {},
                             {},
                             {{raise, raiseX}, {ending, {}}, {seniority, {}}},
                             QDate(2024, 2, 10)};

    return {
        {"a woman, company in Bucharest, indefinite, full time",
         bucharest,
         {{"Cerere.rtf", {request, {}}},
          {"Decizie.rtf", {suspension, tableRow("ActeX", {{"SUSPSF", "10.03.2025"}})}},
          {"Adeverinta.rtf",
           {act("ADEVERINTA", "14", "07.03.2024", {{"OBS1", "2"}, {"OBS2", "5"}}), {}}},
          {"ActAditional.rtf",
           {act("ACT ADITIONAL", "15", "08.03.2024",
                {{"OBS1", u8("Funcția devine șef de echipă.")}}),
            tableRow("ActeX", {{"DELA", "01.04.2024"}, {"SALAR", "8100"}})}}},
         {{"CIM.rtf",
           {u8("Ștefănescu Ioana"),
            u8("ȚESĂTORIA ȘTEFĂNEȘTI SRL"),
            u8("municipiul București, sectorul 3, Str. Mureșului 4"),
            u8("Inspectoratul Teritorial de Muncă București"),
            u8("domiciliată în Sânpetru, județul BRAȘOV"),
            u8("posesoare a cărții de identitate seria BV nr. 123456, eliberată de SPCLEP Brașov"),
            u8("țesător, cod COR 731801"),
            u8("7.800,50 lei"),
            u8("pe durată nedeterminată, începând cu data de 05.02.2024"),
            u8("90 de zile calendaristice"),
            u8("între orele 08:00 și 16:30"),
            u8("normă întreagă, 8 ore pe zi, 40 de ore pe săptămână"),
            u8("21 de zile lucrătoare"),
            u8("contractul colectiv de muncă nr. 15 din 10.01.2023"),
            u8("până la data de 10 a lunii"),
            u8("Pătrașcu Dan, în calitate de administrator"),
            u8("înainte ca modificarea să producă efecte"),
            u8("semnătură electronică"),
            u8("fond de pensii administrat privat"),
            u8("Riscurile specifice"),
            u8("formare profesională"),
            "20 de zile lucrătoare"},
           {u8("timp parțial")}},
          {"Informare.rtf", {u8("Ștefănescu Ioana"), "7.800,50 lei", u8("Data 01.02.2024")}, {}},
          {"AdeverintaSalariat.rtf",
           {u8("este salariată a angajatorului"), u8("din data de 05.02.2024"), "7.800,50 lei",
            "01.03.2024", u8("la cererea salariatei")},
           {}},
          {"Cerere.rtf",
           {"Nr. de", "Subsemnata", u8("salariată a unității"), u8("aprobați concediul (urgent)"),
            "din C:\\acte", "Data 05.03.2024"},
           {"Subsemnatul"}},
          {"Decizie.rtf",
           {u8("privind suspendarea contractului individual de muncă al d-nei Ștefănescu Ioana"),
            u8("nr. 15 din 01.02.2024 al doamnei Ștefănescu Ioana, CNP 2800101080016, se suspendă "
               "începând cu data de 11.03.2024 până la data de 10.03.2025"),
            "în temeiul art. 51 alin. (1) lit. a) din Codul muncii.",
            u8("45 de zile calendaristice"), "Tribunalul BRAȘOV",
            u8("Având în vedere cererea salariatei")},
           {"art. art.", u8("Codul muncii din Legea"), u8("beneficiază de un preaviz")}},
          {"Adeverinta.rtf",
           {u8("este salariată a unității din data de 05.02.2024"),
            u8("2 zile de absențe nemotivate"), u8("5 zile de concediu fără plată"),
            u8("7.800,50 lei"), u8("cod COR 731801"), "art. 34 alin. (5)"},
           {"a fost"}},
          {"ActAditional.rtf",
           {u8("cu efect de la data de 01.04.2024"),
            u8("1. Salariul de bază lunar brut devine 8.100,00 lei."),
            u8("2. Funcția devine șef de echipă."), u8("în calitate de administrator")},
           {}}}},
        {"a man, authorised person in Brasov, six months, part time, no fixed place",
         pfa,
         {{"Decizie.rtf", {disciplinary, {}}},
          {"Cerere.rtf",
           {act("CERERE", "1", "10.03.2024", {{"OBS1", u8("aprobați o zi liberă")}}), {}}},
          {"Adeverinta.rtf",
           {act("ADEVERINTA", "2", "11.03.2024", {{"OBS1", "0"}, {"OBS2", "1"}}), {}}},
          {"ActAditional.rtf",
           {act("ACT ADITIONAL", "3", "12.03.2024", {{"OBS1", u8("Altă clauză.")}}), {}}}},
         {{"CIM.rtf",
           {u8("Mureșan Vasile"),
            u8("persoană fizică autorizată, cu sediul profesional în Brașov, județul Brașov, Str. "
               "Lungă 7"),
            u8("înregistrată la registrul comerțului sub nr. F08/77/2015"),
            u8("în calitate de titular"), u8("domiciliat în Făgăraș"),
            u8("posesor al cărții de identitate"),
            u8("pe durată determinată de 6 luni, de la data de 04.03.2024 până la data de "
               "03.09.2024"),
            u8("art. 83"), u8("15 zile lucrătoare"),
            u8("timp parțial, 4 ore pe zi, 20 de ore pe săptămână"), u8("art. 105"),
            u8("nu are un loc de muncă fix"), u8("transportul"), "2.100,00 lei",
            u8("nu are un contract colectiv de muncă aplicabil")},
           {"autoritatile administratiei publice"}},
          {"Decizie.rtf",
           {u8("se desface în temeiul art. 61 lit. a din Legea nr. 53/2003"),
            u8("30 de zile calendaristice de la data comunicării"), u8("art. 252 alin. (5)"),
            "Tribunalul BRAȘOV", u8("al domnului Mureșan Vasile, CNP 1850505080011")},
           {u8("45 de zile"), u8("preaviz de")}},
          {"Cerere.rtf",
           {"Subsemnatul", u8("salariat al unității"), "Data 10.03.2024"},
           {"Subsemnata"}},
          {"Adeverinta.rtf",
           {u8("este salariat a unității"), u8("0 zile de absențe"), u8("1 zi de concediu")},
           {}},
          {"ActAditional.rtf",
           {u8("cu efect de la data de 12.03.2024"), u8("1. Altă clauză.")},
           {}},
          {"Informare.rtf", {u8("15 zile lucrătoare"), u8("art. 105")}, {}},
          {"AdeverintaSalariat.rtf",
           {u8("este salariat al angajatorului"), "la cererea salariatului"},
           {}}}},
        {"a man, association in Cluj, ended after an additional act",
         association,
         {{"Adeverinta.rtf", {seniority, {}}},
          {"Decizie.rtf", {ending, {}}},
          {"ActAditional.rtf", {raise, raiseX}},
          {"Cerere.rtf", {act("CERERE", "1", "05.01.2024", {{"OBS1", "demisia"}}), {}}}},
         {{"CIM.rtf",
           {u8("asociație, cu sediul în Cluj-Napoca, județul Cluj, Str. Horea 3"),
            u8("înscrisă în Registrul asociațiilor și fundațiilor sub nr. 12/2010"),
            u8("în calitate de președinte"),
            u8("posesor al buletinului de identitate nr. 111222, eliberat de Poliția Cluj"),
            "3.500,00 lei"},
           {"registrul comer"}},
          {"Adeverinta.rtf",
           {u8("a fost salariat a unității de la data de 05.09.2022 până la data de 31.01.2024"),
            u8("6 ore pe zi, 30 de ore pe săptămână"), "5.200,00 lei",
            u8("De la 01.03.2023 (actul adițional nr. 2 din 20.02.2023)"),
            u8("De la 31.01.2024: contractul a încetat (decizia nr. 5 din 15.01.2024)"),
            u8("3 zile de absențe nemotivate"), u8("0 zile de concediu fără plată")},
           {"4 ore pe zi", "este salariat", "3.500"}},
          {"Decizie.rtf",
           {u8("Începând cu data de 31.01.2024, contractul individual de muncă nr. 7 din "
               "01.09.2022 "
               "al domnului Șerban Ion, CNP 1790303120015, încetează în temeiul art. 81 alin. (1) "
               "din Legea nr. 53/2003"),
            u8("beneficiază de un preaviz de 20 de zile lucrătoare"),
            u8("45 de zile calendaristice"), "Tribunalul CLUJ"},
           {}},
          {"ActAditional.rtf",
           {u8("cu efect de la data de 01.03.2023"),
            u8("Salariul de bază lunar brut devine 5.200,00 lei."),
            u8("Durata muncii devine 6 ore pe zi, 30 de ore pe săptămână."),
            u8("Se schimbă programul de lucru."), u8("în calitate de președinte")},
           {}},
          {"Cerere.rtf", {"Subsemnatul", "Data 05.01.2024"}, {}}}},
    };
}

// What a program read from the documents, by document file name, its text on one line.
QMap<QString, QString> readBy(const QString &program, const QStringList &documents,
                              const QString &folder)
{
    QMap<QString, QString> read;
    if (program == QLatin1String("soffice")) {
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(
            QStandardPaths::findExecutable(program),
            QStringList{QStringLiteral("-env:UserInstallation=file://") + folder + "/profile",
                        "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                        folder + "/txt"} +
                documents);
        EXPECT_TRUE(office.waitForFinished(300000)) << "soffice did not finish";
        for (const QString &doc : documents) {
            const QString txt = folder + "/txt/" + QFileInfo(doc).completeBaseName() + ".txt";
            read[doc] = QString::fromUtf8(readAll(txt)).simplified();
        }
        return read;
    }
    for (const QString &doc : documents) {
        QProcess pandoc;
        pandoc.start(QStandardPaths::findExecutable(program),
                     {"-f", "rtf", "-t", "plain", "--wrap=none", doc});
        EXPECT_TRUE(pandoc.waitForFinished(60000));
        read[doc] = QString::fromUtf8(pandoc.readAllStandardOutput()).simplified();
    }
    return read;
}

TEST(OfficeConversion, EveryDocumentReadsAsTheLawAndRomanianAsk)
{
    for (const char *program : {"soffice", "pandoc"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed: documents not converted";
    int argc = 1;
    char name[] = "documents_tests";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    QTemporaryDir dir;
    struct Written
    {
        QString path;
        const Case *from;
        const Expect *expect;
    };
    QList<Written> written;
    const QList<Case> all = cases();
    for (const Case &c : all) {
        for (const Expect &e : c.expect) {
            const QString file = QString::fromLatin1(e.templateFile);
            DocumentRows rows = c.rows;
            const bool contract = !c.acts.contains(file);
            if (!contract) {
                rows.act = c.acts[file].act;
                rows.actX = c.acts[file].actX;
                if (!std::any_of(rows.history.begin(), rows.history.end(),
                                 [&](const HistoryAct &h) { return h.act == rows.act; }))
                    rows.history.append(c.acts[file]);
            }
            const QString path = dir.filePath(QString::number(written.size()) + '-' + file);
            documents::writeDocument(QStringLiteral(VEMORA_TEMPLATES "/") + file,
                                     contract ? documents::ContractDocumentPairs(rows)
                                              : documents::ActDocumentPairs(rows),
                                     path);
            written.append({path, &c, &e});
        }
    }
    QStringList paths;
    for (const Written &w : written)
        paths << w.path;
    for (const char *program : {"soffice", "pandoc"}) {
        const QMap<QString, QString> read = readBy(program, paths, dir.path());
        for (const Written &w : written) {
            const QString &text = read[w.path];
            const std::string where = std::string(program) + ", " + w.from->name + ", " +
                                      w.expect->templateFile + ":\n" + text.toStdString();
            ASSERT_FALSE(text.isEmpty()) << where;
            EXPECT_FALSE(text.contains(u'[')) << "a placeholder left; " << where;
            for (const QString &value : w.expect->mustRead)
                EXPECT_TRUE(text.contains(value))
                    << "lacks \"" << value.toStdString() << "\"; " << where;
            for (const QString &value : w.expect->mustNotRead + kNeverRead)
                EXPECT_FALSE(text.contains(value))
                    << "reads \"" << value.toStdString() << "\"; " << where;
        }
    }
}

} // namespace
