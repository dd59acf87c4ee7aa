#include "ActNumbersTest.h"

#include "acts/MemoEdit.h"
#include "ActsFixture.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"

#include <QTest>

namespace {

const QString Unit = QStringLiteral("ALFA SRL");

QString proposedIn(ActDialog *d)
{
    QString shown;
    CancelNextDialog(d, [&] { shown = d->NrA->text(); });
    d->Execute(-1, 1, QStringLiteral("POPESCU ION"), Unit);
    return shown;
}

// Saves a new act of the dialog's kind with that number, on a date no earlier act disturbs.
void saveNew(ActsWorld &w, ActDialog *d, const QString &number, const QString &date)
{
    DialogOutcome outcome;
    SaveNextDialog(
        d,
        [&] {
            FillInputs(d, {{"NrA", number}, {"DataA", date}});
            if (d != w.adev)
                FillInputs(d, {{"Obs1", "concediu"}});
        },
        &outcome);
    QVERIFY(d->Execute(-1, 1, QStringLiteral("POPESCU ION"), Unit));
}

} // namespace

void ActNumbersTest::proposal_data()
{
    QTest::addColumn<QString>("stored"); // "-" for no key
    QTest::addColumn<QString>("proposed");
    QTest::newRow("no key") << "-"
                            << "1";
    QTest::newRow("empty") << ""
                           << "1";
    QTest::newRow("0") << "0"
                       << "1";
    QTest::newRow("not a number") << "abc"
                                  << "1";
    QTest::newRow("negative") << "-4"
                              << "1";
    QTest::newRow("13") << "13"
                        << "13";
    QTest::newRow("a fraction proposes its whole part") << "12.5"
                                                        << "12";
}

void ActNumbersTest::proposal()
{
    QFETCH(QString, stored);
    QFETCH(QString, proposed);
    ActsWorld w;
    if (stored != "-")
        w.dm.WriteSetting(Unit, "NRA", stored);
    // Another unit's key is not this one's.
    w.dm.WriteSetting("BETA SA", "NRA", "40");
    for (ActDialog *d : std::initializer_list<ActDialog *>{w.cerere, w.actA, w.decizie, w.adev})
        QCOMPARE(proposedIn(d), proposed);
    // Looking is not saving: the key stays as it was.
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), stored == "-" ? QString() : stored);
}

void ActNumbersTest::savedNewActSetsNext()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::ResultDa);
    QCOMPARE(proposedIn(w.cerere), QStringLiteral("1"));
    saveNew(w, w.cerere, "12", "01.03.2024");
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), QStringLiteral("13"));
    // Whatever the kind, the series is the unit's.
    QCOMPARE(proposedIn(w.decizie), QStringLiteral("13"));
    QCOMPARE(proposedIn(w.adev), QStringLiteral("13"));

    // A lower number saved sets the key lower.
    w.dm.WriteSetting(Unit, "NRA", "20");
    saveNew(w, w.adev, "7", "02.03.2024");
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), QStringLiteral("8"));
    QCOMPARE(proposedIn(w.actA), QStringLiteral("8"));
}

void ActNumbersTest::onlyNewSavedActsMoveIt()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::ResultDa);
    w.dm.WriteSetting(Unit, "NRA", "5");

    // Cancelled, with a number typed in.
    CancelNextDialog(w.cerere, [&] { FillInputs(w.cerere, {{"NrA", "9"}, {"Obs1", "abc"}}); });
    QVERIFY(!w.cerere->Execute(-1, 1, "POPESCU ION", Unit));
    // Refused, then given up.
    DialogOutcome outcome;
    SaveNextDialog(
        w.decizie,
        [&] {
            FillInputs(w.decizie, {{"NrA", "9"}, {"Obs1", "a"}});
        },
        &outcome);
    QVERIFY(!w.decizie->Execute(-1, 1, "POPESCU ION", Unit));
    QVERIFY(outcome.stayedOpen);
    // A changed act saved.
    SaveNextDialog(
        w.adev,
        [&] {
            FillInputs(w.adev, {{"NrA", "30"}});
        },
        &outcome);
    QVERIFY(w.adev->Execute(44, 1, "POPESCU ION", Unit));
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), QStringLiteral("5"));
}
