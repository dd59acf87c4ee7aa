// The administration window's folders: the network folder and the automatic backup folder.
#include "AdminWindowTest.h"

#include "core/TableSchemas.h"
#include "ui/ProblemBalloon.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

QString withoutTrailingSlashes(QString folder)
{
    // Gives the form in which the tests expect a folder to be stored and shown: "server/" becomes
    // "server".
    while (folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

} // namespace

// ---- network folder

void AdminWindowTest::modiCaleB_data()
{
    QTest::addColumn<QString>("setup");  // how the chosen folder is prepared
    QTest::addColumn<QString>("chosen"); // relative to the temporary root; "" cancels
    QTest::addColumn<QString>("title");  // of the one message; "" for none
    QTest::addColumn<QString>("text");   // "%1" stands for the folder without trailing "/"
    QTest::addColumn<bool>("connected");

    QTest::newRow("cancelled") << "none"
                               << ""
                               << ""
                               << "" << false;
    QTest::newRow("the data folder") << "none"
                                     << "data"
                                     << "Selectare Cale salvari"
                                     << "Nu puteti salva aici!" << false;
    QTest::newRow("the data folder in capitals") << "none"
                                                 << "DATA/"
                                                 << "Selectare Cale salvari"
                                                 << "Nu puteti salva aici!" << false;
    QTest::newRow("lacks Log.dbf")
        << "no log"
        << "server"
        << "Conectare server"
        << "Baza de date %1\rNU este corecta!\rVerificati ce-ati ales!" << false;
    QTest::newRow("empty folder") << "empty"
                                  << "server"
                                  << "Conectare server"
                                  << "Baza de date %1\rNU este corecta!\rVerificati ce-ati ales!"
                                  << false;
    QTest::newRow("holds a double quote")
        << "complete"
        << "ser\"ver"
        << "Conectare server"
        << "Calea %1\rcontine ghilimele (\")!\rAlegeti alta cale, fara ghilimele!" << false;
    QTest::newRow("complete") << "complete"
                              << "server/"
                              << "Conectat la server"
                              << "Conectarea la server a reusit!\rPorniti programul din nou !"
                              << true;
    // An earlier installation's folder: the companions come with the next start.
    QTest::newRow("the five tables alone")
        << "five alone"
        << "server"
        << "Conectat la server"
        << "Conectarea la server a reusit!\rPorniti programul din nou !" << true;
    QTest::newRow("complete, names in small letters")
        << "lower case"
        << "server"
        << "Conectat la server"
        << "Conectarea la server a reusit!\rPorniti programul din nou !" << true;
}

void AdminWindowTest::modiCaleB()
{
    QFETCH(QString, setup);
    QFETCH(QString, chosen);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, connected);

    const QString folder = withoutTrailingSlashes(chosen);
    const QString full = path(folder);
    if (setup == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(full));
    } else if (setup != QLatin1String("none")) {
        makeDatabase(full);
        const QStringList files = QDir(full).entryList({"*.dbf"}, QDir::Files);
        QCOMPARE(files.size(), int(core::tables::everyTable().size()));
        for (const QString &file : files) {
            if (setup == QLatin1String("five alone") && file.contains(u'X'))
                QVERIFY(QFile::remove(full + '/' + file));
            if (setup == QLatin1String("no log") &&
                file.compare("log.dbf", Qt::CaseInsensitive) == 0)
                QVERIFY(QFile::remove(full + '/' + file));
            if (setup == QLatin1String("lower case"))
                QVERIFY(QFile::rename(full + '/' + file, full + '/' + file.toLower()));
        }
    }
    m_form->LoadSettings();
    m_form->show();
    m_chosen = chosen.isEmpty() ? QString() : path(chosen);

    m_form->ModiCaleB->click();

    QCOMPARE(m_chooserCaptions, QStringList{QStringLiteral("Indicati baza de date din retea")});
    expectOneMessageOrNone(title, text.arg(full),
                           connected ? TErori::Kind::Information : TErori::Kind::Error);
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("SERVER")), connected ? full : QString());
    QCOMPARE(m_form->CaleServer->text(), connected ? full : QStringLiteral("-"));
    QCOMPARE(m_ended, connected ? 1 : 0);
    QCOMPARE(m_form->isVisible(), !connected);
}

void AdminWindowTest::delCaleB_data()
{
    QTest::addColumn<QString>("server");        // stored before the load
    QTest::addColumn<TErori::Result>("answer"); // NoQuestion: none expected
    QTest::addColumn<bool>("dropped");

    QTest::newRow("none") << "" << NoQuestion << false;
    QTest::newRow("six characters") << "/srv/d" << NoQuestion << false;
    QTest::newRow("declined") << "/srv/vemora" << TErori::Result::Nu << false;
    QTest::newRow("dropped") << "/srv/vemora" << TErori::Result::Da << true;
}

