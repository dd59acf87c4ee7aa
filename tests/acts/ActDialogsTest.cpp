#include "ActDialogsTest.h"

#include "acts/MemoEdit.h"
#include "ActsFixture.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Data rows name a dialog by its object name, because the dialogs exist only once the test
// function has built its ActsWorld. A name that matches none gives nullptr, which the callers use
// unchecked, so a row's name has to match exactly.
ActDialog *dialogOf(ActsWorld &w, const QString &name)
{
    for (ActDialog *d : std::initializer_list<ActDialog *>{w.cerere, w.actA, w.decizie, w.adev})
        if (d->objectName() == name)
            return d;
    return nullptr;
}

// The id -1 stands for a new act; tests that change an existing one pass a real id to Execute()
// themselves. The result is true when the act was saved and false when the dialog was given up.
bool executeNew(ActDialog *d)
{
    return d->Execute(-1, 1, QStringLiteral("POPESCU ION"), QStringLiteral("ALFA SRL"));
}

} // namespace

void ActDialogsTest::headings_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("changed");
    QTest::newRow("request") << "TAddCerere"
                             << "Cerere"
                             << "Adaugare Cerere"
                             << "Modificare Cerere";
    // The window title and the headings differ in more than the verb: here the title has a capital
    // in "Aditional" and the headings do not. The certificate's title also has "de vechime", which
    // its headings leave out.
    QTest::newRow("additional act") << "TAddActA"
                                    << "Act Aditional"
                                    << "Adaugare Act aditional"
                                    << "Modificare Act aditional";
    QTest::newRow("decision") << "TAddDecizie"
                              << "Decizie"
                              << "Adaugare Decizie"
                              << "Modificare Decizie";
    QTest::newRow("certificate") << "TAddAdev"
                                 << "Adeverinta de vechime"
                                 << "Adaugare Adeverinta"
                                 << "Modificare Adeverinta";
}

// The title and button texts are fixed and can be read before the dialog opens. The heading
// depends on the id given to Execute(), so it is read once for a new act and once for a change.
void ActDialogsTest::headings()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QString, added);
    QFETCH(QString, changed);
    ActsWorld w;
    ActDialog *d = dialogOf(w, dialog);
    QCOMPARE(d->windowTitle(), caption);
    QCOMPARE(d->MemoBut->text(), QStringLiteral("&Memoreaza"));
    QCOMPARE(d->CloseBut->text(), QStringLiteral("&Renunt"));

    QString heading, name;
    CancelNextDialog(d, [&] {
        heading = d->Label2->text();
        name = d->Nume->text();
    });
    QVERIFY(!executeNew(d));
    QCOMPARE(heading, added);
    QCOMPARE(name, QStringLiteral("POPESCU ION"));

    CancelNextDialog(d, [&] { heading = d->Label2->text(); });
    // No act 7 is added here, yet the heading has to be the one for changing: the id decides it.
    // The second name shows that the dialog replaces the one left from the first opening.
    QVERIFY(!d->Execute(7, 1, QStringLiteral("ANDREI MARIA"), QStringLiteral("ALFA SRL")));
    QCOMPARE(heading, changed);
    QCOMPARE(d->Nume->text(), QStringLiteral("ANDREI MARIA"));
}

void ActDialogsTest::readingOrder_data()
{
    // `order` is the whole expected chain, not a sample, so a control added to a dialog or moved
    // in it needs its row changed here.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QStringList>("order");
    const QString tail = QStringLiteral("MemoBut,CloseBut");
    QTest::newRow("request") << "TAddCerere"
                             << "Obs1"
                             << QStringList{"NrA", "DataA", "Obs1", "MemoBut", "CloseBut"};
    QTest::newRow("additional act")
        << "TAddActA"
        << "Obs1"
        << QStringList{"NrA", "DataA", "Obs1", "Obs2", "Obs3", "Obs4", "MemoBut", "CloseBut"};
    // The decision is the one dialog here that starts on its date; the others start on Obs1,
    // although NrA comes first in the chain of all four.
    QTest::newRow("decision") << "TAddDecizie"
                              << "DataA"
                              << QStringList{"NrA",  "DataA",    "TipDec", "Obs1",    "Obs2",
                                             "Obs3", "DataStop", "Obs4",   "MemoBut", "CloseBut"};
    QTest::newRow("certificate") << "TAddAdev"
                                 << "Obs1" << QStringList{"NrA",  "DataA",   "Obs1",
                                                          "Obs2", "MemoBut", "CloseBut"};
}

