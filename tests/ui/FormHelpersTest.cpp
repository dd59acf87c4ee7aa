#include "UiTestMain.h"

#include "engine/dbf/EngineError.h"
#include "ui/FileOpener.h"
#include "ui/FormHelpers.h"
#include "ui/Guarded.h"
#include "ui/ProblemBalloon.h"
#include "ui/RomanianQtTexts.h"
#include "ui/TErori.h"
#include "ui/VemoraDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A record dialog as the program's dialogs are built: two inputs and a default button.
class SampleDialog final : public VemoraDialog
{
public:
    // The object names matter: the balloon test compares the reported control name with them, and
    // the focus test records them. Only NumeU is given to enterMovesFocus; PrenumeU is left out on
    // purpose, so that one dialog shows both meanings of Enter.
    SampleDialog()
    {
        auto *layout = new QVBoxLayout(this);
        NumeU = new QLineEdit(this);
        NumeU->setObjectName("NumeU");
        PrenumeU = new QLineEdit(this);
        PrenumeU->setObjectName("PrenumeU");
        MemoBut = new QPushButton("&Memoreaza", this);
        MemoBut->setObjectName("MemoBut");
        MemoBut->setDefault(true);
        layout->addWidget(NumeU);
        layout->addWidget(PrenumeU);
        layout->addWidget(MemoBut);
        // Both a click and Enter on the default button end exec() with Accepted through this
        // connection.
        connect(MemoBut, &QPushButton::clicked, this, &QDialog::accept);
        enterMovesFocus(NumeU);
    }
    QLineEdit *NumeU;
    QLineEdit *PrenumeU;
    QPushButton *MemoBut;
};

} // namespace

// Qt Test runs every private slot here except cleanup and the _data ones, so a new test needs only
// a declaration and a body. A _data slot fills the table for the slot of the same name. Q_OBJECT
// in a .cpp file also needs the .moc include at the end.
class FormHelpersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void selectComboText_data();
    void selectComboText();
    void balloonPointsAtTheControlAndCloses();
    void newBalloonReplacesTheOldAndGoesWithItsWindow();
    void enterMovesFocusEscapeGivesUp();
    void errorInAHandlerIsReportedAndTheProgramGoesOn();
    void openerRecorderStartsNothing();
    void qtOwnTextsInRomanian();
};

// Qt Test calls this after each test function and after each data row, also when a check failed.
// The responder and the recorder are lambdas that hold references to a test's local variables, so
// they must be gone before the next test runs.
void FormHelpersTest::cleanup()
{
    TErori::clearResponder();
    FileOpener::clearRecorder();
    ProblemBalloon::clearLast();
}

// The last column is the index expected afterwards, with -1 for no selection. Matching ignores
// case but takes the whole text: "arges" finds "ARGES" at 2, while "AR" finds neither "ARAD" nor
// "ARGES".
void FormHelpersTest::selectComboText_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    const QStringList counties{"ALBA", "ARAD", "ARGES", "BIHOR"};
    QTest::newRow("small letters find capitals") << counties << "arges" << 2;
    QTest::newRow("mixed case") << counties << "Bihor" << 3;
    QTest::newRow("absent leaves no selection") << counties << "Cluj" << -1;
    QTest::newRow("empty text") << counties << "" << -1;
    QTest::newRow("prefix is not equal") << counties << "AR" << -1;
    // All three items equal "aB" when case is ignored. The combo starts at index 2, so the
    // expected 0 shows that the first match is taken and that a matching current item is not
    // simply kept.
    QTest::newRow("first of equal items") << QStringList{"Ab", "AB", "ab"} << "aB" << 0;
    QTest::newRow("empty list") << QStringList{} << "ALBA" << -1;
}

void FormHelpersTest::selectComboText()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(int, index);
    QComboBox combo;
    combo.addItems(items);
    // With four counties the combo starts at 3, so "Cluj" has to bring it from 3 to -1. An empty
    // list has no item to preselect.
    if (!items.isEmpty())
        combo.setCurrentIndex(items.size() - 1); // a previous choice must not survive
    SelectComboText(&combo, text);
    QCOMPARE(combo.currentIndex(), index);
}

