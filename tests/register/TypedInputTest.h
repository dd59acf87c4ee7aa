#pragma once

#include <QObject>

// What a clerk types on a Romanian keyboard, through the real dialogs and the register window:
// the comma-below letters reach the tables and every lookup in the spelling the tables keep;
// dates are typed wherever the input was entered, what is shown is what is saved, and the log
// keeps what identifies a change.
class TypedInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void unitWithCommaBelowLetters();
    void renamedUnitWithCommaBelowLetters();
    void employeeWithCommaBelowLetters();
    void actTextWithCommaBelowLetters();
    void dateTypedWhereverEntered_data();
    void dateTypedWhereverEntered();
    void impossibleDateStaysAsTyped_data();
    void impossibleDateStaysAsTyped();
    void enterAndTabLeaveADate_data();
    void enterAndTabLeaveADate();
    void contractKeepsItsStoredStopDate_data();
    void contractKeepsItsStoredStopDate();
    void unstorableCharactersRefused();
    void salaryInRomanianForm_data();
    void salaryInRomanianForm();
    void longNamesLeaveTheLogItsNumbers();
    void inputsTakeTheirColumnWidth_data();
    void inputsTakeTheirColumnWidth();
    void fullMemoKeepsItsText();
    void registerFromTheKeyboard();
    void enterAfterTheLastFieldSaves();
    void balloonClosesOnTypingOrMoving();
};