void ActDialogsTest::readingOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QString, focused);
    QFETCH(QStringList, order);
    ActsWorld w;
    ActDialog *d = dialogOf(w, dialog);
    QString focusAtStart;
    QStringList chain;
    CancelNextDialog(d, [&] {
        // Inside the callback this w hides the ActsWorld of the same name. Qt's focus chain is a
        // ring, so the loop ends when it is back at NrA.
        focusAtStart = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        // Walk the tab chain from NrA, keeping the named controls that take the focus.
        QWidget *w = d->NrA;
        do {
            // Names starting with "qt_" belong to the inner parts of Qt's own controls, such as
            // the line edit of a date picker. The focus policy leaves out labels, and isVisible()
            // is true only while the dialog is open, which is why the walk happens in the
            // callback.
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") &&
                (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
                !chain.contains(w->objectName()))
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != d->NrA);
    });
    // The result does not matter here: the dialog is cancelled and the test looks just at what the
    // callback collected.
    executeNew(d);
    QCOMPARE(focusAtStart, focused);
    QCOMPARE(chain, order);
}

void ActDialogsTest::enterMovesOn_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("request number") << "TAddCerere"
                                    << "NrA"
                                    << "DataA";
    QTest::newRow("request date") << "TAddCerere"
                                  << "DataA"
                                  << "Obs1";
    QTest::newRow("additional act date") << "TAddActA"
                                         << "DataA"
                                         << "Obs1";
    QTest::newRow("decision kind") << "TAddDecizie"
                                   << "TipDec"
                                   << "Obs1";
    QTest::newRow("decision article") << "TAddDecizie"
                                      << "Obs2"
                                      << "Obs3";
    QTest::newRow("decision verb") << "TAddDecizie"
                                   << "Obs3"
                                   << "DataStop";
    QTest::newRow("decision stop date") << "TAddDecizie"
                                        << "DataStop"
                                        << "Obs4";
    // From the last input the focus goes to the save button, but the same Enter must not press it.
    // The certificate's last row checks the same.
    QTest::newRow("decision notice, last") << "TAddDecizie"
                                           << "Obs4"
                                           << "MemoBut";
    QTest::newRow("certificate absences") << "TAddAdev"
                                          << "Obs1"
                                          << "Obs2";
    QTest::newRow("certificate leave, last") << "TAddAdev"
                                             << "Obs2"
                                             << "MemoBut";
}

// Enter passes the focus on and never saves, not even from the last input.
void ActDialogsTest::enterMovesOn()
{
    QFETCH(QString, dialog);
    QFETCH(QString, from);
    QFETCH(QString, to);
    ActsWorld w;
    ActDialog *d = dialogOf(w, dialog);
    QString focused;
    bool stillOpen = false;
    CancelNextDialog(d, [&] {
        // The control is found by its object name, so `from` must name a child of that dialog.
        QWidget *start = d->findChild<QWidget *>(from);
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        // The dialog's own focusWidget() is asked instead of the application's, so the answer does
        // not depend on the window being the active one.
        QWidget *now = d->focusWidget();
        // A date picker or an editable list hands the focus to its inner line edit.
        while (now && now->objectName().startsWith("qt_"))
            now = now->parentWidget();
        focused = now ? now->objectName() : QString();
        // Has to be noted here, because the dialog is cancelled after the callback and would be
        // hidden in any case.
        stillOpen = d->isVisible();
    });
    // False shows that Enter did not save the act, and stillOpen below that it did not close the
    // dialog either.
    QVERIFY(!executeNew(d));
    QCOMPARE(focused, to);
    QVERIFY(stillOpen);
}

