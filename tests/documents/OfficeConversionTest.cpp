// The filled documents as the office suite reads them: every placeholder gone, the values
// there with their Romanian letters.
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

using documents::Pair;
using documents::Row;

struct Filled
{
    const char *templateFile;
    QList<Pair> pairs;
    QStringList mustRead;
};

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(OfficeConversion, FilledDocumentsReadWithTheirValues)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP()
            << "soffice (libreoffice-writer-nogui) is not installed: documents not converted";
    int argc = 1;
    char name[] = "documents_tests";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    const Row unit = tableRow("Unitati", {{"NUMEU", u8("ȚESĂTORIA ȘTEFĂNEȘTI SRL")},
                                          {"ADRESAU", u8("Str. Mureșului 4")},
                                          {"LOCU", u8("Brașov")},
                                          {"JUDU", u8("BRAȘOV")},
                                          {"TELU", "0268111222"},
                                          {"RJ", "J08/1/2001"},
                                          {"CF", "RO18547290"},
                                          {"REPREZ", u8("Pătrașcu Dan")}});
    const Row employee = tableRow("Salariati", {{"NUME", u8("Ștefănescu Ioana")},
                                                {"LOC", u8("Sânpetru")},
                                                {"ADRESA", u8("Str. Țebei 2")},
                                                {"JUD", u8("BRAȘOV")},
                                                {"TIPCI", "C.I."},
                                                {"CISERIA", "BV"},
                                                {"CINR", "123456"},
                                                {"CIELIB", "SPCLEP Brasov"},
                                                {"CIDATA", "10.05.2015"},
                                                {"CNP", "2800101080016"}});
    const Row contract = tableRow("CIM", {{"NRC", "15"},
                                          {"DATAC", "01.02.2024"},
                                          {"CIMC", "1"},
                                          {"DATASTART", "05.02.2024"},
                                          {"DATASTOP", "04.08.2024"},
                                          {"NRLUNI", "6"},
                                          {"FUNCTIA", u8("țesător")},
                                          {"COR", "731801"},
                                          {"CIMH", "1"},
                                          {"OREZI", "4"},
                                          {"ORESAPT", "20"},
                                          {"ZILECON", "21"},
                                          {"SALAR", "1250.5"}});
    const auto act = [](const char *kind, QMap<QString, QString> values) {
        values.insert("TIPACT", kind);
        values.insert("NRA", "12");
        values.insert("DATAA", "05.03.2024");
        return tableRow("Acte", values);
    };
    const QList<Pair> contractPairs = documents::ContractDocumentPairs(unit, employee, contract);
    const auto actPairs = [&](const Row &a) {
        return documents::ActDocumentPairs(unit, employee, contract, a);
    };
    const Filled documents[] = {
        {"CIM.rtf",
         contractPairs,
         {u8("Ștefănescu Ioana"), u8("ȚESĂTORIA ȘTEFĂNEȘTI SRL"), u8("țesător"), "731801",
          "1250.5 lei", "salariata", "doamna", "domiciliata", "posesoare a cartii de identitate",
          "eliberate de SPCLEP Brasov", "de 6 luni", "05.02.2024", "04.08.2024",
          "de 4 ore/zi, 20 ore/saptamana", "registrul comertului sub nr. J08/1/2001"}},
        {"Cerere.rtf",
         actPairs(act("CERERE", {{"OBS1", u8("aprobați concediul {urgent}\r\ndin C:\\acte")}})),
         {u8("Ștefănescu Ioana"), u8("aprobați concediul (urgent)"), "din C:\\acte", "12",
          "05.03.2024", u8("Brașov")}},
        {"ActAditional.rtf",
         actPairs(act("ACT ADITIONAL",
                      {{"OBS1", u8("Salariul devine 1500 lei.")}, {"OBS2", u8("Funcția: șef.")}})),
         {"D-na. " + u8("Ștefănescu Ioana"), "domiciliata", "Salariul devine 1500 lei.",
          u8("Funcția: șef."), "nr. 15 din 01.02.2024", u8("judetului BRAȘOV")}},
        {"Decizie.rtf",
         actPairs(act("DECIZIE", {{"OBS1", "cererea salariatei"},
                                  {"OBS2", "55 lit. b"},
                                  {"OBS3", "inceteaza"},
                                  {"OBS4", "20"},
                                  {"TIPDEC", "incetare"},
                                  {"DATASTOP", "20.03.2024"}})),
         {"d-nei " + u8("Ștefănescu Ioana"), "incadrata", "incetarea", "se inceteaza",
          "art. 55 lit. b", "20.03.2024", u8("Pătrașcu Dan")}},
        {"Adeverinta.rtf",
         actPairs(act("ADEVERINTA", {})),
         {"doamna " + u8("Ștefănescu Ioana"), "posesoare a", "durata determinata", "alin. (2)",
          "4 ore/zi", "05.02.2024"}},
    };

    QTemporaryDir dir;
    QStringList written;
    for (const Filled &f : documents) {
        const QString destination = dir.filePath(QString::fromLatin1(f.templateFile));
        documents::writeDocument(QStringLiteral(VEMORA_TEMPLATES "/") + f.templateFile, f.pairs,
                                 destination);
        written << destination;
    }
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    office.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") +
                                          dir.filePath(QStringLiteral("profile")),
                                      "--headless", "--convert-to", "txt:Text (encoded):UTF8",
                                      "--outdir", dir.filePath(QStringLiteral("txt"))} +
                              written);
    ASSERT_TRUE(office.waitForFinished(180000)) << "soffice did not finish";
    const QByteArray log = office.readAll();
    for (const Filled &f : documents) {
        const QString text = QString::fromUtf8(readAll(
            dir.filePath("txt/" + QString::fromLatin1(f.templateFile).replace(".rtf", ".txt"))));
        ASSERT_FALSE(text.isEmpty()) << f.templateFile << " not converted: " << log.constData();
        EXPECT_FALSE(text.contains(u'[')) << f.templateFile << ":\n" << text.toStdString();
        const QString oneLine = text.simplified();
        for (const QString &value : f.mustRead)
            EXPECT_TRUE(oneLine.contains(value))
                << f.templateFile << " lacks \"" << value.toStdString() << "\":\n"
                << text.toStdString();
    }
}

} // namespace
