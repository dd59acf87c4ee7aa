#include "TypedInputTest.h"

#include "acts/ActDialogs.h"
#include "acts/MemoEdit.h"
#include "acts/TAddActA.h"
#include "acts/TAddAdev.h"
#include "acts/TAddCerere.h"
#include "acts/TAddDecizie.h"
#include "core/TableSchemas.h"
#include "register/TAddCIM.h"
#include "register/TAddSalariat.h"
#include "register/TAddUnit.h"
#include "register/TCNPEdit.h"
#include "register/TEvidenta.h"
#include "RegisterFixture.h"
#include "TypeText.h"
#include "ui/DataGrid.h"
#include "ui/KeyOnlyEdit.h"
#include "ui/ProblemBalloon.h"
#include "ui/TErori.h"
#include "ui/TNumericF.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>

namespace {

// The zero timer fires once Execute runs its event loop, so body works on the shown window. A
// failed check inside body returns from body alone; reject() still follows and lets Execute end.
// Capturing by reference is fine because Execute does not return before that.
void runShown(TEvidenta &window, const std::function<void()> &body)
{
    QTimer::singleShot(0, &window, [&] {
        body();
        window.reject();
    });
    window.Execute();
}

// Types the name and the town, whose letters are being tested, and sets the fiscal code directly.
void fillUnit(TAddUnit *d, const QString &typedName)
{
    d->NumeU->clear();
    TypeText(d->NumeU, typedName);
    d->LocU->clear();
    TypeText(d->LocU, QStringLiteral("bistrița"));
    d->CF->setText(QStringLiteral("18547290"));
}

// Enters the date input as a user would: a click on the character at index of its text, or
// Tab from the input before it (index -1).
void enterDateInput(QDateEdit *input, QWidget *before, int index)
{
    // Focus and Tab work only in the active window, so this waits for the activation before
    // sending input.
    QWidget *window = input->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    before->setFocus();
    if (index < 0) {
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(input->hasFocus());
        return;
    }
    // The date input holds an inner line edit, and that is the widget a user's click lands on.
    auto *text = input->findChild<QLineEdit *>();
    const QFontMetrics fm(text->font());
    // Adds up a small left margin, the width of the characters before index, and one pixel to land
    // inside the character. With "15.06.2014" and index 4, the text before is "15.0" and the click
    // hits the 6 of the month.
    const int x = 4 + fm.horizontalAdvance(text->text().left(index)) + 1;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
}

const QString Emoji = QStringLiteral("\U0001F600");

// One key carrying a whole emoji, as a keyboard layout or an emoji picker delivers it.
void typeEmoji(QWidget *input)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Emoji);
    QApplication::sendEvent(input, &press);
}

QString textOf(QWidget *input)
{
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        return edit->text();
    return static_cast<QPlainTextEdit *>(input)->toPlainText();
}

// A unit with one employee under one open-ended contract.
void addOneContract(TestDatabase &db)
{
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.addContract(1, 10, 100, 5, false);
    db.syncIds();
}

} // namespace

// Runs before each test and each data row. Clearing the last balloon keeps an earlier refusal from
// passing for a new one, and the responder answers messages so that none waits for a user.
void TypedInputTest::init()
{
    ProblemBalloon::clearLast();
    TErori::setResponder([](const MessageCall &) { return TErori::Result::Da; });
}

void TypedInputTest::cleanup()
{
    TErori::clearResponder();
}

void TypedInputTest::unitWithCommaBelowLetters()
{
    TestDatabase db;
    TEvidenta w(db.dm);
    runShown(w, [&] {
        const QString typed = QStringLiteral("expert conta ștefănescu și ț Ș Ț srl");
        const QString stored = QStringLiteral("EXPERT CONTA ŞTEFĂNESCU ŞI Ţ Ş Ţ SRL");
        answerDialog<TAddUnit>(w.addUnitDialog(), [&](TAddUnit *d) { fillUnit(d, typed); });
        QTest::mouseClick(w.AddUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->currentText(), stored);
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=1"));
        QVERIFY(w.EditUnitB->isEnabled() && w.AddSalB->isEnabled());

        // The same name typed again is the unit already stored.
        bool stayedOpen = false;
        answerDialog<TAddUnit>(
            w.addUnitDialog(), [&](TAddUnit *d) { fillUnit(d, typed); }, &stayedOpen);
        QTest::mouseClick(w.AddUnitB, Qt::LeftButton);
        QVERIFY(stayedOpen);
        QCOMPARE(ProblemBalloon::last().message,
                 QStringLiteral("Aveti deja aceasta unitate in lista!"));
        QCOMPARE(w.NumeU->count(), 1);
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT NUMEU, LOCU FROM \"%1/Unitati.dbf\"")),
             QStringList("EXPERT CONTA ŞTEFĂNESCU ŞI Ţ Ş Ţ SRL|BISTRIŢA"));
    QCOMPARE(db.lastLog(),
             QStringLiteral("Adaugare Unitate: EXPERT CONTA ŞTEFĂNESCU ŞI Ţ Ş Ţ SRL"));
}

