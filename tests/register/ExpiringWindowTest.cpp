#include "ExpiringWindowTest.h"

#include "engine/dbf/TableStore.h"
#include "engine/sql/Query.h"
#include "register/TContracteExpira.h"
#include "register/TEvidenta.h"
#include "RegisterFixture.h"
#include "ui/TErori.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QDate kToday(2024, 7, 20);

void fillOffice(TestDatabase &db)
{
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addEmployee(2, 20, QStringLiteral("STAN ANA"));
    db.addEmployee(2, 21, QStringLiteral("VLAD DAN"));
    db.addContract(1, 10, 100, 7, true, "01.02.2024", "01.08.2024");   // in 12 days
    db.addContract(2, 20, 200, 8, true, "01.01.2024", "10.07.2024");   // ended 10 days ago
    db.addContract(2, 21, 210, 9, true, "01.01.2024", "01.09.2024");   // past the 30 days
    db.addContract(2, 21, 211, 10, false, "01.01.2024", "25.07.2024"); // indefinite
}

// QTableWidget::item returns null for a cell without an item, so the list must have filled the
// whole row.
QStringList rowTexts(const QTableWidget *list, int row)
{
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column)
        texts << list->item(row, column)->text();
    return texts;
}

} // namespace

void ExpiringWindowTest::init()
{
    // Being static keeps the folder alive across the tests, since it is removed when the object is
    // destroyed. Deleting the settings file keeps a put-off day stored by one test from hiding the
    // window in the next.
    static QTemporaryDir config;
    QFile::remove(config.path() + "/Vemora/Vemora.ini");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void ExpiringWindowTest::listsByStopDateAndOpensTheRegisterOnTheContract()
{
    TestDatabase db;
    fillOffice(db);
    TEvidenta evidenta(db.dm);
    TContracteExpira window(db.dm);
    window.setToday([] { return kToday; });
    QStringList standing;
    window.setOpenRegister([&](const RegisterPlace &place) {
        WhenShown(&evidenta, [&] {
            standing << evidenta.NumeU->currentText() << evidenta.Bx->asString("NUME")
                     << evidenta.Cx->asString("NRC");
            evidenta.reject();
        });
        evidenta.Execute(place);
    });
    QList<QStringList> shown;
    WhenShown(&window, [&] {
        for (int row = 0; row < window.Lista->rowCount(); ++row)
            shown << rowTexts(window.Lista, row);
        window.Lista->selectRow(1);
        window.ListaDblClick();
        window.CloseBut->click();
    });
    window.ShowAtStart();

    QTRY_COMPARE(shown,
                 (QList<QStringList>{
                     {"BETA SA", "STAN ANA", "8", "01.01.2024", "10.07.2024", "expirat de 10 zile"},
                     {"ALFA SRL", "POPESCU ION", "7", "01.02.2024", "01.08.2024", "12"}}));
    QCOMPARE(standing, (QStringList{"ALFA SRL", "POPESCU ION", "7"}));
}

void ExpiringWindowTest::putOffForTodayIsKeptOnThisComputerUntilTomorrow()
{
    TestDatabase db;
    fillOffice(db);
    TContracteExpira window(db.dm);
    QDate today = kToday;
    window.setToday([&] { return today; });
    int shows = 0;
    const auto pressPutOff = [&] {
        WhenShown(&window, [&] {
            ++shows;
            window.AscundeB->click();
        });
    };
    pressPutOff();
    window.ShowAtStart();
    QTRY_COMPARE(shows, 1);
    QCOMPARE(db.dm.ReadMachineSetting("EXPIRAREASCUNSA"), QStringLiteral("20.07.2024"));

    // Put off, it stays away the same day; the close in the queue would end a wrong showing.
    QTimer::singleShot(0, &window, [&] {
        if (window.isVisible()) {
            ++shows;
            window.reject();
        }
    });
    window.ShowAtStart();
    QCoreApplication::processEvents();
    QCOMPARE(shows, 1);

    today = kToday.addDays(1);
    pressPutOff();
    window.ShowAtStart();
    QTRY_COMPARE(shows, 2);
}

void ExpiringWindowTest::fromTheMenuWithNothingToTellSaysSo()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addContract(1, 10, 100, 7, false);
    TContracteExpira window(db.dm);
    window.setToday([] { return kToday; });
    QStringList messages;
    TErori::setResponder([&](const MessageCall &call) {
        messages << call.title + ": " + call.text.trimmed();
        return TErori::Result::OK;
    });
    window.Execute();
    // The responder captures the local messages by reference, so it must be removed before the
    // test returns.
    TErori::setResponder(nullptr);
    QCOMPARE(messages, QStringList{"Contracte care expira: Nici un contract nu expira in "
                                   "urmatoarele 30 zile."});
}

// Another workstation holds the contracts table while it changes it: the start's reading waits
// for it on its own thread, and the windows answer meanwhile.
void ExpiringWindowTest::atTheStartTheListIsReadWhileTheWindowsAnswer()
{
    TestDatabase db;
    fillOffice(db);
    TContracteExpira window(db.dm);
    window.setToday([] { return kToday; });
    int rows = -1;
    WhenShown(&window, [&] {
        rows = window.Lista->rowCount();
        window.reject();
    });
    engine::TableStore other;
    auto changing =
        std::make_unique<engine::TableWriter>(other, db.dm.tablePath(core::tables::contracts()));
    window.ShowAtStart();
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    QTRY_VERIFY(answered);
    QCOMPARE(rows, -1);
    changing.reset();
    QTRY_COMPARE(rows, 2);
}
