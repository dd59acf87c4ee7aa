// The register window's documents of the current contract and act.
#include "EvidentaTest.h"

#include "EvidentaFixture.h"
#include "ui/FileOpener.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace evidenta;

namespace {

// A failed QVERIFY returns from this helper alone: the test is marked failed, but the caller goes
// on.
void writeTemplate(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\ansicpg1250\r\n\\pard " + body + "\\par}\r\n");
}

// A file that cannot be opened gives an empty array, so a missing document fails the contains
// checks below.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void EvidentaTest::documentsOfTheCurrentRows()
{
    WatchedRegister r([](TestDatabase &db) {
        db.addAct(2, 12, 102, 1002, QStringLiteral("ALTUL"));
        db.syncIds();
    });
    const QString data = r.db.dm.DataFolder;
    const QString temp = r.db.dm.ProgramFolder + QStringLiteral("/TEMP/");
    writeTemplate(data + "/CIM.rtf", "[NumeU]|[Nume]|[NRC]|[NrLuni]|[Salar]");
    writeTemplate(data + "/Cerere.rtf", "Cerere [NrA] [Obs1] [Nume]");
    writeTemplate(data + "/Decizie.rtf", "Decizie [NrA] [Nume]");
    QStringList opened;
    FileOpener::setRecorder([&](const QString &path) { opened << path; });
    QString actDocument;
    QByteArray contract;
    runShown(r.w, [&] {
        chooseEmployee(r.w, QStringLiteral("POPESCU ION"));
        QTest::mouseClick(r.w.ListCIMB, Qt::LeftButton);
        contract = fileText(temp + "CIM0.rtf");
        // The contract's other documents, from its list's menu.
        writeTemplate(data + "/Informare.rtf", "Informare [Nume] [Salariu]");
        r.w.ListInformare->trigger();
        QTest::mouseClick(r.w.ListActB, Qt::LeftButton);
        actDocument = r.w.Dx->asString(QStringLiteral("TIPACT")) == QLatin1String("CERERE")
                          ? QStringLiteral("Cerere %1 concediu POPESCU ION")
                          : QStringLiteral("Decizie %1 POPESCU ION");
        actDocument = actDocument.arg(r.w.Dx->asString(QStringLiteral("NRA")));
        // An act kind without a template: nothing written, nothing opened, nothing said.
        chooseUnit(r.w, QStringLiteral("BETA SA"));
        QTest::mouseClick(r.w.ListActB, Qt::LeftButton);
        // A template gone: the user is told, nothing is opened.
        QVERIFY(QFile::remove(data + "/CIM.rtf"));
        QTest::mouseClick(r.w.ListCIMB, Qt::LeftButton);
    });
    FileOpener::clearRecorder();
    QCOMPARE(opened, (QStringList{temp + "CIM0.rtf", temp + "Informare0.rtf", temp + "Acte0.rtf"}));
    QVERIFY2(fileText(temp + "Informare0.rtf").contains("Informare POPESCU ION 3.000,50 lei"),
             fileText(temp + "Informare0.rtf").constData());
    QVERIFY2(contract.contains("ALFA SRL|POPESCU ION|5|6|3.000,50"), contract.constData());
    QVERIFY2(fileText(temp + "Acte0.rtf").contains(actDocument.toLatin1()),
             fileText(temp + "Acte0.rtf").constData());
    QVERIFY(!QFile::exists(temp + "Acte1.rtf"));
    QCOMPARE(g_messages.size(), 1);
    QCOMPARE(g_messages.first().kind, TErori::Kind::Error);
    QVERIFY2(g_messages.first().text.contains("Nu gasesc modelul " + data + "/CIM.rtf!"),
             qPrintable(g_messages.first().text));
}