// The new name sorts after BETA SA, so the unit changes its place in the list. The window must
// stay on it, which the filter on id 1 and its employee confirm.
void TypedInputTest::renamedUnitWithCommaBelowLetters()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addUnit(2, QStringLiteral("BETA SA"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    db.syncIds();
    TEvidenta w(db.dm);
    runShown(w, [&] {
        answerDialog<TAddUnit>(w.addUnitDialog(), [](TAddUnit *d) {
            d->NumeU->clear();
            TypeText(d->NumeU, QStringLiteral("țesătoria șiret"));
        });
        QTest::mouseClick(w.EditUnitB, Qt::LeftButton);
        QCOMPARE(w.NumeU->currentText(), QStringLiteral("ŢESĂTORIA ŞIRET"));
        QCOMPARE(w.Bx->filter(), QStringLiteral("IDUNIT=1"));
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("POPESCU ION"));
    });
}

// Name, town and issuing office are stored in capitals, while the address keeps its case; the
// letters are converted in all four.
void TypedInputTest::employeeWithCommaBelowLetters()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.syncIds();
    TEvidenta w(db.dm);
    runShown(w, [&] {
        answerDialog<TAddSalariat>(w.addSalariatDialog(), [](TAddSalariat *d) {
            TypeText(d->Nume, QStringLiteral("ștefan țurcanu"));
            TypeText(d->Loc, QStringLiteral("șimleu silvaniei"));
            TypeText(d->Adresa, QStringLiteral("Str. Ștefan cel Mare 4"));
            TypeText(d->CIElib, QStringLiteral("spclep țăndărei"));
            d->CNP->setText(QStringLiteral("1800101080016"));
        });
        QTest::mouseClick(w.AddSalB, Qt::LeftButton);
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("ŞTEFAN ŢURCANU"));
        QVERIFY(w.AddCIMB->isEnabled());
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT NUME, LOC, ADRESA, CIELIB FROM \"%1/Salariati.dbf\"")),
             QStringList("ŞTEFAN ŢURCANU|ŞIMLEU SILVANIEI|Str. Ştefan cel Mare 4|SPCLEP ŢĂNDĂREI"));
    QCOMPARE(db.lastLog(), QStringLiteral("Adaugare Unitatea: ALFA SRL, Salariat: ŞTEFAN ŢURCANU"));
}

void TypedInputTest::actTextWithCommaBelowLetters()
{
    TestDatabase db;
    addOneContract(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        answerDialog<TAddCerere>(w.actDialogs().cerere, [](TAddCerere *d) {
            d->NrA->setText(QStringLiteral("7"));
            d->DataA->setDate(QDate(2024, 6, 3));
            d->Obs1->clear();
            TypeText(d->Obs1, QStringLiteral("concediu de odihnă la Ștei și Țicleni"));
        });
        w.Cerere1->trigger();
        QCOMPARE(w.Dx->asString(QStringLiteral("OBS1")),
                 QStringLiteral("concediu de odihnă la Ştei şi Ţicleni"));
    });
}

