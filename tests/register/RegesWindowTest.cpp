#include "RegesWindowTest.h"

#include "FakeRegister.h"
#include "reges/UnitLink.h"
#include "regesapi/UnitApiUser.h"
#include "register/TRegistrulReges.h"
#include "register/TTrimiteReges.h"
#include "RegisterFixture.h"
#include "ui/TErori.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kToday(2026, 3, 6); // a Friday

// ALFA SRL, declared new to the register: a hire on Monday 09.03 (due), one that began on
// 02.03 (late), one of an employee without first names starting in April (incomplete); BETA
// SA is not linked.
void fillOffice(TestDatabase &db)
{
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    const char *employees[] = {
        "(1, 10, \"POPESCU ION\", \"Alba Iulia\", \"ALBA\", \"STR. MARE 1\", \"C.I.\", "
        "\"1800101400017\")",
        "(1, 11, \"STAN ANA\", \"Alba Iulia\", \"ALBA\", \"STR. MICA 2\", \"C.I.\", "
        "\"2850202400028\")",
        "(1, 12, \"VLAD\", \"Alba Iulia\", \"ALBA\", \"STR. NOUA 3\", \"C.I.\", \"1900303400039\")",
        "(2, 20, \"DOBRE DAN\", \"Alba Iulia\", \"ALBA\", \"STR. VECHE 4\", \"C.I.\", "
        "\"1700707400040\")",
    };
    for (const char *values : employees)
        db.exec(QStringLiteral("INSERT INTO \"%1/Salariati.dbf\" (IDUNIT, IDSAL, NUME, LOC, JUD, "
                               "ADRESA, TIPCI, CNP) VALUES ") +
                QString::fromLatin1(values));
    db.addContract(1, 10, 100, 7, false, "09.03.2026", "09.03.2026");
    db.addContract(1, 11, 110, 8, false, "02.03.2026", "02.03.2026");
    db.addContract(1, 12, 120, 9, false, "01.04.2026", "01.04.2026");
    db.addContract(2, 20, 200, 3, false, "01.04.2026", "01.04.2026");
    db.exec(QStringLiteral("UPDATE \"%1/CIM.dbf\" SET COR=\"251201\", SALAR=4500"));
    reges::declareNew(db.dm, 1, kToday.addDays(-30));
}

QStringList column(const QTableWidget *list, int c)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->item(row, c)->text();
    return texts;
}

} // namespace

void RegesWindowTest::tintsByDeadlineAndShowsTheMessage()
{
    TestDatabase db;
    fillOffice(db);
    TRegistrulReges window(db.dm, "Vemora", "1.0005");
    window.setToday([] { return kToday; });
    QStringList states, operations, backgrounds, deadlines;
    QString message;
    WhenShown(&window, [&] {
        states = column(window.Lista, 5);
        operations = column(window.Lista, 1);
        deadlines = column(window.Lista, 4);
        for (int row = 0; row < window.Lista->rowCount(); ++row)
            backgrounds << window.Lista->item(row, 0)->background().color().name();
        window.Lista->selectRow(0);
        message = window.Mesaj->toPlainText();
        window.CloseBut->click();
    });
    window.Execute();
    QCOMPARE(operations,
             (QStringList{"InregistrareSalariat", "InregistrareSalariat", "InregistrareSalariat",
                          "AdaugareContract", "AdaugareContract", "AdaugareContract",
                          "InregistrareSalariat", "AdaugareContract"}));
    QCOMPARE(deadlines, (QStringList{"01.03.2026", "08.03.2026", "31.03.2026", "01.03.2026",
                                     "08.03.2026", "31.03.2026", "31.03.2026", "31.03.2026"}));
    QCOMPARE(states, (QStringList{"de trimis", "de trimis", "incomplet", "de trimis", "de trimis",
                                  "de trimis", "neasociat", "neasociat"}));
    const QString late = QColor(250, 214, 210).name();
    const QString due = QColor(255, 240, 190).name();
    QCOMPARE(backgrounds.mid(0, 2), (QStringList{late, due}));
    QCOMPARE(backgrounds.mid(3, 2), (QStringList{late, due}));
    QVERIFY(backgrounds[2] != late && backgrounds[2] != due);
    QVERIFY(message.contains("<Operation>InregistrareSalariat</Operation>"));
    QVERIFY(message.contains("<Nume>STAN</Nume>"));
}

