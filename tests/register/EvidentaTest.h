#pragma once

#include <QObject>

// The register window over a real database folder: the list chain, the buttons, the display
// fields and every unit, employee and contract operation with its log entry, statements and
// the row the lists stand on afterwards.
class EvidentaTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyRegister();
    void buttonStates_data();
    void buttonStates();
    void displayFields();
    void gridColumns();
    void unitChoiceFiltersTheChain();
    void readOnlyRun();
    void reopeningStartsFromFirstUnit();
    void addUnit();
    void changeUnit();
    void deleteUnit();
    void deleteLastUnit();
    void addEmployee();
    void changeEmployee();
    void deleteEmployee();
    void addContract();
    void changeContract();
    void deleteContract();
    void cancelWritesNothing();
    void actsRunOnTheCurrentContract();
    void failedStatementLeavesWindowUsable();
    void clickedHandlerErrorIsReported();
    void quoteInStoredNameStaysOutOfTheLog();
    void keys();
    void documentsOfTheCurrentRows();
};
