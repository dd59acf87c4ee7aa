#include "SuggestionWindowTest.h"

#include "WhenShown.h"

#include "core/SettingsError.h"
#include "suggestions/SuggestionEndpoint.h"
#include "ui/ProblemBalloon.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Key presses carrying each letter, Romanian ones too, as a keyboard layout sends them.
void typeText(QWidget *widget, const QString &text)
{
    // QTest's key functions work with Latin-1 characters, which lack letters such as U+0219, so
    // the events are built by hand. sendEvent delivers at once and does not take ownership, which
    // lets the event live on the stack.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

} // namespace

void SuggestionWindowTest::fieldRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal"); // empty: accepted and sent
    QTest::addColumn<QString>("shown");   // the field's text afterwards

    // shown left out: the field keeps the value as given.
    const auto row = [](const char *name, const char *field, const char *value, const char *refusal,
                        const char *shown = nullptr) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(value)
                            << QString::fromLatin1(refusal)
                            << QString::fromLatin1(shown ? shown : value);
    };
    row("name of two", "nume", "Io", "Nume incorect!");
    row("name of three", "nume", "Ion", "");
    row("name of two once cleaned", "nume", "  I \"  ", "Nume incorect!", "I");
    row("name cleaned to three", "nume", "  I    o ", "", "I o");
    row("mobile number", "telefon_fax", "0722222777", "");
    row("number beginning 02", "telefon_fax", "0212345678", "");
    const char *badPhone = "Telefon incorect! Scrieti 10 cifre, incepand cu 07, 03, 02 sau 01; "
                           "spatiile, punctele si cratimele raman cum le-ati scris.";
    row("number beginning 08", "telefon_fax", "0822222777", badPhone);
    row("nine digits", "telefon_fax", "072222277", badPhone);
    row("number cleaned of blanks", "telefon_fax", " 07222 ", badPhone, "07222");
    row("written with blanks", "telefon_fax", "0722 333 444", "");
    row("written with dots and dashes", "telefon_fax", "0722.333-444", "");
    row("eleven digits with blanks", "telefon_fax", "0722 333 4445", badPhone);
    row("two before the at sign", "mail", "io@exemplu.ro", "Email incorect!");
    row("three before the at sign", "mail", "ion@exemplu.ro", "");
    row("three-letter ending", "mail", "ion@exemplu.com", "");
    row("sub-domain", "mail", "ion@mail.exemplu.ro", "Email incorect!");
    row("one-character suggestion", "produs", " a ", "Sugestia dvs este prea scurta!");
    row("two-character suggestion", "produs", "ab", "");
}

void SuggestionWindowTest::fieldRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    QFETCH(QString, shown);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);

    const bool sent = send(with(field.toLatin1().constData(), value));
    QCOMPARE(sent, refusal.isEmpty());
    // The window must stay open after a refusal so that the field can be corrected.
    QCOMPARE(m_leftOpen, !refusal.isEmpty());
    QCOMPARE(server.requests().size(), refusal.isEmpty() ? 1 : 0);
    QCOMPARE(m_window->Attempted, refusal.isEmpty());
    // The row's field name doubles as the control's object name, so a renamed control fails at the
    // check below instead of being read through a null pointer.
    QWidget *control = m_window->findChild<QWidget *>(field);
    QVERIFY(control);
    // produs is a multi-line editor, so the cast to QLineEdit is valid just for the other fields.
    const QString text = field == QLatin1String("produs")
                             ? m_window->produs->toPlainText()
                             : static_cast<QLineEdit *>(control)->text();
    if (refusal.isEmpty()) {
        QCOMPARE(ProblemBalloon::last().message, QString());
        expectOnlyMessage(kDelivered, TErori::Kind::Information);
        // A delivered suggestion is cleared from its box, so comparing it with the typed value
        // would fail.
        if (field != QLatin1String("produs"))
            QCOMPARE(text, shown);
    } else {
        QCOMPARE(ProblemBalloon::last().message, refusal);
        QCOMPARE(ProblemBalloon::last().controlName, field);
        QVERIFY(m_messages.isEmpty()); // cancelled after the refusal: nothing to report
        QCOMPARE(text, shown);
    }
}