void ActDialogsTest::defaults()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Nu);
    // Whatever the last use left, a new act starts from the defaults.
    w.cerere->Obs1->setText(QStringLiteral("vechi"));
    w.cerere->DataA->setDate(QDate(2020, 1, 1));
    for (MemoEdit *m : {w.actA->Obs1, w.actA->Obs2, w.actA->Obs3, w.actA->Obs4})
        m->setText(QStringLiteral("vechi"));
    w.decizie->Obs1->setText(QStringLiteral("vechi"));
    w.decizie->DataStop->setDate(QDate(2020, 1, 1));
    w.decizie->Obs4->setText(QStringLiteral("99"));
    // The two lists are the exception to the reset: the expected values below still show the
    // second and third items, so a pick stays from one use to the next while texts and dates start
    // afresh.
    w.decizie->TipDec->setCurrentIndex(1);
    w.decizie->Obs3->setCurrentIndex(2);
    w.adev->Obs1->setText(QStringLiteral("12"));
    w.adev->Obs2->setText(QStringLiteral("3"));

    QStringList seen;
    // Opens `d` for a new act, adds one line describing its inputs to `seen` and cancels. The
    // calls below therefore have to stand in the order of the expected list.
    const auto look = [&](ActDialog *d, std::function<QString()> what) {
        CancelNextDialog(d, [&seen, what] { seen << what(); });
        executeNew(d);
    };
    const auto date = [](QDateEdit *e) { return e->date().toString(QStringLiteral("dd.MM.yyyy")); };
    look(w.cerere, [&] {
        return w.cerere->NrA->text() + "|" + date(w.cerere->DataA) + "|" + w.cerere->Obs1->text();
    });
    look(w.actA, [&] {
        return w.actA->NrA->text() + "|" + date(w.actA->DataA) + "|" + w.actA->Obs1->text() +
               w.actA->Obs2->text() + w.actA->Obs3->text() + w.actA->Obs4->text();
    });
    look(w.decizie, [&] {
        return w.decizie->NrA->text() + "|" + date(w.decizie->DataA) + "|" +
               w.decizie->Obs1->text() + "|" + date(w.decizie->DataStop) + "|" +
               w.decizie->Obs4->text() + "|" + w.decizie->TipDec->currentText() + "|" +
               w.decizie->Obs3->currentText();
    });
    // The decision is opened before and after this setting is written: its notice period is empty
    // the first time and 15 the second, so the setting is read at each new act and not once per
    // dialog.
    w.dm.WriteSetting(QStringLiteral("CONST"), QStringLiteral("PREVZEXP"), QStringLiteral("15"));
    look(w.decizie, [&] { return w.decizie->Obs4->text(); });
    look(w.adev, [&] {
        return w.adev->NrA->text() + "|" + date(w.adev->DataA) + "|" + w.adev->Obs1->text() + "|" +
               w.adev->Obs2->text();
    });
    // The third line reads as number 1, the date, an empty Obs1, the stop date, an empty notice
    // period and the two picks kept. The certificate's two day counts start at 0 instead of empty.
    // The dates match only while the dialogs take 20.06.2024 as the current day.
    QCOMPARE(seen, QStringList({"1|20.06.2024|", "1|20.06.2024|",
                                "1|20.06.2024||20.06.2024||suspendare|inceteaza", "15",
                                "1|20.06.2024|0|0"}));
    // The pick-only lists start on their first items in a fresh dialog.
    TAddDecizie fresh(w.dm, &w.owner);
    QCOMPARE(fresh.TipDec->currentText(), QStringLiteral("incetare"));
    QCOMPARE(fresh.Obs3->currentText(), QStringLiteral("suspenda"));
    QCOMPARE(fresh.TipDec->count(), 2);
    QCOMPARE(fresh.Obs3->count(), 3);
}