// Each row starts from 15.06.2014, the date set in the test below. Wherever the user enters, the
// typed digits must fill the date from the day on.
void TypedInputTest::dateTypedWhereverEntered_data()
{
    QTest::addColumn<int>("clickAt"); // index into the shown text, -1: entered with Tab
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved"); // empty: refused
    QTest::newRow("clicked on the day") << 0 << "01012027"
                                        << "01.01.2027";
    QTest::newRow("clicked on the month") << 4 << "01012027"
                                          << "01.01.2027";
    QTest::newRow("clicked on the year") << 8 << "01012027"
                                         << "01.01.2027";
    QTest::newRow("entered with Tab") << -1 << "01012027"
                                      << "01.01.2027";
    // Four digits replace the day and month, and the year 2014 stays.
    QTest::newRow("only the day and month") << 8 << "2512"
                                            << "25.12.2014";
    // A separator ends the part being typed: "1." becomes 01, "2." becomes 02, and the year
    // follows.
    QTest::newRow("separators pad a single digit") << 6 << "1.2.2027"
                                                   << "01.02.2027";
    // Eight digits complete a date, so the ninth starts over at the day: 01012027 is replaced by
    // 02032028.
    QTest::newRow("typed again after eight digits") << 3 << "0101202702032028"
                                                    << "02.03.2028";
    QTest::newRow("impossible day") << 0 << "31022027"
                                    << "";
    // 2027 has no 29 February, so the day is refused although it exists in other years.
    QTest::newRow("not a leap year") << -1 << "29022027"
                                     << "";
    QTest::newRow("year zero") << 8 << "01010000"
                               << "";
}

// Uses the employee dialog alone, without a window or database. Name and code are filled in so
// that the date is the only thing left to refuse.
void TypedInputTest::dateTypedWhereverEntered()
{
    QFETCH(int, clickAt);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    TAddSalariat dialog;
    bool stayedOpen = false;
    answerDialog<TAddSalariat>(
        &dialog,
        [&](TAddSalariat *d) {
            d->Nume->setText(QStringLiteral("POPESCU ION"));
            d->CNP->setText(QStringLiteral("1800101080016"));
            d->CIData->setDate(QDate(2014, 6, 15));
            enterDateInput(d->CIData, d->CIElib, clickAt);
            TypeText(d->CIData, typed);
            // A refused date is not compared here; it is judged by the message after the save
            // attempt.
            if (!saved.isEmpty())
                QCOMPARE(d->CIData->text(), saved);
        },
        &stayedOpen);
    const bool wasSaved = dialog.Execute(QStringLiteral("-1"));
    if (saved.isEmpty()) {
        // answerDialog notes that the dialog is still open and then rejects it, so Execute returns
        // false.
        QVERIFY(!wasSaved && stayedOpen);
        QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Data incorecta!"));
        QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("CIData"));
        return;
    }
    QVERIFY2(wasSaved, qPrintable(ProblemBalloon::last().message));
    QCOMPARE(dialog.record().idDate, saved);
}

void TypedInputTest::impossibleDateStaysAsTyped_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("typed whole") << "whole";
    QTest::newRow("typed by sections") << "sections";
    QTest::newRow("pasted") << "pasted";
}

void TypedInputTest::impossibleDateStaysAsTyped()
{
    QFETCH(QString, how);
    TestDatabase db;
    addOneContract(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        bool stayedOpen = false;
        answerDialog<TAddCIM>(
            w.addCIMDialog(),
            [&](TAddCIM *d) {
                d->CIMC2->setChecked(true);
                d->NrLuni->setText(QStringLiteral("6"));
                enterDateInput(d->DataStart, d->DataC, -1);
                if (how == "whole") {
                    TypeText(d->DataStart, QStringLiteral("31022026"));
                } else if (how == "sections") {
                    TypeText(d->DataStart, QStringLiteral("31"));
                    QTest::keyClick(d->DataStart, Qt::Key_Right);
                    TypeText(d->DataStart, QStringLiteral("02"));
                    QTest::keyClick(d->DataStart, Qt::Key_Right);
                    TypeText(d->DataStart, QStringLiteral("2026"));
                } else {
                    QApplication::clipboard()->setText(QStringLiteral("31.02.2026"));
                    QTest::keyClick(d->DataStart, Qt::Key_V, Qt::ControlModifier);
                }
                QCOMPARE(d->DataStart->text(), QStringLiteral("31.02.2026"));
                // Tab leaves the date for the next field, and the date stays as typed.
                QTest::keyClick(d->DataStart, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), d->FunctiaX);
                QCOMPARE(d->DataStart->text(), QStringLiteral("31.02.2026"));
                QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Data incorecta!"));
                QVERIFY(d->DataStart->date() != QDate(2026, 2, 28));
                QVERIFY(d->DataStop->date() != QDate(2026, 8, 28));
                d->FunctiaX->setCurrentIndex(0);
                ProblemBalloon::clearLast();
            },
            &stayedOpen);
        QTest::mouseClick(w.EditCIMB, Qt::LeftButton);
        QVERIFY(stayedOpen);
        QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Data incorecta!"));
        QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("DataStart"));
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT DATASTART FROM \"%1/CIM.dbf\"")),
             QStringList("01.02.2024"));
}