void SuggestionWindowTest::refusalBalloonGoesWhenTheSendStarts()
{
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    // Starts as true so that the test fails if the server's callback does not run.
    bool balloonWhileSending = true;
    // The callback runs when the request arrives, which is during the send, the moment at which
    // the balloon must already be gone.
    server.onRequest([&] { balloonWhileSending = ProblemBalloon::current() != nullptr; });
    bool refused = false;
    // Both clicks happen in one showing of the window: the first is refused for the two-letter
    // name and leaves the balloon up, the second sends and lets Execute return true.
    WhenShown(m_window.get(), [&] {
        m_window->nume->setText(QStringLiteral("Io"));
        m_window->telefon_fax->setText(Typed().telefon_fax);
        m_window->mail->setText(Typed().mail);
        m_window->produs->setPlainText(Typed().produs);
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
        refused = ProblemBalloon::current() != nullptr;
        m_window->nume->setText(QStringLiteral("Ion"));
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
    });
    QVERIFY(m_window->Execute());
    QVERIFY(refused);
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(!balloonWhileSending);
}

void SuggestionWindowTest::rememberedDetailsMatchKeysInAnyCase()
{
    const QString ini = DataModule::machineSettingsPath();
    QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The keys are spelled in other cases than the ones these tests use elsewhere, such as
    // SugestieNume and Telefon_fax, so an exact-case lookup would leave those fields empty.
    file.write("[77]\r\nsugestienume=Maria Ionescu\r\nTELEFON_FAX=0212345678\r\n"
               "mail=maria@exemplu.ro\r\nSUGESTIECOMUNA=ARAD / ARAD\r\n");
    // Closing flushes the lines to disk before the window reads them, and lets the same QFile be
    // reopened for the final check.
    file.close();
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);

    Typed shown;
    WhenShown(m_window.get(), [this, &shown] {
        // Taken before anything is changed, so these values come from the file and not from the
        // typing below.
        shown = {m_window->nume->text(), m_window->telefon_fax->text(), m_window->mail->text(),
                 m_window->comuna->text(), QString()};
        m_window->nume->setText(QStringLiteral("Maria Pop"));
        m_window->produs->setPlainText(QStringLiteral("O intrebare"));
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
    });
    QVERIFY(m_window->Execute());
    QCOMPARE(shown.nume, QStringLiteral("Maria Ionescu"));
    QCOMPARE(shown.telefon_fax, QStringLiteral("0212345678"));
    QCOMPARE(shown.mail, QStringLiteral("maria@exemplu.ro"));
    QCOMPARE(shown.comuna, QStringLiteral("ARAD / ARAD"));
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(server.requests()[0].target.startsWith(
        "/sugestii.php?nume=Maria+Pop&comuna=ARAD+%2F+ARAD&telefon_fax=0212345678"
        "&mail=maria%40exemplu.ro&"));

    // The new name replaced the old one under its own key: no second spelling of it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Lower-casing the whole file makes the counts cover any spelling: a new SugestieNume line
    // beside the old sugestienume one would give 2.
    const QByteArray stored = file.readAll().toLower();
    QCOMPARE(stored.count("sugestienume="), 1);
    QVERIFY(stored.contains("sugestienume=maria pop"));
    QCOMPARE(stored.count("telefon_fax="), 1);
}

void SuggestionWindowTest::localityOfTheProgram_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("locality");
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("shown");

    QTest::newRow("none remembered")
        << QString() << QStringLiteral("CLUJ-NAPOCA") << QStringLiteral("CLUJ")
        << QStringLiteral("CLUJ-NAPOCA / CLUJ");
    QTest::newRow("blanks remembered, blank locality")
        << QStringLiteral("   ") << QString() << QStringLiteral("BRASOV")
        << QStringLiteral(" / BRASOV");
    QTest::newRow("remembered") << QStringLiteral("TURDA / CLUJ") << QStringLiteral("ARAD")
                                << QStringLiteral("ARAD") << QStringLiteral("TURDA / CLUJ");
}

