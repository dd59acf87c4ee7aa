#pragma once

#include <QObject>

// Finding an employee of any unit from the register window.
class RegisterFindTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pickingAMatchOpensItsUnitOnTheEmployee();
    void wordsAnywhereAndEmptyAtEveryOpening();
    void everyLiveEmployeeIsFoundInNameThenUnitOrder();
    void columnsOfOtherTypesAreFoundAsShown();
};