void ActDialogsTest::refusals_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<qint64>("actId");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("at");
    const QString few = QStringLiteral("Prea putine litere!");
    const QString noNumber = QStringLiteral("Lipseste Numarul!");
    // The contract holds CERERE 6 of 01.03.2024 (id 50) and DECIZIE 8 of 15.03.2024 (id 51).
    const QString after6 = QStringLiteral("Exista deja : CERERE nr.6 / 01.03.2024");
    const QString same8 = QStringLiteral("Exista deja : DECIZIE nr.8 / 15.03.2024");
    // Number 9 of 20.03.2024 comes after both stored acts in number and in date, so these inputs
    // pass and each row below breaks them in one chosen way.
    const QVariantMap fine = {
        {"Obs1", "concediu de odihna"}, {"NrA", "9"}, {"DataA", "20.03.2024"}};
    // Copies the good inputs and replaces the named ones, so a row shows just what it changes.
    const auto with = [&](std::initializer_list<std::pair<QString, QVariant>> changes) {
        QVariantMap m = fine;
        for (const auto &[k, v] : changes)
            m[k] = v;
        return m;
    };
    // The request and the decision follow the same rules, so the rows run for both; the prefix
    // keeps the row names apart.
    for (const QString d : {"TAddCerere", "TAddDecizie"}) {
        const QByteArray p = d.toLatin1() + ": ";
        QTest::newRow(p + "fine") << d << qint64(-1) << fine << QString() << QString();
        QTest::newRow(p + "two letters")
            << d << qint64(-1) << with({{"Obs1", "ab"}}) << few << "Obs1";
        QTest::newRow(p + "blanks only")
            << d << qint64(-1) << with({{"Obs1", "  \n  "}}) << few << "Obs1";
        // The length is taken after the clean-up: " a   b " becomes "a b", which has three
        // characters and passes, while "ab" has two and is refused. Blanks and line breaks alone
        // leave nothing.
        QTest::newRow(p + "a b padded passes")
            << d << qint64(-1) << with({{"Obs1", " a   b "}}) << QString() << QString();
        QTest::newRow(p + "number empty")
            << d << qint64(-1) << with({{"NrA", ""}}) << noNumber << "NrA";
        QTest::newRow(p + "number 0")
            << d << qint64(-1) << with({{"NrA", "0"}}) << noNumber << "NrA";
        // Both inputs are wrong and the text is the one reported, which fixes the order of the
        // checks.
        QTest::newRow(p + "text before number")
            << d << qint64(-1) << with({{"Obs1", "x"}, {"NrA", "0"}}) << few << "Obs1";
        // Numbers have to grow with the dates: 5 on 10.03.2024 would follow number 6 of
        // 01.03.2024.
        QTest::newRow(p + "below an earlier larger number")
            << d << qint64(-1) << with({{"NrA", "5"}, {"DataA", "10.03.2024"}}) << after6 << "NrA";
        // Number 8 is refused on a later date too, and the message names the act that holds it.
        QTest::newRow(p + "same number")
            << d << qint64(-1) << with({{"NrA", "8"}, {"DataA", "30.03.2024"}}) << same8 << "NrA";
        // Number 0 on this date also falls below number 6; the missing number has to be reported
        // first.
        QTest::newRow(p + "number before the check")
            << d << qint64(-1) << with({{"NrA", "0"}, {"DataA", "10.03.2024"}}) << noNumber
            << "NrA";
        // Id 51 is the act that holds number 8, so an act being changed must not be compared with
        // itself.
        QTest::newRow(p + "the act itself")
            << d << qint64(51) << with({{"NrA", "8"}, {"DataA", "15.03.2024"}}) << QString()
            << QString();
    }
    // The certificate has day counts in place of a text, so Obs1 is left at its default of 0 and
    // there is no length to refuse.
    const QVariantMap days = {{"NrA", "9"}, {"DataA", "20.03.2024"}};
    QTest::newRow("TAddAdev: fine, zero days")
        << "TAddAdev" << qint64(-1) << days << QString() << QString();
    QTest::newRow("TAddAdev: number empty")
        << "TAddAdev" << qint64(-1) << QVariantMap{{"NrA", ""}} << noNumber << "NrA";
    // The opposite direction: 7 on 28.02.2024 would stand before number 6 of 01.03.2024.
    QTest::newRow("TAddAdev: above a later smaller number")
        << "TAddAdev" << qint64(-1) << QVariantMap{{"NrA", "7"}, {"DataA", "28.02.2024"}} << after6
        << "NrA";
    // The additional act has rows just for its text and its missing number. A number out of order
    // makes it ask a question instead of refusing, which additionalActAsks() covers.
    QTest::newRow("TAddActA: one letter")
        << "TAddActA" << qint64(-1) << with({{"Obs1", "x"}}) << few << "Obs1";
    QTest::newRow("TAddActA: number 0")
        << "TAddActA" << qint64(-1) << with({{"NrA", "0"}}) << noNumber << "NrA";
}