void FormHelpersTest::balloonPointsAtTheControlAndCloses()
{
    SampleDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ShowProblem("Completati numele!", dialog.PrenumeU);

    // ShowProblem returned at once, with the balloon on screen.
    QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Completati numele!"));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("PrenumeU"));
    // A QPointer turns null when its object is destroyed. The wait at the end can therefore tell a
    // deleted balloon from one that is merely hidden, without touching freed memory.
    QPointer<ProblemBalloon> balloon = ProblemBalloon::current();
    QVERIFY(balloon);
    QVERIFY(balloon->isVisible());
    QCOMPARE(balloon->message(), QStringLiteral("Completati numele!"));
    // The pointer sits at the control: the balloon touches its lower or upper edge.
    const QRect control(dialog.PrenumeU->mapToGlobal(QPoint(0, 0)), dialog.PrenumeU->size());
    // QRect::bottom() is top + height - 1, hence the + 1 in both comparisons. A control with top
    // 100 and height 20 has bottom 119, so a balloon right below it starts at 120.
    const QRect shown = balloon->frameGeometry();
    QVERIFY2(shown.top() == control.bottom() + 1 || shown.bottom() + 1 == control.top(),
             qPrintable(QString("balloon %1,%2 control %3..%4")
                            .arg(shown.top())
                            .arg(shown.bottom())
                            .arg(control.top())
                            .arg(control.bottom())));
    // Horizontally the balloon must reach the control's left edge and may start at most 20 pixels
    // to the right of it.
    QVERIFY(shown.left() <= control.left() + 20 && shown.right() >= control.left());
    QVERIFY(dialog.isVisible());

    // The limit follows the balloon's own display time, with two seconds to spare for a slow
    // machine. If DisplayMs changes, this test follows.
    QTRY_VERIFY_WITH_TIMEOUT(balloon.isNull(), ProblemBalloon::DisplayMs + 2000);
    QCOMPARE(ProblemBalloon::current(), nullptr);
}

void FormHelpersTest::newBalloonReplacesTheOldAndGoesWithItsWindow()
{
    SampleDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ShowProblem("Primul", dialog.NumeU);
    QPointer<ProblemBalloon> first = ProblemBalloon::current();
    ShowProblem("Al doilea", dialog.PrenumeU);
    // The wait runs the event loop, so the old balloon may be deleted a little later than the new
    // one appears. Only then is current() checked to be the second balloon.
    QTRY_VERIFY(first.isNull());
    QVERIFY(ProblemBalloon::current());
    QCOMPARE(ProblemBalloon::current()->message(), QStringLiteral("Al doilea"));
    QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("PrenumeU"));

    // Closing the dialog takes its balloon along.
    QPointer<ProblemBalloon> second = ProblemBalloon::current();
    dialog.hide();
    QTRY_VERIFY(second.isNull());
}