void TypedInputTest::enterAndTabLeaveADate_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void TypedInputTest::enterAndTabLeaveADate()
{
    QFETCH(int, key);
    TAddSalariat dialog;
    answerDialog<TAddSalariat>(&dialog, [&](TAddSalariat *d) {
        d->Nume->setText(QStringLiteral("POPESCU ION"));
        enterDateInput(d->CIData, d->CIElib, 0);
        TypeText(d->CIData, QStringLiteral("2001"));
        QTest::keyClick(d->CIData, Qt::Key(key));
        // What is typed next goes into the next field, never into the date.
        TypeText(QApplication::focusWidget(), QStringLiteral("1800101080016"));
        QCOMPARE(d->CIData->text().left(6), QStringLiteral("20.01."));
        QCOMPARE(d->CNP->text(), QStringLiteral("1800101080016"));
    });
    QVERIFY(dialog.Execute(QStringLiteral("-1")));
}

void TypedInputTest::contractKeepsItsStoredStopDate_data()
{
    QTest::addColumn<QString>("months"); // typed into NrLuni, empty: left alone
    QTest::addColumn<QString>("start");  // typed into DataStart, empty: left alone
    QTest::addColumn<QString>("stop");   // DATASTOP saved
    QTest::newRow("only the salary changed") << ""
                                             << ""
                                             << "03.01.2028";
    QTest::newRow("months changed") << "12"
                                    << ""
                                    << "05.07.2028";
    QTest::newRow("start date changed") << ""
                                        << "10092027"
                                        << "10.03.2028";
}

void TypedInputTest::contractKeepsItsStoredStopDate()
{
    QFETCH(QString, months);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU ION"));
    // Six months from 05.07.2027 would end on 05.01.2028; the stop date was set by hand.
    db.addContract(1, 10, 100, 5, true, QStringLiteral("05.07.2027"), QStringLiteral("03.01.2028"));
    db.syncIds();
    TEvidenta w(db.dm);
    QList<QStringList> ran;
    w.setStatementObserver([&](const QStringList &sql) { ran << sql; });
    runShown(w, [&] {
        answerDialog<TAddCIM>(w.addCIMDialog(), [&](TAddCIM *d) {
            QCOMPARE(d->DataStop->text(), QStringLiteral("03.01.2028"));
            if (!months.isEmpty()) {
                d->NrLuni->selectAll();
                TypeText(d->NrLuni, months);
            }
            if (!start.isEmpty()) {
                enterDateInput(d->DataStart, d->DataC, 0);
                TypeText(d->DataStart, start);
            }
            d->Salar->selectAll();
            TypeText(d->Salar, QStringLiteral("2500,75"));
            QCOMPARE(d->Salar->text(), QStringLiteral("2500,75"));
        });
        QTest::mouseClick(w.EditCIMB, Qt::LeftButton);
    });
    QCOMPARE(ran.size(), 2); // the contract's row, then its companion's
    QVERIFY2(ran.first().contains("DATASTOP=\"" + stop + "\","),
             qPrintable(ran.first().join('\n')));
    QVERIFY(ran.first().contains(QStringLiteral("SALAR=2500.75")));
    QCOMPARE(db.rows(QStringLiteral("SELECT DATASTOP, SALAR FROM \"%1/CIM.dbf\"")),
             QStringList(stop + "|2500.75"));
}

