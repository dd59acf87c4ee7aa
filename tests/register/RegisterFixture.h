#pragma once

#include "core/DataModule.h"
#include "engine/Query.h"
#include "engine/Session.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// A database folder in a temporary directory with the program's tables and a small
// occupation table, reached through the real engine.
class TestDatabase
{
public:
    TestDatabase();

    engine::Session session;
    DataModule dm{session};

    // Runs one statement; %1 in it stands for the database folder.
    void exec(const QString &statement);
    // The rows of a SELECT, each row as its columns' texts joined by "|".
    QStringList rows(const QString &statement);
    // The text of the newest action-log entry.
    QString lastLog();
    int logCount();

    void addUnit(int id, const QString &name);
    void addEmployee(int unitId, int id, const QString &name, const QString &cinr = "123456",
                     const QString &pmnr = QString());
    void addContract(int unitId, int employeeId, int id, int number, bool fixedTerm,
                     const QString &start = "01.02.2024", const QString &stop = "01.08.2024");
    void addAct(int unitId, int employeeId, int contractId, int id, const QString &kind);
    // Sets the id counters past the rows added by hand.
    void syncIds();

private:
    QTemporaryDir m_dir;
};

// Answers the next modal dialog of type D: waits until it is shown, lets fill() set its
// inputs, presses its save button and, should the dialog stay open (a refused input),
// closes it with its cancel button so that the test goes on. stayedOpen tells which.
template <class D>
void answerDialog(D *dialog, std::function<void(D *)> fill, bool *stayedOpen = nullptr)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [dialog, fill, stayedOpen, attempt] {
        if (!dialog->isVisible()) {
            QTimer::singleShot(5, *attempt);
            return;
        }
        if (fill)
            fill(dialog);
        if (dialog->isVisible())
            dialog->MemoBut->click();
        if (stayedOpen)
            *stayedOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    };
    QTimer::singleShot(0, *attempt);
}

// Gives up the next modal dialog of type D with its cancel button.
template <class D> void cancelDialog(D *dialog, std::function<void(D *)> fill = {})
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [dialog, fill, attempt] {
        if (!dialog->isVisible()) {
            QTimer::singleShot(5, *attempt);
            return;
        }
        if (fill)
            fill(dialog);
        dialog->RenuntBut->click();
    };
    QTimer::singleShot(0, *attempt);
}