void SuggestionWindowTest::localityOfTheProgram()
{
    QFETCH(QString, remembered);
    QFETCH(QString, locality);
    QFETCH(QString, county);
    QFETCH(QString, shown);
    if (!remembered.isNull())
        m_data->WriteMachineSetting(QStringLiteral("SugestieComuna"), remembered);
    m_place = {locality, county};

    QString seen;
    WhenShown(m_window.get(), [this, &seen] {
        seen = m_window->comuna->text();
        m_window->reject();
    });
    QVERIFY(!m_window->Execute());
    QCOMPARE(seen, shown);
}

void SuggestionWindowTest::cancelSendsNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Renunt") << false;
    QTest::newRow("Esc") << true;
}

void SuggestionWindowTest::cancelSendsNothing()
{
    QFETCH(bool, escape);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    // Escape asks before dropping what was typed; the cancel button is the clerk's own choice.
    TErori::setResponder([this](const MessageCall &call) {
        m_messages.append(call);
        return TErori::Result::Da;
    });
    WhenShown(m_window.get(), [this, escape] {
        m_window->produs->setPlainText(QStringLiteral("Nu o mai trimit"));
        if (escape)
            QTest::keyClick(m_window->mail, Qt::Key_Escape);
        else
            QTest::mouseClick(m_window->CloseBut, Qt::LeftButton);
    });
    QVERIFY(!m_window->Execute());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->Attempted);
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(m_messages.size(), escape ? 1 : 0);
    if (escape)
        QCOMPARE(m_messages.first().text, QStringLiteral("\rRenuntati la datele scrise?"));
    QCOMPARE(m_window->produs->toPlainText(), QStringLiteral("Nu o mai trimit"));
}

void SuggestionWindowTest::notSetUpSendsNothing_data()
{
    QTest::addColumn<bool>("takenAwayWhileOpen");
    QTest::newRow("never set") << false;
    QTest::newRow("taken away while open") << true;
}

// No address, no built-in one: nothing leaves, by the button or its shortcut.
void SuggestionWindowTest::notSetUpSendsNothing()
{
    QFETCH(bool, takenAwayWhileOpen);
    LoopbackServer server;
    server.reply(200, "SUCCES");
    if (takenAwayWhileOpen)
        useServer(server);
    rememberDetails(Typed());
    m_window->produs->setPlainText(Typed().produs);
    bool shownBefore = true;
    bool saysSo = false;
    bool canPress = true;
    WhenShown(m_window.get(), [&] {
        shownBefore = m_window->Neconfigurat->isVisible();
        if (takenAwayWhileOpen)
            m_data->WriteMachineSetting(suggestions::kEndpointKey, QStringLiteral("  "));
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
        QTest::keyClick(m_window->nume, Qt::Key_T, Qt::AltModifier);
        saysSo = m_window->Neconfigurat->isVisible();
        canPress = m_window->MemoBut->isEnabled();
        m_window->reject();
    });
    QVERIFY(!m_window->Execute());
    QCOMPARE(shownBefore, !takenAwayWhileOpen);
    QVERIFY(saysSo);
    QVERIFY(m_window->Neconfigurat->text().contains(suggestions::kEndpointKey));
    QVERIFY(!canPress);
    QVERIFY(!m_window->Attempted);
    QVERIFY(server.requests().isEmpty());
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_window->produs->toPlainText(), Typed().produs);
}

