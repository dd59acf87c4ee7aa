#pragma once

#include <QObject>

// The register window over a real database folder: the list chain, the buttons, the display
// fields and every unit, employee and contract operation with its log entry, statements and
// the row the lists stand on afterwards. One file per area, like the window's sources.
class EvidentaTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // EvidentaTest.cpp: the window as a whole.
    void emptyRegister();
    void buttonStates_data();
    void buttonStates();
    void displayFields();
    void gridColumns();
    void unitChoiceFiltersTheChain();
    void readOnlyRun();
    void reopeningStartsFromFirstUnit();
    void cancelWritesNothing();
    void actsRunOnTheCurrentContract();
    void failedStatementLeavesWindowUsable();
    void clickedHandlerErrorIsReported();
    void keys();

    // EvidentaUnitsTest.cpp
    void enterAloneNeverDeletes();
    void addUnit();
    void changeUnit();
    void deleteUnit();
    void deleteLastUnit();

    // EvidentaEmployeesTest.cpp
    void addEmployee();
    void changeEmployee();
    void deleteEmployee();
    void quoteInStoredNameStaysOutOfTheLog();

    // EvidentaContractsTest.cpp
    void addContract();
    void changeContract();
    void deleteContract();

    // EvidentaDocumentsTest.cpp
    void documentsOfTheCurrentRows();
};
