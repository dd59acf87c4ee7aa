#include "admin/PasswordHash.h"
#include "admin/TForm4.h"
#include "core/DataModule.h"
#include "engine/sql/Session.h"
#include "rules/AdminRules.h"
#include "ui/FileOpener.h"
#include "ui/ProblemBalloon.h"
#include "ui/TErori.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

// One message as the scripted responder saw it.
struct Seen
{
    QString title;
    QString text;
    TErori::Kind kind;
    TErori::Buttons buttons;
};

// A scripted answer that no question takes: the row expects none to be asked.
constexpr TErori::Result NoQuestion{};

class AdminWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void memoPass_data();
    void memoPass();
    void enterInEdit2ChangesThePassword();
    void executeEmptiesThePasswordsAndEscapeCloses();

    void modiCaleB_data();
    void modiCaleB();
    void delCaleB_data();
    void delCaleB();
    void modiSaveB_data();
    void modiSaveB();
    void modiSaveBKeepsAFileNamedLikeTheProbe();
    void modiSaveBRefusedInNetworkWorkBeforeAnyDialog();
    void delSaveB_data();
    void delSaveB();

    void loadSettingsBackupDefault_data();
    void loadSettingsBackupDefault();
    void loadSettingsCounty_data();
    void loadSettingsCounty();
    void loadSettingsServerAndLocality();
    void saveSettingsCleansAndCloses();
    void handlerErrorIsReportedAtTheControl_data();
    void handlerErrorIsReportedAtTheControl();
    void checkLocality_data();
    void checkLocality();

    void templateMenuHasEveryEntry();
    void modelEditOpensTheTemplate();
    void modelIniPutsTheTemplateBack_data();
    void modelIniPutsTheTemplateBack();
    void modelIniNeedsExtractModels();

private:
    QString path(const QString &relative) const { return m_root->path() + '/' + relative; }
    void makeDatabase(const QString &folder);
    void answerNext(TErori::Result result) { m_answers.enqueue(result); }
    // No message for an empty title, else exactly this one.
    void expectOneMessageOrNone(const QString &title, const QString &text, TErori::Kind kind) const;
    QString storedPassword() const
    {
        return m_data->ReadSetting(QStringLiteral("INIT"), QStringLiteral("WIN"));
    }

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<DataModule> m_data;
    std::unique_ptr<TForm4> m_form;
    QList<Seen> m_seen;
    QQueue<TErori::Result> m_answers;
    bool m_unscripted = false;
    QStringList m_opened;
    QStringList m_chooserCaptions;
    QString m_chosen;
    int m_ended = 0;
};

namespace {

QString withoutTrailingSlashes(QString folder)
{
    while (folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

} // namespace

void AdminWindowTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir(m_root->path()).mkpath(QStringLiteral("home"));
    QDir(m_root->path()).mkpath(QStringLiteral("config"));
    QDir(m_root->path()).mkpath(QStringLiteral("data"));
    qputenv("HOME", path(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());

    m_session = std::make_unique<engine::Session>();
    m_data = std::make_unique<DataModule>(*m_session);
    m_data->DataFolder = path(QStringLiteral("data"));
    m_data->LocalDataFolder = m_data->DataFolder;

    m_seen.clear();
    m_answers.clear();
    m_unscripted = false;
    TErori::setResponder([this](const MessageCall &call) {
        m_seen.append({call.title, call.text, call.kind, call.buttons});
        if (call.buttons == TErori::Button::OK)
            return TErori::Result::OK;
        if (m_answers.isEmpty()) {
            m_unscripted = true;
            return TErori::Result::Renunt;
        }
        return m_answers.dequeue();
    });
    m_opened.clear();
    FileOpener::setRecorder([this](const QString &file) { m_opened << file; });
    ProblemBalloon::clearLast();

    m_form = std::make_unique<TForm4>(*m_data);
    m_chooserCaptions.clear();
    m_chosen.clear();
    m_form->setFolderChooser([this](QWidget *, const QString &caption) {
        m_chooserCaptions << caption;
        return m_chosen;
    });
    m_ended = 0;
    m_form->setEndProgram([this] { ++m_ended; });
}

void AdminWindowTest::cleanup()
{
    QVERIFY2(!m_unscripted, "a question was asked that the test did not answer");
    QVERIFY2(m_answers.isEmpty(), "a scripted answer was not asked for");
    m_form.reset();
    m_data.reset();
    m_session.reset();
    TErori::clearResponder();
    FileOpener::clearRecorder();
}

void AdminWindowTest::expectOneMessageOrNone(const QString &title, const QString &text,
                                             TErori::Kind kind) const
{
    if (title.isEmpty()) {
        QVERIFY(m_seen.isEmpty());
        return;
    }
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].title, title);
    QCOMPARE(m_seen[0].text, text);
    QCOMPARE(m_seen[0].kind, kind);
}