// Fills in the inputs, presses save and compares what the dialog reported. An empty `message`
// stands for success, so it also gives the expected result of Execute() and whether the dialog
// stayed open.
void ActDialogsTest::refusals()
{
    QFETCH(QString, dialog);
    QFETCH(qint64, actId);
    QFETCH(QVariantMap, inputs);
    QFETCH(QString, message);
    QFETCH(QString, at);
    ActsWorld w;
    w.addAct(50, 6, "01.03.2024", "CERERE");
    w.addAct(51, 8, "15.03.2024", "DECIZIE");
    ScriptedMessages answers(TErori::Result::Nu);
    ActDialog *d = dialogOf(w, dialog);
    DialogOutcome outcome;
    SaveNextDialog(
        d, [&] { FillInputs(d, inputs); }, &outcome);
    const bool saved =
        d->Execute(actId, 1, QStringLiteral("POPESCU ION"), QStringLiteral("ALFA SRL"));
    // Checked first, so that a dialog that did not open at all is not taken for one without a
    // balloon.
    QVERIFY(outcome.shown);
    QCOMPARE(outcome.balloon, message);
    QCOMPARE(outcome.balloonAt, at);
    QCOMPARE(saved, message.isEmpty());
    QCOMPARE(outcome.stayedOpen, !message.isEmpty());
    // A refusal appears as a balloon at the control in question; no message box may come up.
    QVERIFY(answers.calls.isEmpty());
}

void ActDialogsTest::additionalActAsks_data()
{
    QTest::addColumn<TErori::Result>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Da keeps the number") << TErori::Result::Da << true;
    QTest::newRow("Nu stays in the dialog") << TErori::Result::Nu << false;
}

// Number 5 on 10.03.2024 falls below number 6 of 01.03.2024, which the other acts refuse. Here the
// user decides: Da saves the act with that number and Nu goes back to the dialog.
void ActDialogsTest::additionalActAsks()
{
    QFETCH(TErori::Result, answer);
    QFETCH(bool, saved);
    ActsWorld w;
    w.addAct(50, 6, "01.03.2024", "CERERE");
    ScriptedMessages answers(answer);
    DialogOutcome outcome;
    SaveNextDialog(
        w.actA,
        [&] {
            FillInputs(w.actA,
                       {{"Obs1", "salariul se modifica"}, {"NrA", "5"}, {"DataA", "10.03.2024"}});
        },
        &outcome);
    QCOMPARE(executeNew(w.actA), saved);
    QCOMPARE(outcome.stayedOpen, !saved);
    // The question replaces the balloon, so none may be shown with either answer.
    QCOMPARE(outcome.balloon, QString());
    QCOMPARE(answers.calls.size(), 1);
    const MessageCall &call = answers.calls.first();
    QCOMPARE(call.title, QStringLiteral("Numar Act"));
    QCOMPARE(call.text, QStringLiteral("\rExista deja : CERERE nr.6 / 01.03.2024\rContinuam asa?"));
    QCOMPARE(call.kind, TErori::Kind::Warning);
    QCOMPARE(call.buttons, TErori::Button::Da | TErori::Button::Nu);
    // Saving number 5 stores 6 as the unit's next number. After Nu nothing is stored and the
    // setting reads as empty.
    QCOMPARE(w.dm.ReadSetting("ALFA SRL", "NRA"), saved ? QStringLiteral("6") : QString());
}

