// The administration window's password: changing it, Enter, and what Execute empties.
#include "AdminWindowTest.h"

#include "admin/PasswordHash.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Drives the window's password edits as a user would and checks both the message shown and the
// value left in the settings. Rows from the data function feed memoPass, which stores a known
// password, scripts an answer only where a question is expected, and then clicks the button.
// Messages reach m_seen through the responder that init installs, so they can be read once the
// click returns. The other two tests cover the Enter key and the modal run of the window, where
// the checks must be queued before the call that blocks.
void AdminWindowTest::memoPass_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<TErori::Result>("answer"); // to the question, NoQuestion when none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TErori::Kind>("kind");
    QTest::addColumn<QString>("accepted"); // the password that opens afterwards
    QTest::addColumn<bool>("cleared");     // both edits emptied

    // The password memoPass stores before each row. A row that must leave the setting alone names
    // it as the one still accepted.
    const QString before = QStringLiteral("vechi");
    QTest::newRow("differ") << "abc"
                            << "abd" << NoQuestion << "Eroare la completare"
                            << "Nu ati scris parola noua la fel in cele doua casute !"
                            << TErori::Kind::Error << before << false;
    // Blanks count: "abc " and "abc" are two different entries, so trimming before the comparison
    // would break this row.
    QTest::newRow("differ in a trailing blank")
        << "abc "
        << "abc" << NoQuestion << "Eroare la completare"
        << "Nu ati scris parola noua la fel in cele doua casute !" << TErori::Kind::Error << before
        << false;
    QTest::newRow("changed") << "Parola 1"
                             << "Parola 1" << NoQuestion << "Confirmare"
                             << "Parola a fost schimbata cu succes!" << TErori::Kind::Information
                             << "Parola 1" << true;
    QTest::newRow("trailing blank kept")
        << "abc "
        << "abc " << NoQuestion << "Confirmare"
        << "Parola a fost schimbata cu succes!" << TErori::Kind::Information << "abc " << true;
    QTest::newRow("switched off") << ""
                                  << "" << TErori::Result::Da << "Eroare la completare"
                                  << "ATENTIE !\r\nDoriti sa dezactivati parola de administrator?"
                                  << TErori::Kind::Warning << "" << true;
    // Both edits are empty from the start here, so "cleared" is true although the stored password
    // stays.
    QTest::newRow("kept on Nu") << ""
                                << "" << TErori::Result::Nu << "Eroare la completare"
                                << "ATENTIE !\r\nDoriti sa dezactivati parola de administrator?"
                                << TErori::Kind::Warning << before << true;
}

void AdminWindowTest::memoPass()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(TErori::Result, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(TErori::Kind, kind);
    QFETCH(QString, accepted);
    QFETCH(bool, cleared);

    // With a password already in force, a row that must change nothing can be told from one that
    // stores something.
    m_data->WriteSetting(QStringLiteral("INIT"), QStringLiteral("WIN"),
                         password::hash(QStringLiteral("vechi")));
    // An answer is queued only when a question is due, because cleanup fails on one left in the
    // queue.
    if (answer != NoQuestion)
        answerNext(answer);
    m_form->Edit1->setText(first);
    m_form->Edit2->setText(second);
    // displayText gives what is drawn, not what was typed: "abc " must show as four asterisks, the
    // blank included.
    QCOMPARE(m_form->Edit1->displayText(), QString(first.size(), QLatin1Char('*')));
    QCOMPARE(m_form->Edit2->displayText(), QString(second.size(), QLatin1Char('*')));
    m_form->MemoPassB->click();

    // One message per click: after the question about switching off, no confirmation follows.
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].title, title);
    QCOMPARE(m_seen[0].text, text);
    QCOMPARE(m_seen[0].kind, kind);
    QCOMPARE(m_seen[0].buttons, answer != NoQuestion ? TErori::Button::Da | TErori::Button::Nu
                                                     : TErori::Buttons(TErori::Button::OK));

    const QString stored = storedPassword();
    // The empty case needs its own check, since password::matches refuses an empty stored value
    // whatever is typed.
    if (accepted.isEmpty()) {
        QVERIFY(stored.isEmpty());
    } else {
        QVERIFY2(password::isHashed(stored), qPrintable(stored));
        QVERIFY(password::matches(stored, accepted));
    }
    QCOMPARE(m_form->Edit1->text().isEmpty() && m_form->Edit2->text().isEmpty(), cleared);
}

void AdminWindowTest::enterInEdit2ChangesThePassword()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Edit1->setText(QStringLiteral("xyz"));
    m_form->Edit2->setText(QStringLiteral("xyz"));

    // Enter in the first one only moves on.
    m_form->Edit1->setFocus();
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    QVERIFY(m_seen.isEmpty());
    QCOMPARE(m_form->focusWidget(), m_form->Edit2);

    QTest::keyClick(m_form->Edit2, Qt::Key_Return);
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].text, QStringLiteral("Parola a fost schimbata cu succes!"));
    QVERIFY(password::matches(storedPassword(), QStringLiteral("xyz")));
    QVERIFY(m_form->isVisible()); // Enter pressed no button that closes the window
}

void AdminWindowTest::executeEmptiesThePasswordsAndEscapeCloses()
{
    m_form->Edit1->setText(QStringLiteral("left"));
    m_form->Edit2->setText(QStringLiteral("over"));
    // Stays false if the queued checks never run, so the test cannot pass by skipping them.
    bool checked = false;
    // Execute blocks until the window closes, so the checks are queued first and run inside its
    // event loop. They collect into a flag because a failed QCOMPARE would return from the lambda
    // before Escape is pressed, and Execute would go on waiting.
    QTimer::singleShot(0, m_form.get(), [&] {
        checked = m_form->isVisible() && m_form->Edit1->text().isEmpty() &&
                  m_form->Edit2->text().isEmpty() && m_form->focusWidget() == m_form->Localit;
        QTest::keyClick(m_form->Localit, Qt::Key_Return);
        checked = checked && m_form->focusWidget() == m_form->JudetC;
        QTest::keyClick(m_form->JudetC, Qt::Key_Escape);
    });
    QCOMPARE(m_form->Execute(), int(QDialog::Rejected));
    QVERIFY(checked);
    QVERIFY(m_seen.isEmpty());
}
