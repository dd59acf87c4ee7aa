#pragma once

#include <QObject>

// Adding, changing and deleting acts through their dialogs: the log entry, the statement as
// run, the rows in the table file afterwards and the row the acts list then stands on.
class ActOperationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_data();
    void add();
    void edit_data();
    void edit();
    void remove_data();
    void remove();
    void givingUpWritesNothing();
    void readOnlyRunChangesNothing();
    void failedWriteLeavesNoChange_data();
    void failedWriteLeavesNoChange();
    void contextOfTheRegisterRows();
};