void AdminWindowTest::makeDatabase(const QString &folder)
{
    // Made under a plain name first: no statement can name a folder that holds a quote.
    const QString made = path(QStringLiteral("made"));
    QVERIFY(QDir().mkpath(made));
    {
        engine::Session session;
        DataModule other(session);
        other.DataFolder = made;
        other.LocalDataFolder = made;
        other.CreateTables();
    }
    QVERIFY(QDir().rename(made, folder));
}

// ---- password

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

    const QString before = QStringLiteral("vechi");
    QTest::newRow("differ") << "abc"
                            << "abd" << NoQuestion << "Eroare la completare"
                            << "Nu ati scris parola noua la fel in cele doua casute !"
                            << TErori::Kind::Error << before << false;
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

    m_data->WriteSetting(QStringLiteral("INIT"), QStringLiteral("WIN"),
                         password::hash(QStringLiteral("vechi")));
    if (answer != NoQuestion)
        answerNext(answer);
    m_form->Edit1->setText(first);
    m_form->Edit2->setText(second);
    QCOMPARE(m_form->Edit1->displayText(), QString(first.size(), QLatin1Char('*')));
    QCOMPARE(m_form->Edit2->displayText(), QString(second.size(), QLatin1Char('*')));
    m_form->MemoPassB->click();

    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].title, title);
    QCOMPARE(m_seen[0].text, text);
    QCOMPARE(m_seen[0].kind, kind);
    QCOMPARE(m_seen[0].buttons, answer != NoQuestion ? TErori::Button::Da | TErori::Button::Nu
                                                     : TErori::Buttons(TErori::Button::OK));

    const QString stored = storedPassword();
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
    bool checked = false;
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
        const QStringList files = QDir(full).entryList(QDir::Files);
        QCOMPARE(files.size(), 5);
        for (const QString &file : files) {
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
    QTest::addColumn<QString>("server"); // stored before the load
    QTest::addColumn<TErori::Result>("answer"); // NoQuestion: none expected
    QTest::addColumn<bool>("dropped");

    QTest::newRow("none") << "" << NoQuestion << false;
    QTest::newRow("six characters") << "/srv/d" << NoQuestion << false;
    QTest::newRow("declined") << "/srv/vemora" << TErori::Result::Nu << false;
    QTest::newRow("dropped") << "/srv/vemora" << TErori::Result::Da << true;
}