// Covers three outcomes: a balloon when there is nothing to drop, one message when the question is
// declined, and two when it is accepted.
void AdminWindowTest::delCaleB()
{
    QFETCH(QString, server);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, dropped);

    // The setting is written before LoadSettings so that the window starts out with this server.
    m_data->WriteMachineSetting(QStringLiteral("SERVER"), server);
    m_form->LoadSettings();
    m_form->show();
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    if (answer != NoQuestion)
        answerNext(answer);
    m_form->DelCaleB->click();

    // This refusal points at the label with a balloon and must not bring up a message box.
    if (answer == NoQuestion) {
        QVERIFY(m_seen.isEmpty());
        QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Nu aveti ce sterge."));
        QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("CaleServer"));
    } else {
        QVERIFY(ProblemBalloon::last().message.isEmpty());
        // Accepting adds a closing notice to the question, so two messages are recorded; declining
        // stops after the first.
        QCOMPARE(m_seen.size(), dropped ? 2 : 1);
        QCOMPARE(m_seen[0].title, QStringLiteral("Stergere cale server"));
        QCOMPARE(m_seen[0].text, QStringLiteral("Doriti sa va deconectati de la server?"));
        QCOMPARE(m_seen[0].kind, TErori::Kind::Confirmation);
    }
    if (dropped) {
        QCOMPARE(m_seen[1].title, QStringLiteral("Deconectat de la server"));
        QCOMPARE(m_seen[1].text,
                 QStringLiteral("Sunteti deconectat de la server!\rPorniti programul din nou !"));
        // The two blanks before the dash are part of the expected text, unlike the plain "-"
        // expected in modiCaleB when no server is connected.
        QCOMPARE(m_form->CaleServer->text(), QStringLiteral("  -"));
    }
    // The short path must survive as well: in the six characters row the setting still reads
    // "/srv/d" after the refusal.
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("SERVER")), dropped ? QString() : server);
    QCOMPARE(m_ended, dropped ? 1 : 0);
    QCOMPARE(m_form->isVisible(), !dropped);
}

// ---- automatic backup folder

void AdminWindowTest::modiSaveB_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the root; made when "make" is set
    QTest::addColumn<bool>("make");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // "%1": the folder
    QTest::addColumn<bool>("stored");

    QTest::newRow("cancelled") << "" << false << ""
                               << "" << false;
    // The folder is not made, so the refusal also shows that a missing folder is not accepted as a
    // place for backups.
    QTest::newRow("missing folder")
        << "nowhere" << false << "Stabilire cale salvari"
        << "Nu pot scrie in %1 !\rAlegeti alta cale, unde sa pot scrie!" << false;
    // Not even the superuser may create files in /proc.
    QTest::newRow("read-only folder")
        << "/proc" << false << "Stabilire cale salvari"
        << "Nu pot scrie in %1 !\rAlegeti alta cale, unde sa pot scrie!" << false;
    // This folder is really created, so it is the quote and not a missing folder that leads to the
    // refusal.
    QTest::newRow("holds a double quote")
        << "co\"pii" << true << "Stabilire cale salvari"
        << "Calea %1\rcontine ghilimele (\")!\rAlegeti alta cale, fara ghilimele!" << false;
    // The trailing slash must not reach the setting or the message. The blank before the line
    // break in the text is compared too.
    QTest::newRow("writable") << "copii/" << true << "Salvari automate"
                              << "Calea pentru Salvari Automate este acum \r%1." << true;
}

