#pragma once

#include "app/Program.h"
#include "ui/TErori.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The user's folders of a test: XDG data, config, temporary and home folders under one root,
// emptied before every test so that each start meets a fresh account.
namespace testenv {

void setUp(const QString &root); // before the application object exists
void reset();
QString root();
QString home();

// Answers every message in order from a script and records what was asked. A message
// beyond the script is answered Renunt (Escape) and recorded too, so a test sees it.
class Messages
{
public:
    Messages();
    ~Messages();
    void answer(QList<TErori::Result> results) { m_script = std::move(results); }
    const QList<MessageCall> &calls() const { return m_calls; }
    QStringList titles() const;
    void clear() { m_calls.clear(); }

private:
    QList<TErori::Result> m_script;
    QList<MessageCall> m_calls;
};

// A program whose start-up sequence has run once, as the timer would run it. An error the
// sequence raises fails the test.
std::unique_ptr<app::Program> start(const QStringList &arguments = {},
                                    const QDateTime &now = QDateTime(QDate(2024, 3, 5),
                                                                     QTime(10, 0)));

// Runs action on the first visible top-level window of the class once a modal loop runs it;
// fails the test when none shows.
void whenShown(const char *className, std::function<void(QWidget *)> action);

// Number of records in a table file, deleted ones included, and of live ones.
int recordsInFile(const QString &path);
int liveRecords(const QString &path);

} // namespace testenv