void AdminWindowTest::delCaleB()
{
    QFETCH(QString, server);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, dropped);

    m_data->WriteMachineSetting(QStringLiteral("SERVER"), server);
    m_form->LoadSettings();
    m_form->show();
    if (answer != NoQuestion)
        answerNext(answer);
    m_form->DelCaleB->click();

    if (answer == NoQuestion) {
        QVERIFY(m_seen.isEmpty());
        QCOMPARE(ProblemBalloon::last().message, QStringLiteral("Nu aveti ce sterge."));
        QCOMPARE(ProblemBalloon::last().controlName, QStringLiteral("CaleServer"));
    } else {
        QVERIFY(ProblemBalloon::last().message.isEmpty());
        QCOMPARE(m_seen.size(), dropped ? 2 : 1);
        QCOMPARE(m_seen[0].title, QStringLiteral("Stergere cale server"));
        QCOMPARE(m_seen[0].text, QStringLiteral("Doriti sa va deconectati de la server?"));
        QCOMPARE(m_seen[0].kind, TErori::Kind::Confirmation);
    }
    if (dropped) {
        QCOMPARE(m_seen[1].title, QStringLiteral("Deconectat de la server"));
        QCOMPARE(m_seen[1].text,
                 QStringLiteral("Sunteti deconectat de la server!\rPorniti programul din nou !"));
        QCOMPARE(m_form->CaleServer->text(), QStringLiteral("  -"));
    }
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
    QTest::newRow("missing folder")
        << "nowhere" << false << "Stabilire cale salvari"
        << "Nu pot scrie in %1 !\rAlegeti alta cale, unde sa pot scrie!" << false;
    // Not even the superuser may create files in /proc.
    QTest::newRow("read-only folder")
        << "/proc" << false << "Stabilire cale salvari"
        << "Nu pot scrie in %1 !\rAlegeti alta cale, unde sa pot scrie!" << false;
    QTest::newRow("holds a double quote")
        << "co\"pii" << true << "Stabilire cale salvari"
        << "Calea %1\rcontine ghilimele (\")!\rAlegeti alta cale, fara ghilimele!" << false;
    QTest::newRow("writable") << "copii/" << true << "Salvari automate"
                              << "Calea pentru Salvari Automate este acum \r%1." << true;
}

void AdminWindowTest::modiSaveB()
{
    QFETCH(QString, chosen);
    QFETCH(bool, make);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, stored);

    m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), QStringLiteral("-"));
    m_form->LoadSettings();
    const QString folder = withoutTrailingSlashes(chosen);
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
    if (make)
        QCOMPARE(QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void AdminWindowTest::modiSaveBKeepsAFileNamedLikeTheProbe()
{
    const QString folder = path(QStringLiteral("copii"));
    QVERIFY(QDir().mkpath(folder));
    QFile kept(folder + QStringLiteral("/test.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("de pastrat");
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
    m_data->DataFolder = path(QStringLiteral("server"));
    m_chosen = path(QStringLiteral("home"));
    m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), QStringLiteral("-"));

    m_form->ModiSaveB->click();

    QVERIFY(m_chooserCaptions.isEmpty());
    QCOMPARE(m_seen.size(), 1);
    QCOMPARE(m_seen[0].title, QStringLiteral("Salvare Automata"));
    QCOMPARE(m_seen[0].text, QStringLiteral("Numai Serverul poate salva automat!"));
    QCOMPARE(m_seen[0].kind, TErori::Kind::Error);
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")), QStringLiteral("-"));
}

void AdminWindowTest::delSaveB_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<TErori::Result>("answer"); // NoQuestion: refused without one
    QTest::addColumn<bool>("off");

    QTest::newRow("already off") << "-" << NoQuestion << false;
    QTest::newRow("blank around the dash") << "  - " << NoQuestion << false;
    QTest::newRow("declined") << "/home/copii" << TErori::Result::Nu << false;
    QTest::newRow("switched off") << "/home/copii" << TErori::Result::Da << true;
}

void AdminWindowTest::delSaveB()
{
    QFETCH(QString, shown);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, off);

    m_data->WriteMachineSetting(QStringLiteral("CALESALVARI"), QStringLiteral("/home/copii"));
    m_form->CaleSalvari->setText(shown);
    if (answer != NoQuestion)
        answerNext(answer);
    m_form->DelSaveB->click();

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
    QCOMPARE(m_form->CaleSalvari->text(), off ? QStringLiteral("-") : shown);
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")),
             off ? QStringLiteral("-") : QStringLiteral("/home/copii"));
}