void SuggestionWindowTest::keyboardAndLimits()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Trimitere sugestie"));
    QCOMPARE(m_window->MemoBut->text(), QStringLiteral("&Trimite sugestia"));
    QCOMPARE(m_window->CloseBut->text(), QStringLiteral("&Renunt"));
    QCOMPARE(m_window->nume->maxLength(), 60);
    QCOMPARE(m_window->telefon_fax->maxLength(), 20);
    QCOMPARE(m_window->mail->maxLength(), 60);
    QCOMPARE(m_window->comuna->maxLength(), 60);
    QCOMPARE(m_window->produs->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QStringList labels;
    for (const QLabel *label : m_window->findChildren<QLabel *>())
        labels << label->text();
    for (const char *label : {"Numele dvs.", "Telefon", "exemplu. 0722222777", "Email",
                              "Localitate / Judet", "Sugestia dvs."})
        QVERIFY2(labels.contains(QLatin1String(label)), label);

    QStringList focusOrder;
    QString typedCase;
    WhenShown(m_window.get(), [this, &focusOrder, &typedCase] {
        m_window->activateWindow();
        for (QLineEdit *edit :
             {m_window->nume, m_window->telefon_fax, m_window->mail, m_window->comuna})
            edit->clear();
        m_window->nume->setFocus();
        QTest::keyClicks(m_window->nume, QStringLiteral("Ion"));
        for (int i = 0; i < 4; ++i) {
            QWidget *from = m_window->focusWidget();
            QTest::keyClick(from, Qt::Key_Return);
            focusOrder << m_window->focusWidget()->objectName();
        }
        QTest::keyClicks(m_window->telefon_fax, QStringLiteral("fax 07abc"));
        QTest::keyClicks(m_window->mail, QStringLiteral("Ion@Exemplu.ro"));
        typeText(m_window->comuna, QStringLiteral("t\u00e2rgu ji\u0219"));
        typedCase = QStringList{m_window->nume->text(), m_window->telefon_fax->text(),
                                m_window->mail->text(), m_window->comuna->text()}
                        .join(QLatin1Char('|'));
        m_window->reject();
    });
    QVERIFY(!m_window->Execute());
    QCOMPARE(focusOrder, (QStringList{QStringLiteral("telefon_fax"), QStringLiteral("mail"),
                                      QStringLiteral("comuna"), QStringLiteral("produs")}));
    // Enter sent nothing on the way.
    QVERIFY(!m_window->Attempted);
    QCOMPARE(typedCase, QStringLiteral("Ion|FAX 07ABC|Ion@Exemplu.ro|T\u00c2RGU JI\u0218"));
}

void SuggestionWindowTest::unwritableSettingsStillReportDelivery()
{
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    // Once the suggestion is on its way, the settings file turns into a folder of that name.
    const QString ini = DataModule::machineSettingsPath();
    // By the time the request arrives the settings have been read, so the folder spoils just the
    // later step of remembering the details.
    server.onRequest([ini] {
        QFile::remove(ini);
        QDir().mkpath(ini);
    });

    // The exception still reaches the caller, but the checks below require that the delivery was
    // reported and the box emptied all the same. Otherwise the user might send the same suggestion
    // again.
    QVERIFY_THROWS_EXCEPTION(core::SettingsError, send(Typed()));
    expectOnlyMessage(kDelivered, TErori::Kind::Information);
    QCOMPARE(m_window->produs->toPlainText(), QString());
}

void SuggestionWindowTest::unreadableSettingsStopTheSendAtTheButton()
{
    LoopbackServer server;
    server.reply(200, "SUCCES");
    useServer(server);
    const QString ini = DataModule::machineSettingsPath();
    // This step is registered first but runs inside Execute, after the details below are stored
    // and the window has opened. The settings thus turn unreadable just before the click.
    WhenShown(m_window.get(), [&] {
        QFile::remove(ini);
        QDir().mkpath(ini);
        QTest::mouseClick(m_window->MemoBut, Qt::LeftButton);
        m_leftOpen = m_window->isVisible();
        m_window->reject();
    });
    // Valid details and a long enough suggestion rule out a field refusal, so the unreadable
    // settings are what stops the send.
    m_data->WriteMachineSetting(QStringLiteral("SugestieNume"), Typed().nume);
    m_data->WriteMachineSetting(QStringLiteral("Telefon_fax"), Typed().telefon_fax);
    m_data->WriteMachineSetting(QStringLiteral("Mail"), Typed().mail);
    m_window->produs->setPlainText(Typed().produs);

    QVERIFY(!m_window->Execute());
    QVERIFY(m_leftOpen);
    QVERIFY(!m_window->Attempted);
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].kind, TErori::Kind::Error);
    // The message has to name the settings path, so that the user knows which file to look at.
    QVERIFY2(m_messages[0].text.contains(ini), qPrintable(m_messages[0].text));
}
