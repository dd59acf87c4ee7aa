// What every administration window test starts from and checks at its end.
#include "AdminWindowTest.h"

#include "ui/FileOpener.h"
#include "ui/ProblemBalloon.h"

#include <QDir>
#include <QTest>

// Gives each test a fresh temporary root with its own home, config and data folders, a session, a
// data module and the window, and takes them down afterwards. Messages, opened files, folder
// choices and the end of the program are diverted into members, so that tests can read them and no
// dialog waits for a user. Tests queue answers before they act, and cleanup fails if a question
// found no answer or an answer found no question.
void AdminWindowTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir(m_root->path()).mkpath(QStringLiteral("home"));
    QDir(m_root->path()).mkpath(QStringLiteral("config"));
    QDir(m_root->path()).mkpath(QStringLiteral("data"));
    // Set before the data module and the window are made, so that folders derived from the
    // environment, such as Documents, lie under the temporary root.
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
        // The flag is only raised here and reported in cleanup, as this runs deep inside the
        // window's own code. Renunt lets that code go on.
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
    // Taken down in reverse order of making: the window was given the data module, and the data
    // module the session.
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
        // The inner block ends the session and its data module before the folder is renamed.
        engine::Session session;
        DataModule other(session);
        other.DataFolder = made;
        other.LocalDataFolder = made;
        other.CreateTables();
    }
    QVERIFY(QDir().rename(made, folder));
}

QTEST_MAIN(AdminWindowTest)