// ---- loading and saving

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
    for (const QString &file : blocked.split(' ', Qt::SkipEmptyParts)) {
        QFile plain(path(file));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }

    m_form->LoadSettings();

    const QString shown = expected == QLatin1String("-") ? expected : path(expected);
    QCOMPARE(m_form->CaleSalvari->text(), shown);
    QCOMPARE(m_data->ReadMachineSetting(QStringLiteral("CALESALVARI")),
             written ? shown : QString());
    if (shown != QLatin1String("-"))
        QVERIFY(QFileInfo(shown).isDir());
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
    QTest::newRow("whole part") << "12.7"
                                << "CLUJ";
    QTest::newRow("41") << "41"
                        << "BUCURESTI";
    QTest::newRow("42") << "42"
                        << "";
    QTest::newRow("negative") << "-3"
                              << "";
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
    QCOMPARE(m_form->JudetC->currentIndex() == -1, county.isEmpty());
}

void AdminWindowTest::loadSettingsServerAndLocality()
{
    QCOMPARE(m_form->JudetC->count(), 42);
    m_form->LoadSettings();
    QCOMPARE(m_form->CaleServer->text(), QStringLiteral("-"));
    QCOMPARE(m_form->Localit->text(), QString());

    m_data->WriteMachineSetting(QStringLiteral("SERVER"), QStringLiteral("/srv/vemora"));
    m_data->WriteSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT"),
                         QStringLiteral("SIBIU"));
    m_form->LoadSettings();
    QCOMPARE(m_form->CaleServer->text(), QStringLiteral("/srv/vemora"));
    QCOMPARE(m_form->Localit->text(), QStringLiteral("SIBIU"));
}

void AdminWindowTest::saveSettingsCleansAndCloses()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Localit->setFocus();
    QTest::keyClicks(m_form->Localit, QStringLiteral(" \"sat\"  nou "));
    QCOMPARE(m_form->Localit->text(), QStringLiteral(" \"SAT\"  NOU ")); // typed in capitals
    m_form->JudetC->setCurrentIndex(41);

    m_form->SaveBut->click();

    QCOMPARE(m_data->ReadSetting(QStringLiteral("CONST"), QStringLiteral("LOCALIT")),
             QStringLiteral("SAT NOU"));
    QCOMPARE(m_form->Localit->text(), QStringLiteral("SAT NOU"));
    QCOMPARE(m_data->ReadSettingNumber(QStringLiteral("CONST"), QStringLiteral("JUDET")),
             qint64(410000));
    QCOMPARE(m_data->ReadSetting(QStringLiteral("CONST"), QStringLiteral("JUDET")),
             QStringLiteral("41"));
    QVERIFY(!m_form->isVisible());
    QCOMPARE(m_form->result(), int(QDialog::Accepted));

    // "&Renunt" stores nothing.
    m_form->show();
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
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, this, [&] {
        shown = m_form->isVisible();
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

// ---- templates

void AdminWindowTest::templateMenuHasEveryEntry()
{
    const QStringList titles = {"Contract individual de munca",
                                "Cerere",
                                "Decizie",
                                "Adeverinta",
                                "Act aditional",
                                "Corespondenta"};
    const QList<QAction *> entries = m_form->Pop1->actions();
    QCOMPARE(entries.size(), titles.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i]->text(), titles[i]);
        QMenu *sub = entries[i]->menu();
        QVERIFY(sub);
        QCOMPARE(sub->actions().size(), 2);
        QCOMPARE(sub->actions()[0]->text(), QStringLiteral("Aranjare model"));
        QCOMPARE(sub->actions()[1]->text(), QStringLiteral("Initializare model"));
    }

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->ModList->click();
    QVERIFY(m_form->Pop1->isVisible());
    QCOMPARE(m_form->Pop1->pos(),
             m_form->ModList->mapToGlobal(m_form->ModList->rect().bottomLeft()));
    m_form->Pop1->hide();
}

void AdminWindowTest::modelEditOpensTheTemplate()
{
    // A database copied from a system that ignores case may spell the file in any way.
    QFile spelled(path(QStringLiteral("data/cim.RTF")));
    QVERIFY(spelled.open(QIODevice::WriteOnly));
    spelled.close();

    m_form->findChild<QAction *>(QStringLiteral("CIMEdit"))->trigger();
    m_form->findChild<QAction *>(QStringLiteral("CorespondentaEdit"))->trigger();

    QCOMPARE(m_opened, (QStringList{path(QStringLiteral("data/cim.RTF")),
                                    path(QStringLiteral("data/Corespondenta.xls"))}));
    QVERIFY(m_seen.isEmpty());
}

