#include "InputsTest.h"

#include "register/TCNPEdit.h"
#include "ui/TNumericF.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

void InputsTest::cnpTyping()
{
    TCNPEdit edit;
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("18001"));
    // Keypad digits count as the main keyboard's.
    QTest::keyClick(&edit, Qt::Key_0, Qt::KeypadModifier);
    QTest::keyClick(&edit, Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClicks(&edit, QStringLiteral("080016"));
    QCOMPARE(edit.text(), QStringLiteral("1800101080016"));
    QTest::keyClick(&edit, Qt::Key_9); // a 14th digit
    QCOMPARE(edit.text(), QStringLiteral("1800101080016"));

    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("1800101080016"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("1800101080016"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("180010108001"));
    QCOMPARE(edit.cursorPosition(), 12);

    // Shift+Left selects; a digit replaces the selection.
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    // Two steps select the last 01 of 180010108001; the 7 replaces both digits, which gives 11
    // characters with the caret after them.
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_7);
    QCOMPARE(edit.text(), QStringLiteral("18001010807"));
    QCOMPARE(edit.cursorPosition(), 11);

    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QStringLiteral("8001010807"));
    QCOMPARE(edit.cursorPosition(), 0);

    // A single 0 gives way to the digit typed after it, so 0 and 4 give 4, not 04.
    edit.setText(QStringLiteral("0"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_4);
    QCOMPARE(edit.text(), QStringLiteral("4"));
}

void InputsTest::cnpRefusesPasteAndLetters()
{
    TCNPEdit edit;
    edit.show();
    edit.setText(QStringLiteral("123"));
    edit.setCursorPosition(3);
    // The clipboard holds digits, so a paste that got through would show; letters might be dropped
    // by the digit filter anyway.
    QApplication::clipboard()->setText(QStringLiteral("456"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClicks(&edit, QStringLiteral("a-. "));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier); // cut would change the text
    QCOMPARE(edit.text(), QStringLiteral("123"));
}

void InputsTest::cnpProperties()
{
    TCNPEdit edit;
    QVERIFY(!edit.Corect()); // empty, AcceptGol false
    edit.AcceptGol = true;
    QVERIFY(edit.Corect());
    // The leading 6 stands for a woman born in the 2000s and 000229 for 29.02.2000, a leap day.
    // The last digit is the check digit: the weighted sum of the first twelve is 159, and 159 mod
    // 11 is 5.
    edit.setText(QStringLiteral("6000229123455"));
    QVERIFY(edit.Corect());
    QCOMPARE(edit.Sex(), QStringLiteral("feminin"));
    QCOMPARE(edit.NascutLa(), QDate(2000, 2, 29));
}

void InputsTest::numericTyping_data()
{
    QTest::addColumn<int>("maskInt");
    QTest::addColumn<int>("maskZec");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("value");
    QTest::newRow("whole number") << 6 << 0 << 6 << "12a3"
                                  << "123" << 123.0;
    QTest::newRow("no point without fraction digits") << 6 << 0 << 6 << "1.5"
                                                      << "15" << 15.0;
    QTest::newRow("no double zero") << 6 << 0 << 6 << "007"
                                    << "07" << 7.0;
    QTest::newRow("salary") << 8 << 2 << 11 << "1500.505"
                            << "1500.50" << 1500.5;
    QTest::newRow("Romanian form") << 8 << 2 << 13 << "12.345.678,905"
                                   << "12.345.678,90" << 12345678.9;
    QTest::newRow("one point only") << 8 << 2 << 11 << "1..5"
                                    << "1.5" << 1.5;
    QTest::newRow("integer digits limited") << 8 << 2 << 11 << "1234567890"
                                            << "12345678" << 12345678.0;
    QTest::newRow("holiday days, three characters") << 6 << 0 << 3 << "12345"
                                                    << "123" << 123.0;
    QTest::newRow("minus refused, comma kept") << 8 << 2 << 11 << "-2500,75"
                                               << "2500,75" << 2500.75;
    QTest::newRow("second comma refused") << 8 << 2 << 11 << "1,5,2"
                                          << "1,52" << 1.52;
    QTest::newRow("comma after a short group refused") << 8 << 2 << 11 << "1.5,2"
                                                       << "1.52" << 1.52;
    QTest::newRow("no comma without fraction digits") << 6 << 0 << 6 << "1,5"
                                                      << "15" << 15.0;
}

void InputsTest::numericTyping()
{
    QFETCH(int, maskInt);
    QFETCH(int, maskZec);
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(double, value);
    TNumericF edit;
    edit.MaskInt = maskInt;
    edit.MaskZec = maskZec;
    edit.setMaxLength(maxLength);
    edit.show();
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), result);
    QCOMPARE(edit.value(), value);

    // Delete does nothing; Backspace removes the character before the caret.
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), result);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), result.chopped(1));
}

void InputsTest::numericSelectsAllOnFocus()
{
    QWidget window;
    auto *first = new TNumericF(&window);
    auto *second = new TNumericF(&window);
    second->move(0, 40);
    second->setText(QStringLiteral("1500"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The other field takes the focus first, so that second gets a real focus change and not a
    // focus it may already hold. The selection may come a little later through the event loop,
    // hence the waiting compare.
    first->setFocus();
    second->setFocus();
    QTRY_COMPARE(second->selectedText(), QStringLiteral("1500"));
    QCOMPARE(second->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(second->value(), 1500.0);
    second->setText(QStringLiteral("abc"));
    QCOMPARE(second->value(), 0.0);
}