void TypedInputTest::unstorableCharactersRefused()
{
    TestDatabase db;
    addOneContract(db);
    TEvidenta w(db.dm);
    const ActDialogs &acts = w.actDialogs();
    const QList<QDialog *> dialogs{w.addUnitDialog(), w.addSalariatDialog(), w.addCIMDialog(),
                                   acts.cerere,       acts.actAditional,     acts.decizie,
                                   acts.adeverinta};
    for (QDialog *dialog : dialogs) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QList<QWidget *> inputs;
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            inputs << edit;
        for (QPlainTextEdit *edit : dialog->findChildren<QPlainTextEdit *>())
            inputs << edit;
        for (QWidget *input : inputs) {
            const auto *line = qobject_cast<QLineEdit *>(input);
            if (!input->isVisible() || !input->isEnabled() || (line && line->isReadOnly()))
                continue;
            const QString name = dialog->objectName() + "/" + input->objectName() + "/" +
                                 input->parent()->objectName();
            const QString before = textOf(input);
            ProblemBalloon::clearLast();
            typeEmoji(input);
            QVERIFY2(textOf(input) == before, qPrintable(name));
            // Inputs of digits only refuse every letter without a word; the others say why.
            const bool digitsOnly =
                qobject_cast<KeyOnlyEdit *>(input) || qobject_cast<QDateEdit *>(input->parent());
            if (!digitsOnly)
                QVERIFY2(ProblemBalloon::last().message.contains(Emoji + " (U+1F600)"),
                         qPrintable(name));
        }
        dialog->hide();
    }

    // Pasted, the text with the character is refused whole; typed without it, it is stored.
    runShown(w, [&] {
        answerDialog<TAddSalariat>(w.addSalariatDialog(), [](TAddSalariat *d) {
            TypeText(d->Nume, QStringLiteral("ionescu "));
            QApplication::clipboard()->setText(QStringLiteral("ANDREI ") + Emoji);
            d->Nume->setFocus();
            QTest::keyClick(d->Nume, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d->Nume->text(), QStringLiteral("IONESCU "));
            QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("Nume"));
            TypeText(d->Nume, QStringLiteral("andrei"));
            d->CNP->setText(QStringLiteral("1800101080016"));
        });
        QTest::mouseClick(w.AddSalB, Qt::LeftButton);
        answerDialog<TAddCerere>(w.actDialogs().cerere, [](TAddCerere *d) {
            d->NrA->setText(QStringLiteral("8"));
            d->Obs1->setText(QStringLiteral("concediu"));
            QApplication::clipboard()->setText(QStringLiteral(" fara plata ") + Emoji);
            d->Obs1->setFocus();
            d->Obs1->moveCursor(QTextCursor::End);
            QTest::keyClick(d->Obs1, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d->Obs1->text(), QStringLiteral("concediu"));
            QApplication::clipboard()->setText(QStringLiteral(" fara plata\nde 3 zile"));
            QTest::keyClick(d->Obs1, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(d->Obs1->text(), QStringLiteral("concediu fara plata\nde 3 zile"));
        });
        w.Cerere1->trigger();
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT NUME FROM \"%1/Salariati.dbf\" WHERE IDSAL<>10")),
             QStringList("IONESCU ANDREI"));
    QVERIFY(!db.rows(QStringLiteral("SELECT OBS1 FROM \"%1/Acte.dbf\"")).join("").contains('?'));
}

void TypedInputTest::salaryInRomanianForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("decimal comma") << "1250,5";
    QTest::newRow("decimal point") << "1250.5";
    QTest::newRow("Romanian form") << "1.250,50";
}

void TypedInputTest::salaryInRomanianForm()
{
    QFETCH(QString, typed);
    TestDatabase db;
    addOneContract(db);
    TEvidenta w(db.dm);
    runShown(w, [&] {
        answerDialog<TAddCIM>(w.addCIMDialog(), [&](TAddCIM *d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            d->Salar->setFocus();
            d->Salar->selectAll();
            TypeText(d->Salar, typed);
            QTest::keyClick(d->Salar, Qt::Key_Tab);
            QCOMPARE(d->Salar->text(), QStringLiteral("1.250,50"));
        });
        QTest::mouseClick(w.EditCIMB, Qt::LeftButton);
        const QAbstractItemModel *list = w.SMDBGrid1->model();
        QCOMPARE(list->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Salariu"));
        QCOMPARE(list->index(0, 7).data().toString(), QStringLiteral("1.250,50"));

        // A stored salary reads in the same form when the contract is opened again.
        answerDialog<TAddCIM>(w.addCIMDialog(), [&](TAddCIM *d) {
            QCOMPARE(d->Salar->text(), QStringLiteral("1.250,50"));
            d->reject();
        });
        QTest::mouseClick(w.EditCIMB, Qt::LeftButton);
    });
    QCOMPARE(db.rows(QStringLiteral("SELECT SALAR FROM \"%1/CIM.dbf\"")), QStringList("1250.5"));
}

void TypedInputTest::longNamesLeaveTheLogItsNumbers()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("SOCIETATEA COMERCIALA DE CONSTRUCTII SRL"));
    db.addEmployee(1, 10, QStringLiteral("POPESCU-GEORGESCU ALEXANDRU CONSTANTIN I"));
    db.syncIds();
    TEvidenta w(db.dm);
    runShown(w, [&] {
        answerDialog<TAddCIM>(w.addCIMDialog(), [](TAddCIM *d) {
            d->NrC->setText(QStringLiteral("1234567890"));
            d->DataC->setDate(QDate(2024, 3, 5));
            d->FunctiaX->setCurrentIndex(0);
            d->Salar->setText(QStringLiteral("3000"));
        });
        QTest::mouseClick(w.AddCIMB, Qt::LeftButton);
    });
    const QString entry = db.lastLog();
    QCOMPARE(entry, QStringLiteral("Adaugare Unitatea: SOCIETATEA COMERCIALA DE CO..., Salariat: "
                                   "POPESCU-GEORGESCU ALEXANDRU ..., CIM: 1234567890/05.03.2024"));
}