void AdminWindowTest::modelIniPutsTheTemplateBack_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<TErori::Result>("answer");
    QTest::addColumn<bool>("carried"); // whether ExtractModels has an initial copy of it

    QTest::newRow("workbook") << "CorespondentaIni"
                              << "Corespondenta.xls" << TErori::Result::Da << true;
    QTest::newRow("contract") << "CIMIni"
                              << "CIM.rtf" << TErori::Result::Da << true;
    QTest::newRow("declined") << "DecizieIni"
                              << "Decizie.rtf" << TErori::Result::Nu << true;
    QTest::newRow("not carried") << "CerereIni"
                                 << "Cerere.rtf" << TErori::Result::Da << false;
}

void AdminWindowTest::modelIniPutsTheTemplateBack()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    QFETCH(TErori::Result, answer);
    QFETCH(bool, carried);

    // Every template edited by the user; the carried copies are written only where missing.
    for (const admin::TemplateEntry &t : admin::templates()) {
        QFile edited(path(QStringLiteral("data/")) + QLatin1String(t.fileName));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("edited");
    }
    int extracted = 0;
    m_form->setExtractModels([&] {
        ++extracted;
        for (const admin::TemplateEntry &t : admin::templates()) {
            QFile initial(path(QStringLiteral("data/")) + QLatin1String(t.fileName));
            if ((carried || file != QLatin1String(t.fileName)) && !initial.exists() &&
                initial.open(QIODevice::WriteOnly))
                initial.write("initial");
        }
    });
    answerNext(answer);

    m_form->findChild<QAction *>(entry)->trigger();

    const bool asked = answer == TErori::Result::Da;
    const bool reset = asked && carried;
    QCOMPARE(m_seen.size(), asked ? 2 : 1);
    QCOMPARE(m_seen[0].title, QStringLiteral("Initializare model"));
    QCOMPARE(m_seen[0].text, QStringLiteral("\rDoriti sa refaceti Modelul de listare initial?"));
    QCOMPARE(m_seen[0].kind, TErori::Kind::Warning);
    if (reset) {
        QCOMPARE(m_seen[1].text, QStringLiteral("\rModelul a fost refacut!"));
        QCOMPARE(m_seen[1].kind, TErori::Kind::Information);
    } else if (asked) {
        // Nothing could take the user's template's place: it stays, and no success is told.
        QCOMPARE(m_seen[1].text,
                 QStringLiteral("\rModelul initial nu este inclus in aceasta versiune!"));
        QCOMPARE(m_seen[1].kind, TErori::Kind::Error);
    }
    QCOMPARE(extracted, asked ? 1 : 0);
    for (const admin::TemplateEntry &t : admin::templates()) {
        QFile current(path(QStringLiteral("data/")) + QLatin1String(t.fileName));
        QVERIFY(current.open(QIODevice::ReadOnly));
        const bool isThis = file == QLatin1String(t.fileName);
        QCOMPARE(current.readAll(), QByteArray(reset && isThis ? "initial" : "edited"));
    }
    // No copy set aside is left behind.
    QCOMPARE(QDir(path(QStringLiteral("data"))).entryList(QDir::Files).size(),
             admin::templates().size());
}

void AdminWindowTest::modelIniNeedsExtractModels()
{
    auto *reset = m_form->findChild<QAction *>(QStringLiteral("CIMIni"));
    QVERIFY(!reset->isEnabled());
    m_form->setExtractModels([] {});
    QVERIFY(reset->isEnabled());
    QVERIFY(m_form->findChild<QAction *>(QStringLiteral("CorespondentaIni"))->isEnabled());
}

QTEST_MAIN(AdminWindowTest)
#include "AdminWindowTest.moc"