// Starts with backups switched off, picks a folder and expects either the new path in both setting
// and label, or the dash in both.
void AdminWindowTest::modiSaveB()
{
    QFETCH(QString, chosen);
    QFETCH(bool, make);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, stored);

    // A known starting value lets the refused rows show that the setting was left as it was.
    m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), QStringLiteral("-"));
    m_form->LoadSettings();
    const QString folder = withoutTrailingSlashes(chosen);
    // "/proc" has to reach the window unchanged, while the relative names are placed under the
    // temporary root.
    const bool absolute = chosen.startsWith('/');
    const QString full = absolute ? folder : path(folder);
    if (make)
        QVERIFY(QDir().mkpath(full));
    m_chosen = chosen.isEmpty() ? QString() : absolute ? chosen : path(chosen);

    m_form->ModiSaveB->click();

    QCOMPARE(m_chooserCaptions, QStringList{QStringLiteral("Indicati calea salvarilor automate")});
    expectOneMessageOrNone(title, text.arg(full),
                           stored ? TErori::Kind::Information : TErori::Kind::Error);
    const QString expected = stored ? full : QStringLiteral("-");
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")), expected);
    QCOMPARE(m_form->CaleSalvari->text(), expected);
    // Trying out whether the folder can be written must leave nothing behind, in the accepted row
    // and in the one refused for its quote.
    if (make)
        QCOMPARE(QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void AdminWindowTest::modiSaveBKeepsAFileNamedLikeTheProbe()
{
    const QString folder = path(QStringLiteral("copii"));
    QVERIFY(QDir().mkpath(folder));
    // This file has the name the write check might use for its own trial file. The user's copy
    // must come through with its content intact and with no second file beside it.
    QFile kept(folder + QStringLiteral("/test.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("de pastrat");
    // Closing writes the content to disk before the click; the same object is opened again
    // afterwards to read it back.
    kept.close();
    m_chosen = folder;

    m_form->ModiSaveB->click();

    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")), folder);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("de pastrat"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("test.txt")});
}

void AdminWindowTest::modiSaveBRefusedInNetworkWorkBeforeAnyDialog()
{
    // Pointing the data folder at another place is what makes this count as network work. The
    // setting starts as "-", so a stored path would show.
    m_data->DataFolder = path(QStringLiteral("server"));
    // The chooser has a path ready, so if it were opened by mistake both its caption and the
    // changed setting would give it away.
    m_chosen = path(QStringLiteral("home"));
    m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), QStringLiteral("-"));

    m_form->ModiSaveB->click();

    // The refusal has to come first: nobody should pick a folder only to be told that it cannot be
    // used.
    QVERIFY(m_chooserCaptions.isEmpty());
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].title, QStringLiteral("Salvare Automata"));
    QCOMPARE(m_seen[0].text, QStringLiteral("Numai Serverul poate salva automat!"));
    QCOMPARE(m_seen[0].kind, TErori::Kind::Error);
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")), QStringLiteral("-"));
}

void AdminWindowTest::delSaveB_data()
{
    // This is the text put into the label, not the stored setting, which delSaveB sets to the same
    // path for every row.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<TErori::Result>("answer"); // NoQuestion: refused without one
    QTest::addColumn<bool>("off");

    QTest::newRow("already off") << "-" << NoQuestion << false;
    // Blanks around the dash must not make it look like a folder.
    QTest::newRow("blank around the dash") << "  - " << NoQuestion << false;
    QTest::newRow("declined") << "/home/copii" << TErori::Result::Nu << false;
    QTest::newRow("switched off") << "/home/copii" << TErori::Result::Da << true;
}

void AdminWindowTest::delSaveB()
{
    QFETCH(QString, shown);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, off);

    // Label and setting are set separately and disagree in the first two rows: the label shows a
    // dash while the setting holds a path. The expected refusal there means that the label decides
    // whether backups count as off.
    m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), QStringLiteral("/home/copii"));
    m_form->CaleSalvari->setText(shown);
    if (answer != NoQuestion)
        answerNext(answer);
    m_form->DelSaveB->click();

    // As with the server, having nothing to switch off gives a balloon at the label and no
    // question.
    if (answer == NoQuestion) {
        QVERIFY(m_seen.isEmpty());
        QCOMPARE(ProblemBalloon::last().message,
                 QStringLiteral("Salvarea automata este deja dezactivata."));
        QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("CaleSalvari"));
    } else {
        QCOMPARE(m_seen[0].title, QStringLiteral("Stergere cale salvari"));
        QCOMPARE(m_seen[0].text, QStringLiteral("Doriti sa dezactivati salvarea automata?"));
        QCOMPARE(m_seen[0].kind, TErori::Kind::Confirmation);
        QCOMPARE(m_seen.size(), off ? 2 : 1);
    }
    if (off) {
        QCOMPARE(m_seen[1].title, QStringLiteral("Salvare Automata"));
        QCOMPARE(m_seen[1].text, QStringLiteral("Salvarea automata a fost dezactivata!"));
        QCOMPARE(m_seen[1].kind, TErori::Kind::Information);
    }
    // A refused or declined click leaves the label exactly as it was, so "  - " keeps its blanks.
    QCOMPARE(m_form->CaleSalvari->text(), off ? QStringLiteral("-") : shown);
    // Switching off stores a dash, whereas dropping the server in delCaleB leaves its setting
    // empty. In the rows that are already off the stored path stays, because the refusal writes
    // nothing.
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")),
             off ? QStringLiteral("-") : QStringLiteral("/home/copii"));
}