void TypedInputTest::inputsTakeTheirColumnWidth_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("input"); // objectName in the unit or employee dialog
    const struct
    {
        const char *table, *column, *input;
    } inputs[] = {
        {"Unitati", "NUMEU", "NumeU"},     {"Unitati", "LOCU", "LocU"},
        {"Unitati", "ADRESAU", "AdresaU"}, {"Unitati", "TELU", "TelU"},
        {"Unitati", "RJ", "RJ"},           {"Unitati", "CF", "CF"},
        {"Unitati", "REPREZ", "Reprez"},   {"Salariati", "NUME", "Nume"},
        {"Salariati", "LOC", "Loc"},       {"Salariati", "ADRESA", "Adresa"},
        {"Salariati", "TEL", "Tel"},       {"Salariati", "CISERIA", "CISeria"},
        {"Salariati", "CINR", "CINr"},     {"Salariati", "CIELIB", "CIElib"},
        {"Salariati", "CNP", "CNP"},       {"Salariati", "PMSERIA", "PMSeria"},
        {"Salariati", "PMNR", "PMNr"},
    };
    for (const auto &i : inputs)
        QTest::newRow(i.input) << i.table << i.column << i.input;
}

void TypedInputTest::inputsTakeTheirColumnWidth()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, input);
    int width = 0;
    // Matches only definitions of the form NAME CHAR(n). For "NUME CHAR(40)" it would capture NUME
    // and 40; a column of another type, or a missing one, leaves the width at 0 and fails the
    // check after the loop.
    const QRegularExpression def(QStringLiteral("^(\\w+) CHAR\\((\\d+)\\)$"));
    for (const QString &c : core::tables::byName(table).columns) {
        const auto m = def.match(c);
        if (m.hasMatch() && m.captured(1) == column)
            width = m.captured(2).toInt();
    }
    QVERIFY(width > 0);
    TestDatabase db;
    TAddUnit unit(db.dm);
    TAddSalariat employee;
    QWidget *dialog = table == QLatin1String("Unitati") ? static_cast<QWidget *>(&unit) : &employee;
    auto *edit = dialog->findChild<QLineEdit *>(input);
    QVERIFY(edit);
    QCOMPARE(edit->maxLength(), width);
    // Typed past its width, the input keeps what fits, so nothing is cut when it is saved.
    TypeText(edit, QString(width + 5, QLatin1Char('7')));
    QCOMPARE(edit->text(), QString(width, QLatin1Char('7')));
}

void TypedInputTest::fullMemoKeepsItsText()
{
    // Typing into the middle of a (nearly) full memo never pushes its end out.
    MemoEdit memo(20);
    // Places the cursor between "abcde" and "fghij", so that the typed text would have to push the
    // rest along.
    const auto typeAtFive = [&memo](const QString &typed) {
        QTextCursor at = memo.textCursor();
        at.setPosition(5);
        memo.setTextCursor(at);
        TypeText(&memo, typed);
    };
    // Already 20 characters, the memo's limit, so neither X nor Y may go in.
    memo.setText(QStringLiteral("abcdefghij0123456789"));
    typeAtFive(QStringLiteral("XY"));
    QCOMPARE(memo.text(), QStringLiteral("abcdefghij0123456789"));
    // 16 characters leave room for four: XYZW goes in and V is dropped.
    memo.setText(QStringLiteral("abcdefghij012345"));
    typeAtFive(QStringLiteral("XYZWV"));
    QCOMPARE(memo.text(), QStringLiteral("abcdeXYZWfghij012345"));
}

