#pragma once

#include <QObject>

// The unit, employee and contract dialogs, shown offscreen and filled as a user would.
class DialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void unitDialogCleansAndChecks();
    void unitDialogDuplicateName();
    void unitDialogKeepsCounty();
    void countyTypeAheadKeepsItsChoice_data();
    void countyTypeAheadKeepsItsChoice();
    void employeeDialogDefaults();
    void employeeDialogChecks();
    void employeeDialogTypesInCapitals();
    void contractDefaults();
    void contractArithmetic();
    void contractValidation_data();
    void contractValidation();
    void contractOccupationChoice();
    void contractOccupationSearch_data();
    void contractOccupationSearch();
};
