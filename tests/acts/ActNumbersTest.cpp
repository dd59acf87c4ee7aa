/*
 * Runs the act dialogs through Execute and checks the number they offer for a new act against the
 * NRA setting kept under the unit's name. The setting holds the next number to offer, so saving 12
 * leaves 13 in it. Each test body builds its own ActsWorld, arms a scripted cancel or save before
 * the matching Execute call, then reads the proposal or the setting back. Cancelling is the way to
 * look at a proposal without moving it.
 */
#include "ActNumbersTest.h"

#include "acts/MemoEdit.h"
#include "ActsFixture.h"
#include "files/Hooks.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"

#include <QTest>

#include <cerrno>

namespace {

const QString Unit = QStringLiteral("ALFA SRL");

// The number is read by a callback while the dialog is open, so it must be armed before Execute.
// The first argument, -1, asks for a new act; a changed act passes its own id, such as 44 further
// down.
QString proposedIn(ActDialog *d)
{
    QString shown;
    CancelNextDialog(d, [&] { shown = d->NrA->text(); });
    d->Execute(-1, 1, QStringLiteral("POPESCU ION"), Unit);
    return shown;
}

// Saves a new act of the dialog's kind with that number, on a date no earlier act disturbs.
void saveNew(ActsWorld &w, ActDialog *d, const QString &number, const QString &date,
             const QString &unit = Unit)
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
    // QVERIFY returns from this helper alone: a failed save marks the test as failed, but the
    // caller still goes on to its own checks.
    QVERIFY(d->Execute(-1, 1, QStringLiteral("POPESCU ION"), unit));
}

QString proposedFor(ActDialog *d, const QString &unit)
{
    QString shown;
    CancelNextDialog(d, [&] { shown = d->NrA->text(); });
    d->Execute(-1, 1, QStringLiteral("POPESCU ION"), unit);
    return shown;
}

} // namespace

void ActNumbersTest::proposal_data()
{
    // A stored value above zero is offered as it stands, cut to its whole part: 13 gives 13, not
    // 14, and 12.5 gives 12. Anything else falls back to 1.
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
    // The four dialogs look at the same setting in turn, so a proposal that raised the key just by
    // being shown would make the second dialog differ from the first.
    for (ActDialog *d : std::initializer_list<ActDialog *>{w.cerere, w.actA, w.decizie, w.adev})
        QCOMPARE(proposedIn(d), proposed);
    // Looking is not saving: the key stays as it was.
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), stored == "-" ? QString() : stored);
}

void ActNumbersTest::savedNewActSetsNext()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Da);
    QCOMPARE(proposedIn(w.cerere), QStringLiteral("1"));
    saveNew(w, w.cerere, "12", "01.03.2024");
    // The typed number counts, not the offered one: the proposal was 1, 12 was saved, and 12 + 1
    // is stored.
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), QStringLiteral("13"));
    // Whatever the kind, the series is the unit's.
    QCOMPARE(proposedIn(w.decizie), QStringLiteral("13"));
    QCOMPARE(proposedIn(w.adev), QStringLiteral("13"));

    // A lower number saved sets the key lower.
    w.dm.WriteSetting(Unit, "NRA", "20");
    saveNew(w, w.adev, "7", "02.03.2024");
    // No maximum is kept: 7 + 1 replaces the stored 20.
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), QStringLiteral("8"));
    QCOMPARE(proposedIn(w.actA), QStringLiteral("8"));
}

void ActNumbersTest::onlyNewSavedActsMoveIt()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Da);
    // Each attempt below types a number that would leave its own trace, 10 after 9 or 31 after 30,
    // so finding 5 at the end rules them all out.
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
    // Execute returns false for a plain cancel too; stayedOpen shows that the save was really
    // refused first.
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

void ActNumbersTest::anyUnitNameKeepsItsOwnSeries_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("neighbour"); // a unit whose name the settings file could confuse
    // The neighbour is what remains if a section name is read only up to its first closing
    // bracket: ALFA]BETA SRL becomes ALFA, and [X] SRL becomes [X.
    QTest::newRow("closing bracket inside") << "ALFA]BETA SRL"
                                            << "ALFA";
    QTest::newRow("closing bracket at the end") << "ALFA]"
                                                << "ALFA";
    QTest::newRow("bracketed name") << "[X] SRL"
                                    << "[X";
    QTest::newRow("percent and bracket") << "50%]25"
                                         << "50%25";
    QTest::newRow("line break from an older table") << "ALFA\nSRL"
                                                    << "ALFA";
}

void ActNumbersTest::anyUnitNameKeepsItsOwnSeries()
{
    QFETCH(QString, unit);
    QFETCH(QString, neighbour);
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Da);
    w.dm.WriteSetting(neighbour, "NRA", "40");
    // A shared section would offer the neighbour's 40 here; 1 means the unit has no number of its
    // own yet.
    QCOMPARE(proposedFor(w.cerere, unit), QStringLiteral("1"));
    saveNew(w, w.cerere, "12", "01.03.2024", unit);
    QCOMPARE(proposedFor(w.decizie, unit), QStringLiteral("13"));
    QCOMPARE(proposedFor(w.cerere, neighbour), QStringLiteral("40"));
    // Names the settings file holds as they are keep their section, as written so far.
    saveNew(w, w.adev, "5", "02.03.2024", neighbour);
    QCOMPARE(w.dm.ReadSetting(neighbour, "NRA"), QStringLiteral("6"));
    QCOMPARE(proposedFor(w.actA, unit), QStringLiteral("13"));
}

void ActNumbersTest::unstorableProposalKeepsTheDialogOpen()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Da);
    // The hooks are global, and a failed check returns early. The destructor puts them back on
    // that path too, before ActsWorld, declared earlier, is torn down.
    struct Restore
    {
        ~Restore() { files::hooks() = files::defaultHooks(); }
    } restore;
    DialogOutcome outcome;
    SaveNextDialog(
        w.cerere,
        [&] {
            FillInputs(w.cerere, {{"NrA", "12"}, {"DataA", "01.03.2024"}, {"Obs1", "concediu"}});
            // A full disk: the proposal cannot be written.
            files::hooks().fsync = [](int) {
                errno = ENOSPC;
                return -1;
            };
        },
        &outcome);
    QVERIFY(!w.cerere->Execute(-1, 1, QStringLiteral("POPESCU ION"), Unit));
    files::hooks() = files::defaultHooks();
    QVERIFY(outcome.stayedOpen);
    QCOMPARE(w.cerere->NrA->text(), QStringLiteral("12"));
    QVERIFY(!answers.calls.isEmpty());
    QCOMPARE(answers.calls.constLast().kind, TErori::Kind::Error);
    // The failed write leaves no key at all, neither 13 nor an empty section's leftover value.
    QCOMPARE(w.dm.ReadSetting(Unit, "NRA"), QString());
}