// Covers the Alt letters of the window's buttons first, then moving through the employee list and
// out of it without the mouse.
void TypedInputTest::registerFromTheKeyboard()
{
    TestDatabase db;
    db.addUnit(1, QStringLiteral("ALFA SRL"));
    db.addEmployee(1, 10, QStringLiteral("ANDREI MARIA"));
    db.addEmployee(1, 11, QStringLiteral("POPESCU ION"));
    db.syncIds();
    TEvidenta w(db.dm);
    runShown(w, [&] {
        // Every button has its own Alt letter.
        QHash<QString, QString> byLetter;
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            if (b->window() != &w)
                continue; // the dialogs the window opens
            const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(b->objectName()));
            // Put in upper case so that "&a" and "&A" count as the same letter, as they do on the
            // keyboard.
            const QString letter = b->text().mid(amp + 1, 1).toUpper();
            QVERIFY2(!byLetter.contains(letter),
                     qPrintable(b->objectName() + " and " + byLetter.value(letter)));
            byLetter.insert(letter, b->objectName());
        }
        QCOMPARE(byLetter.value(QStringLiteral("Z")), QStringLiteral("ListActB"));

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.SMDBGrid3->setFocus();
        // Employees are listed by name, so Down goes from ANDREI MARIA to POPESCU ION. The Tab
        // keys that follow must leave the list and come back without changing this row.
        QTest::keyClick(w.SMDBGrid3, Qt::Key_Down);
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("POPESCU ION"));
        QTest::keyClick(w.SMDBGrid3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.AddCIMB);
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("POPESCU ION"));
        QTest::keyClick(w.AddCIMB, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.SMDBGrid3);
        QCOMPARE(w.Bx->asString(QStringLiteral("NUME")), QStringLiteral("POPESCU ION"));
    });
}

void TypedInputTest::enterAfterTheLastFieldSaves()
{
    TestDatabase db;
    TAddUnit dialog(db.dm);
    QWidget *focusAfterLast = nullptr;
    WhenShown(&dialog, [&] {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        fillUnit(&dialog, QStringLiteral("alfa srl"));
        dialog.PreavD->setFocus();
        QTest::keyClick(dialog.PreavD, Qt::Key_Return);
        focusAfterLast = QApplication::focusWidget();
        QTest::keyClick(focusAfterLast, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.reject();
    });
    QVERIFY(dialog.Execute(QStringLiteral("-1")));
    QCOMPARE(focusAfterLast, dialog.MemoBut);
}

// Provokes the same balloon twice, by saving with an empty name, and closes it once by typing and
// once by moving to another input.
void TypedInputTest::balloonClosesOnTypingOrMoving()
{
    TestDatabase db;
    TAddUnit dialog(db.dm);
    QStringList closedBy;
    WhenShown(&dialog, [&] {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (const QString &way : {QStringLiteral("typing"), QStringLiteral("moving")}) {
            dialog.NumeU->clear();
            dialog.MemoBut->click(); // "Lipseste denumirea unitatii!"
            QVERIFY(ProblemBalloon::current());
            QCOMPARE(QApplication::focusWidget(), dialog.NumeU);
            // The balloon must survive the events still pending from its own appearance, or the
            // user would never get to read it.
            QTest::qWait(20); // past the event that showed it
            QVERIFY(ProblemBalloon::current());
            if (way == QLatin1String("typing"))
                TypeText(dialog.NumeU, QStringLiteral("a"));
            else
                dialog.LocU->setFocus();
            // The check is repeated for a while, since the balloon may close only after further
            // events.
            QTRY_VERIFY(!ProblemBalloon::current());
            closedBy << way;
        }
        dialog.reject();
    });
    dialog.Execute(QStringLiteral("-1"));
    // Shows that both passes ran to their end, not merely that no check failed on the way.
    QCOMPARE(closedBy, QStringList({"typing", "moving"}));
}
