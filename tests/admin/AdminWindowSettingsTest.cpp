// The administration window's settings: what it loads, what it saves, the locality check
// and errors of its handlers.
#include "AdminWindowTest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Plants values through the data module, lets the window load them, and compares the widgets with
// what is stored; saving goes the other way, from typed input through the button back to the
// settings. The backup folder and the server path are machine settings, while county and locality
// are ordinary ones. A value must be written before LoadSettings is called, as that is when the
// widgets take it up. The last tests cover a write that fails inside a button's handler and the
// locality question, which can open the window and so needs a timer to close it again.
void AdminWindowTest::loadSettingsBackupDefault_data()
{
    QTest::addColumn<QString>("stored");   // "CALESALVARI" before; "<none>": key absent
    QTest::addColumn<QString>("blocked");  // folders made into plain files first
    QTest::addColumn<QString>("expected"); // shown, relative to the root, or "-"
    QTest::addColumn<bool>("written");

    QTest::newRow("documents folder") << "<none>"
                                      << ""
                                      << "home/Documents/Salvari_Date" << true;
    QTest::newRow("empty value") << ""
                                 << ""
                                 << "home/Documents/Salvari_Date" << true;
    QTest::newRow("documents unusable, home next") << "<none>"
                                                   << "home/Documents"
                                                   << "home/Salvari_Date" << true;
    QTest::newRow("nothing usable") << "<none>"
                                    << "home/Documents home/Salvari_Date"
                                    << "-" << false;
    QTest::newRow("switched off stays") << "-"
                                        << ""
                                        << "-" << true;
}

void AdminWindowTest::loadSettingsBackupDefault()
{
    QFETCH(QString, stored);
    QFETCH(QString, blocked);
    QFETCH(QString, expected);
    QFETCH(bool, written);

    if (stored != QLatin1String("<none>"))
        m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), stored);
    // A plain file at a folder's path keeps a folder from being made there. The row with
    // "home/Documents home/Salvari_Date" splits into two files and so blocks both candidates;
    // their parent "home" exists from init.
    for (const QString &file : blocked.split(' ', Qt::SkipEmptyParts)) {
        QFile plain(path(file));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }

    m_form->LoadSettings();

    // "-" is the literal text for no backup folder and must not be turned into a path under the
    // root.
    const QString shown = expected == QLatin1String("-") ? expected : path(expected);
    QCOMPARE(m_form->CaleSalvari->text(), shown);
    // When no folder can be used the window shows "-" but the setting is not written, so reading
    // it gives an empty string.
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")),
             written ? shown : QString());
    // The folder must exist after loading: showing its name is not enough.
    if (shown != QLatin1String("-"))
        QVERIFY(QFileInfo(shown).isDir());
    // With backups switched off, loading must not create the default folder as a side effect.
    if (stored == QLatin1String("-"))
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/Documents/Salvari_Date"))));
}

void AdminWindowTest::loadSettingsCounty_data()
{
    QTest::addColumn<QString>("stored"); // "JUDET" as text; "<none>": absent
    QTest::addColumn<QString>("county"); // "" for no entry

    QTest::newRow("absent") << "<none>"
                            << "ALBA";
    QTest::newRow("zero") << "0"
                          << "ALBA";
    // The fraction is cut off, not rounded: 12.7 gives index 12, which is CLUJ, counting from ALBA
    // at 0.
    QTest::newRow("whole part") << "12.7"
                                << "CLUJ";
    QTest::newRow("41") << "41"
                        << "BUCURESTI";
    // One past the last index: the list has 42 entries, 0 to 41, so nothing may be selected.
    QTest::newRow("42") << "42"
                        << "";
    QTest::newRow("negative") << "-3"
                              << "";
    // Text that is no number ends at the first county, like an absent key, and not at "no entry"
    // like a number out of range.
    QTest::newRow("not a number") << "abc"
                                  << "ALBA";
}

void AdminWindowTest::loadSettingsCounty()
{
    QFETCH(QString, stored);
    QFETCH(QString, county);

    if (stored != QLatin1String("<none>"))
        m_data->WriteSetting(QStringLiteral("CONST"), QStringLiteral("JUDET"), stored);
    m_form->LoadSettings();
    QCOMPARE(m_form->JudetC->currentText(), county);
    // The index tells a list with nothing selected from one whose selected entry has an empty
    // text.
    QCOMPARE(m_form->JudetC->currentIndex() == -1, county.isEmpty());
}

void AdminWindowTest::loadSettingsServerAndLocality()
{
    // The counties are in the list before the first load, which can therefore select by index.
    QCOMPARE(m_form->JudetC->count(), 42);
    m_form->LoadSettings();
    QCOMPARE(m_form->CaleServer->text(), QStringLiteral("-"));
    QCOMPARE(m_form->Localit->text(), QString());

    m_data->WriteMachineSetting(QStringLiteral("SERVER"), QStringLiteral("/srv/vemora"));
    m_data->WriteSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT"),
                         QStringLiteral("SIBIU"));
    // Loading again on the same window must replace what the first load showed, "-" included.
    m_form->LoadSettings();
    QCOMPARE(m_form->CaleServer->text(), QStringLiteral("/srv/vemora"));
    QCOMPARE(m_form->Localit->text(), QStringLiteral("SIBIU"));
}