void ActDialogsTest::inputLimits_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const QString many = QString(260, QLatin1Char('x'));
    // Characters that are not digits are dropped one at a time and the typing goes on, so "1a2-3.4
    // 5" leaves 12345.
    QTest::newRow("number: digits only") << "TAddCerere"
                                         << "NrA"
                                         << "1a2-3.4 5"
                                         << "12345";
    QTest::newRow("number: ten digits") << "TAddActA"
                                        << "NrA"
                                        << "123456789012"
                                        << "1234567890";
    QTest::newRow("notice period: three digits") << "TAddDecizie"
                                                 << "Obs4"
                                                 << "12345"
                                                 << "123";
    // The refused x does not use up one of the three places: 9, 8 and 7 are kept and the 6 no
    // longer fits.
    QTest::newRow("absences: three digits") << "TAddAdev"
                                            << "Obs1"
                                            << "9x876"
                                            << "987";
    // After the first 0 a second one is refused, then 4 and 2 are taken, which leaves "042".
    QTest::newRow("leave: three digits, never 00 first") << "TAddAdev"
                                                         << "Obs2"
                                                         << "0042"
                                                         << "042";
    QTest::newRow("request: 250 characters") << "TAddCerere"
                                             << "Obs1" << many << QString(250, QLatin1Char('x'));
    QTest::newRow("clause: 250 characters") << "TAddActA"
                                            << "Obs4" << many << QString(250, QLatin1Char('x'));
    QTest::newRow("article: 250 characters") << "TAddDecizie"
                                             << "Obs2" << many << QString(250, QLatin1Char('x'));
}

void ActDialogsTest::inputLimits()
{
    QFETCH(QString, dialog);
    QFETCH(QString, input);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ActsWorld w;
    ActDialog *d = dialogOf(w, dialog);
    QWidget *target = d->findChild<QWidget *>(input);
    // An editable list takes its typing in an inner line edit. After this step the target is
    // either a MemoEdit or a QLineEdit; the casts below depend on that, so the data rows must not
    // name other kinds of control.
    if (auto *combo = qobject_cast<QComboBox *>(target))
        target = combo->lineEdit();
    QString text;
    CancelNextDialog(d, [&] {
        // The default value is removed first, otherwise it would count towards the limit; a new
        // act's number, for instance, already holds 1.
        if (auto *memo = qobject_cast<MemoEdit *>(target))
            memo->clear();
        else
            static_cast<QLineEdit *>(target)->clear();
        // Keys are sent one by one because setText() on a line edit goes past its validator and
        // would not show what a user can type.
        QTest::keyClicks(target, typed);
        if (auto *memo = qobject_cast<MemoEdit *>(target))
            text = memo->text();
        else
            text = static_cast<QLineEdit *>(target)->text();
    });
    executeNew(d);
    QCOMPARE(text, kept);
}

void ActDialogsTest::cleanUp()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Nu);
    DialogOutcome outcome;
    SaveNextDialog(
        w.cerere,
        [&] {
            // Covers each part of the clean-up at once: quotes are removed, runs of blanks become
            // one, and blanks and line breaks at both ends go. The line break inside the text has
            // to stay.
            w.cerere->Obs1->setText(
                QStringLiteral("\n  \"Concediu\"   de odihna\nincepand cu  1 iulie \t\n"));
        },
        &outcome);
    QVERIFY(executeNew(w.cerere));
    // The dialog shows the cleaned text after saving, and the record holds the same, so the user
    // sees what was stored.
    QCOMPARE(w.cerere->Obs1->text(), QStringLiteral("Concediu de odihna\nincepand cu 1 iulie"));
    QCOMPARE(w.cerere->record().obs1, w.cerere->Obs1->text());

    // The other clauses of an additional act may stay empty; they are cleaned as well.
    SaveNextDialog(
        w.actA,
        [&] {
            // Obs2 holds blanks only and is stored as empty without a refusal, unlike the same
            // input in Obs1. In Obs3 the quotes and outer blanks go, which leaves "a b".
            FillInputs(w.actA, {{"Obs1", "art.  1 \"nou\""},
                                {"Obs2", "   "},
                                {"Obs3", " a  \"b\" "},
                                {"Obs4", ""}});
        },
        &outcome);
    QVERIFY(executeNew(w.actA));
    const ActRecord a = w.actA->record();
    QCOMPARE(QStringList({a.obs1, a.obs2, a.obs3, a.obs4}),
             QStringList({"art. 1 nou", "", "a b", ""}));

    // The decision's article is typed in a list box.
    SaveNextDialog(
        w.decizie,
        [&] {
            FillInputs(w.decizie, {{"Obs1", "cererea salariatului"}, {"Obs2", " 55  lit. \"b\" "}});
        },
        &outcome);
    QVERIFY(executeNew(w.decizie));
    QCOMPARE(w.decizie->Obs2->currentText(), QStringLiteral("55 lit. b"));
    QCOMPARE(w.decizie->record().obs2, QStringLiteral("55 lit. b"));
}