void RegesWindowTest::enteredByHandIsNoLongerOffered()
{
    TestDatabase db;
    fillOffice(db);
    TRegistrulReges window(db.dm, "Vemora", "1.0005");
    window.setToday([] { return kToday; });
    QList<MessageCall> asked;
    TErori::setResponder([&](const MessageCall &call) {
        asked << call;
        return TErori::Result::Da;
    });
    int before = 0;
    int after = 0;
    int withAccepted = 0;
    QString state;
    WhenShown(&window, [&] {
        before = window.Lista->rowCount();
        window.Lista->selectRow(0);
        window.ManualB->click();
        after = window.Lista->rowCount();
        window.Toate->setChecked(true);
        withAccepted = window.Lista->rowCount();
        state = column(window.Lista, 5).join(',');
        window.CloseBut->click();
    });
    window.Execute();
    TErori::clearResponder();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(after, before - 1);
    QCOMPARE(withAccepted, before);
    QVERIFY(state.contains("introdus manual"));
    QVERIFY(db.lastLog().startsWith("REGES introdus manual: InregistrareSalariat, STAN ANA"));
}

void RegesWindowTest::warnsAtTheStartOnlyWhenSomethingIsDue()
{
    TestDatabase db;
    fillOffice(db);
    TRegistrulReges window(db.dm, "Vemora", "1.0005");
    QList<MessageCall> asked;
    TErori::setResponder([&](const MessageCall &call) {
        asked << call;
        return TErori::Result::Nu;
    });
    window.setToday([] { return kToday; });
    window.ShowAtStart();
    QTRY_COMPARE(asked.size(), 1);
    QVERIFY(asked[0].text.contains("2 inregistrari au termenul depasit si 2 sunt scadente"));
    // Long before any term, nothing to tell.
    // The day is asked once as the reading starts, then once per entry read.
    int asks = 0;
    window.setToday([&] {
        ++asks;
        return QDate(2026, 1, 5);
    });
    window.ShowAtStart();
    QTRY_VERIFY(asks > 1);
    QCOMPARE(asked.size(), 1);
    TErori::clearResponder();
}

void RegesWindowTest::sendsAUnitAndKeepsNoPasswordInAFile()
{
    FakeRegister server({QStringLiteral("--password"), QStringLiteral("parola-unica-8812")});
    QVERIFY(server.started());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TestDatabase db;
    fillOffice(db);
    const regesapi::ApiAddresses addresses = server.addresses();
    db.dm.WriteMachineSetting(QStringLiteral("RegesAdresa"), addresses.api.toString());
    db.dm.WriteMachineSetting(QStringLiteral("RegesAutentificare"), addresses.signOn.toString());
    db.dm.WriteMachineSetting(QStringLiteral("RegesSecretClient"), addresses.clientSecret);

    QStringList said;
    TErori::setResponder([&](const MessageCall &call) {
        said << call.text;
        return TErori::Result::OK;
    });
    TTrimiteReges window(db.dm, 1, QStringLiteral("ALFA SRL"), "Vemora", "1.0005");
    QString journal;
    WhenShown(&window, [&] {
        window.Utilizator->setText(QStringLiteral("api.user"));
        window.Parola->setText(QStringLiteral("parola-unica-8812"));
        window.Memoreaza->setChecked(false);
        window.TrimiteB->click();
        journal = window.Jurnal->toPlainText();
        window.CloseBut->click();
    });
    window.exec();
    TErori::setResponder(nullptr);
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY2(said.isEmpty(), qPrintable(said.join(u'|')));

    // Two hires of ALFA SRL; the third employee lacks first names and is not sent.
    QVERIFY2(journal.contains(QStringLiteral("Acceptate: 4, refuzate: 0")), qPrintable(journal));
    QCOMPARE(server.state().value(QStringLiteral("messages")).toArray().size(), 4);
    QCOMPARE(regesapi::readApiUser(db.dm, 1), QStringLiteral("api.user"));
    for (const QString &folder : {db.dm.DataFolder, config.path()}) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("parola-unica-8812"), qPrintable(file.fileName()));
        }
    }
}