void AdminWindowTest::saveSettingsCleansAndCloses()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Localit->setFocus();
    // Typed key by key, not put in with setText, so that the capitals are checked on real input.
    // Quotes and extra blanks are still there at this point, because cleaning belongs to saving.
    QTest::keyClicks(m_form->Localit, QStringLiteral(" \"sat\"  nou "));
    QCOMPARE(m_form->Localit->text(), QStringLiteral(" \"SAT\"  NOU ")); // typed in capitals
    m_form->JudetC->setCurrentIndex(41);

    m_form->SaveBut->click();

    // Saving drops the quotes, trims the ends and joins the double blank into one: ' "SAT"  NOU '
    // becomes "SAT NOU".
    QCOMPARE(m_data->ReadSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT")),
             QStringLiteral("SAT NOU"));
    // The edit is given the cleaned text too, so the window and the setting agree.
    QCOMPARE(m_form->Localit->text(), QStringLiteral("SAT NOU"));
    // Numbers are read in ten-thousandths: the stored text "41" comes back as 41 * 10000 = 410000.
    // The text itself, checked next, stays unscaled.
    QCOMPARE(m_data->ReadSettingNumber(QStringLiteral("CONST"), QStringLiteral("JUDET")),
             qint64(410000));
    QCOMPARE(m_data->ReadSetting(QStringLiteral("CONST"), QStringLiteral("JUDET")),
             QStringLiteral("41"));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));

    // "&Renunt" stores nothing.
    m_form->show();
    // A value unlike the stored one, so that an unwanted save would be noticed.
    m_form->Localit->setText(QStringLiteral("ALTA"));
    m_form->CloseBut->click();
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_data->ReadSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT")),
             QStringLiteral("SAT NOU"));
}

void AdminWindowTest::handlerErrorIsReportedAtTheControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Memoreaza") << "SaveBut";
    QTest::newRow("Schimba parola") << "MemoPassB";
}

void AdminWindowTest::handlerErrorIsReportedAtTheControl()
{
    QFETCH(QString, control);

    // A folder where the settings file belongs: every write of a setting fails.
    QVERIFY(QDir().mkpath(path(QStringLiteral("data/Vemora.set"))));
    // Input that passes the checks of both handlers, a filled locality and two equal passwords, so
    // that each gets as far as the write that fails.
    m_form->Localit->setText(QStringLiteral("ARAD"));
    m_form->Edit1->setText(QStringLiteral("noua"));
    m_form->Edit2->setText(QStringLiteral("noua"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    // Pressed without any application-wide catch around it: the error must be reported at
    // the handler rather than escape through the button's signal.
    m_form->findChild<QPushButton *>(control)->click();

    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].title, QStringLiteral("Eroare"));
    // Only the cause after the empty line is compared; the wording in front of it is left open.
    QVERIFY2(m_seen[0].text.contains(QStringLiteral("\r\n\r\nUnable to write to ")),
             qPrintable(m_seen[0].text));
    QCOMPARE(m_seen[0].kind, TErori::Kind::Error);
    QVERIFY(m_form->isVisible()); // the operation ended, the window did not close
}

void AdminWindowTest::checkLocality_data()
{
    QTest::addColumn<QString>("locality");
    QTest::addColumn<TErori::Result>("answer"); // NoQuestion: none
    QTest::addColumn<bool>("opened");

    QTest::newRow("filled") << "SIBIU" << NoQuestion << false;
    // Blanks alone count as not filled in, so the question is asked here as well.
    QTest::newRow("blank, Da") << "   " << TErori::Result::Da << true;
    QTest::newRow("empty, Nu") << "" << TErori::Result::Nu << false;
}

void AdminWindowTest::checkLocality()
{
    QFETCH(QString, locality);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, opened);

    m_form->Localit->setText(locality);
    if (answer != NoQuestion)
        answerNext(answer);
    bool shown = false;
    // A local timer, so that it ends with the test. In the rows where no window opens, no event
    // loop runs inside CheckLocality, and the pending timeout is dropped together with the
    // variables its lambda refers to.
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, this, [&] {
        shown = m_form->isVisible();
        // Closes the window opened after Da; without this CheckLocality would not return.
        m_form->reject();
    });
    closer.start(0);
    m_form->CheckLocality();
    QCOMPARE(shown, opened);
    if (answer != NoQuestion) {
        QCOMPARE(m_seen.size(), 1);
        QCOMPARE(m_seen[0].title, QStringLiteral("Atentionare"));
        QCOMPARE(m_seen[0].text, QStringLiteral("Nu ati completat Localitatea la Administrare!\r"
                                                "Doriti sa o completati acum?"));
        QCOMPARE(m_seen[0].kind, TErori::Kind::Warning);
        QCOMPARE(m_seen[0].buttons, TErori::Button::Da | TErori::Button::Nu);
    } else {
        QVERIFY(m_seen.isEmpty());
    }
}