// Of the seven acts three articles remain: the repeated "55 lit. b" counts once, the blank and
// empty ones are skipped, and "10 ore" belongs to an additional act. The expected list is sorted
// and does not follow the dates.
void ActDialogsTest::decisionArticles()
{
    ActsWorld w;
    w.addAct(50, 1, "01.03.2024", "DECIZIE", "x", "55 lit. b");
    w.addAct(51, 2, "02.03.2024", "DECIZIE", "x", "31");
    w.addAct(52, 3, "03.03.2024", "DECIZIE", "x", "55 lit. b");
    w.addAct(53, 4, "04.03.2024", "DECIZIE", "x", "   ");
    w.addAct(54, 5, "05.03.2024", "DECIZIE", "x", "");
    w.addAct(55, 6, "06.03.2024", "ACT ADITIONAL", "x", "10 ore");
    // Another unit's decisions count too: the list is over every decision.
    w.addAct(56, 1, "06.03.2024", "DECIZIE", "x", "61", {}, {}, {}, "20.03.2024", 2, 200);
    // A leftover item that must be gone afterwards: ResetFields() fills the list anew and does not
    // add to it. It is called directly, without opening the dialog.
    w.decizie->Obs2->addItem(QStringLiteral("ramas"));
    w.decizie->ResetFields();
    QStringList items;
    for (int i = 0; i < w.decizie->Obs2->count(); ++i)
        items << w.decizie->Obs2->itemText(i);
    QCOMPARE(items, QStringList({"31", "55 lit. b", "61"}));
    // The first article of the sorted list is also the one offered.
    QCOMPARE(w.decizie->Obs2->currentText(), QStringLiteral("31"));
}

// The notice period of a saved new decision becomes the default for the next one. The test tries
// to disturb it by a change and by a cancelled act, then looks at what a new decision offers.
void ActDialogsTest::decisionRemembers()
{
    ActsWorld w;
    ScriptedMessages answers(TErori::Result::Nu);
    DialogOutcome outcome;
    SaveNextDialog(
        w.decizie,
        [&] {
            FillInputs(w.decizie, {{"Obs1", "cererea salariatului"},
                                   {"Obs4", "20"},
                                   {"TipDec", "suspendare"},
                                   {"Obs3", "desface"}});
        },
        &outcome);
    QVERIFY(executeNew(w.decizie));
    QCOMPARE(w.dm.ReadSetting("CONST", "PREVZEXP"), QStringLiteral("20"));

    // Changing a decision leaves the remembered period alone.
    SaveNextDialog(
        w.decizie,
        [&] {
            // Only the period is filled in, yet the save succeeds although Obs1 needs at least
            // three characters: opening for a change does not clear the text left from the
            // decision before.
            FillInputs(w.decizie, {{"Obs4", "30"}});
        },
        &outcome);
    QVERIFY(w.decizie->Execute(77, 1, QStringLiteral("POPESCU ION"), QStringLiteral("ALFA SRL")));
    QCOMPARE(w.dm.ReadSetting("CONST", "PREVZEXP"), QStringLiteral("20"));

    // A cancelled new decision neither.
    CancelNextDialog(w.decizie, [&] { FillInputs(w.decizie, {{"Obs4", "45"}}); });
    QVERIFY(!executeNew(w.decizie));
    QCOMPARE(w.dm.ReadSetting("CONST", "PREVZEXP"), QStringLiteral("20"));

    // The period comes from the setting, so it is 20 and not the 30 or 45 typed since. The two
    // lists still show the picks of the first decision.
    QString shown;
    CancelNextDialog(w.decizie, [&] {
        shown = w.decizie->Obs4->text() + "|" + w.decizie->TipDec->currentText() + "|" +
                w.decizie->Obs3->currentText();
    });
    executeNew(w.decizie);
    QCOMPARE(shown, QStringLiteral("20|suspendare|desface"));
}