void FormHelpersTest::enterMovesFocusEscapeGivesUp()
{
    SampleDialog dialog;
    int result = -1;
    QStringList focusPath;
    // exec() does not return until the dialog closes, so the keys are queued first and arrive once
    // its event loop runs.
    QTimer::singleShot(0, [&] {
        dialog.NumeU->setFocus();
        QTest::keyClick(dialog.NumeU, Qt::Key_Return);
        // The lambda only records what it sees. A failing QCOMPARE returns from the function it
        // stands in, which here would be the lambda and not the test, and the dialog would stay
        // open.
        focusPath << (dialog.focusWidget() ? dialog.focusWidget()->objectName() : "none");
        focusPath << (dialog.isVisible() ? "open" : "closed");
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    });
    // If the keys do not close the dialog, this ends exec() with 99, which is neither Rejected (0)
    // nor Accepted (1), so the comparison fails instead of the test hanging. With the dialog as
    // context, the timer dies with it.
    QTimer::singleShot(3000, &dialog, [&] { dialog.done(99); });
    result = dialog.exec();
    QCOMPARE(focusPath, (QStringList{"PrenumeU", "open"}));
    QCOMPARE(result, int(QDialog::Rejected));

    // A control not chosen keeps the default: Enter presses the default button.
    QTimer::singleShot(0, [&] {
        dialog.PrenumeU->setFocus();
        QTest::keyClick(dialog.PrenumeU, Qt::Key_Return);
    });
    QTimer::singleShot(3000, &dialog, [&] { dialog.done(99); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

void FormHelpersTest::errorInAHandlerIsReportedAndTheProgramGoesOn()
{
    QList<MessageCall> calls;
    // The responder takes the place of the message box: it keeps the call for the checks and
    // answers OK at once, so no modal dialog waits for a user.
    TErori::setResponder([&](const MessageCall &call) {
        calls.append(call);
        return TErori::Result::OK;
    });
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *failing = new QPushButton("Sterge", &window);
    auto *working = new QPushButton("Adauga", &window);
    layout->addWidget(failing);
    layout->addWidget(working);
    int afterThrow = 0;
    int worked = 0;
    // A button's handler is guarded at its connection: nothing unwinds through the signal.
    connect(failing, &QPushButton::clicked, &window, guarded([&] {
                throw engine::EngineError(QStringLiteral("Table does not exist: /date/Acte.dbf"));
                // This statement cannot be reached. The counter staying 0 shows that the handler
                // was left at the throw and not resumed after the report.
                ++afterThrow;
            }));
    connect(working, &QPushButton::clicked, &window, [&] { ++worked; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].title, QStringLiteral("Eroare"));
    QVERIFY2(calls[0].text.startsWith(QStringLiteral("Baza de date nu a putut fi citita")),
             qPrintable(calls[0].text));
    // An engine error is shown as a general sentence for the user, an empty line, then the
    // engine's own text. The two ends are checked apart, leaving the wording between them free.
    QVERIFY2(calls[0].text.endsWith(QStringLiteral("\r\n\r\nTable does not exist: /date/Acte.dbf")),
             qPrintable(calls[0].text));
    QCOMPARE(calls[0].kind, TErori::Kind::Error);
    QCOMPARE(calls[0].buttons, TErori::Buttons(TErori::Button::OK));
    QCOMPARE(afterThrow, 0);

    // The event loop goes on: a click elsewhere works, the same button fails again.
    QTest::mouseClick(working, Qt::LeftButton);
    QCOMPARE(worked, 1);
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(calls.size(), 2);

    // An error escaping an event handler is caught by the application object, and a
    // non-engine error is reported the same way.
    QTimer::singleShot(0, &window, [] { throw std::runtime_error("Nu pot citi fisierul."); });
    // The timer fires only while events are processed, which this waiting comparison does. The
    // text is then compared whole, because an error that is not the engine's comes without the
    // introductory sentence.
    QTRY_COMPARE(calls.size(), 3);
    QCOMPARE(calls[2].text, QStringLiteral("Nu pot citi fisierul."));
    QVERIFY(window.isVisible());
}

// With a recorder set, open() hands it the path and reports success. The test creates no such
// file, so success here does not depend on one existing.
void FormHelpersTest::openerRecorderStartsNothing()
{
    QStringList opened;
    FileOpener::setRecorder([&](const QString &path) { opened << path; });
    QVERIFY(FileOpener::open("/tmp/x/CIM0.rtf"));
    QCOMPARE(opened, QStringList{"/tmp/x/CIM0.rtf"});
}

VEMORA_UI_TEST(FormHelpersTest)
void FormHelpersTest::qtOwnTextsInRomanian()
{
    auto *texts = new RomanianQtTexts;
    QCoreApplication::installTranslator(texts);
    // Every entry of the inputs' own menus is translated: an English one is a text the table
    // lacks.
    QLineEdit line;
    QPlainTextEdit memo;
    QDateEdit date;
    const std::unique_ptr<QMenu> menus[] = {
        std::unique_ptr<QMenu>(line.createStandardContextMenu()),
        std::unique_ptr<QMenu>(memo.createStandardContextMenu())};
    const QStringList english = {"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                 "&Paste", "Delete", "Select All"};
    for (const auto &menu : menus) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
            QVERIFY2(!english.contains(text), qPrintable(text));
            QVERIFY2(!text.isEmpty(), "an entry lost its text");
        }
    }
    QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"),
             QStringLiteral("Selecteaza tot"));
    QCoreApplication::removeTranslator(texts);
    delete texts;
}

#include "FormHelpersTest.moc"
