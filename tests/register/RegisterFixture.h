#pragma once

#include "DatabaseFolder.h"
#include "engine/sql/Query.h"
#include "WhenShown.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// A database folder with the program's tables and a small occupation table.
class TestDatabase : public DatabaseFolder
{
public:
    TestDatabase();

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
};

// Answers the next modal dialog of type D: waits until it is shown, lets fill() set its
// inputs, presses its save button and, should the dialog stay open (a refused input),
// closes it with its cancel button so that the test goes on. stayedOpen tells which.
template <class D>
void answerDialog(D *dialog, std::function<void(D *)> fill, bool *stayedOpen = nullptr)
{
    WhenShown(dialog, [dialog, fill, stayedOpen] {
        if (fill)
            fill(dialog);
        if (dialog->isVisible())
            dialog->MemoBut->click();
        if (stayedOpen)
            *stayedOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Gives up the next modal dialog of type D with its cancel button.
template <class D> void cancelDialog(D *dialog, std::function<void(D *)> fill = {})
{
    WhenShown(dialog, [dialog, fill] {
        if (fill)
            fill(dialog);
        dialog->RenuntBut->click();
    });
}