// Removes the table that the number check reads, so the check itself fails. The act must then
// count as not saved, with the dialog left open and the inputs still there.
void ActDialogsTest::checkErrorKeepsDialogOpen()
{
    ActsWorld w;
    // The table is closed before its file is removed, since Windows does not delete a file that is
    // held open.
    w.acts.close();
    QDir folder(w.folder());
    // The name is compared without regard to case, so the file is found however its name is
    // written on disk.
    for (const QString &f : folder.entryList({"*.dbf"}, QDir::Files))
        if (f.compare("Acte.dbf", Qt::CaseInsensitive) == 0)
            QVERIFY(folder.remove(f));
    ScriptedMessages answers(TErori::Result::OK);
    DialogOutcome outcome;
    SaveNextDialog(
        w.cerere,
        [&] {
            FillInputs(w.cerere, {{"Obs1", "concediu"}, {"NrA", "3"}});
        },
        &outcome);
    QVERIFY(!executeNew(w.cerere));
    QVERIFY(outcome.stayedOpen);
    // One message, of the error kind, and it has to name the table, so that the user can tell what
    // could not be read.
    QCOMPARE(answers.calls.size(), 1);
    QCOMPARE(answers.calls[0].kind, TErori::Kind::Error);
    QVERIFY2(answers.calls[0].text.contains("Acte", Qt::CaseInsensitive),
             qPrintable(answers.calls[0].text));
    // The next number must not be stored when the save did not go through.
    QCOMPARE(w.dm.ReadSetting("ALFA SRL", "NRA"), QString());
}

void ActDialogsTest::givingUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Renunt") << "Renunt";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close";
}

void ActDialogsTest::givingUp()
{
    QFETCH(QString, how);
    ActsWorld w;
    const auto giveUp = [how](ActDialog *d) {
        if (how == "Renunt")
            d->CloseBut->click();
        else if (how == "Escape")
            QTest::keyClick(d->NrA, Qt::Key_Escape);
        else
            d->close();
    };
    for (ActDialog *d : std::initializer_list<ActDialog *>{w.cerere, w.actA, w.decizie, w.adev}) {
        // Escape and the close box ask before dropping what was typed; "Nu" keeps the dialog,
        // "Da" drops it. The cancel button is the clerk's own choice and asks nothing.
        ScriptedMessages messages(TErori::Result::Nu);
        bool stayedOpen = false;
        QTimer::singleShot(0, d, [&, d] {
            FillInputs(d, {{"NrA", "4"}});
            giveUp(d);
            stayedOpen = d->isVisible();
            messages.answer = TErori::Result::Da;
            giveUp(d);
        });
        QVERIFY2(!executeNew(d), qPrintable(d->objectName()));
        QVERIFY(!d->isVisible());
        if (how == "Renunt") {
            QVERIFY(messages.calls.isEmpty());
            continue;
        }
        QVERIFY(stayedOpen);
        QCOMPARE(messages.calls.size(), 2);
        QCOMPARE(messages.calls.first().text, QStringLiteral("\rRenuntati la datele scrise?"));
        QCOMPARE(messages.calls.first().defaultText, QStringLiteral("&Nu"));

        // Untouched, the dialog closes at once.
        QTimer::singleShot(0, d, [&, d] { giveUp(d); });
        QVERIFY(!executeNew(d));
        QCOMPARE(messages.calls.size(), 2);
    }
    QCOMPARE(w.dm.ReadSetting("ALFA SRL", "NRA"), QString());
}
