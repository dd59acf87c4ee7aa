#pragma once

#include <QObject>

// The checks and arithmetic of the register, free of any window.
class RulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fiscalCode_data();
    void fiscalCode();
    void cnpValidity_data();
    void cnpValidity();
    void cnpBirthDateAndSex_data();
    void cnpBirthDateAndSex();
    void cnpKeys_data();
    void cnpKeys();
    void numericText_data();
    void numericText();
    void typedNumber_data();
    void typedNumber();
    void romanianNumber_data();
    void romanianNumber();
    void calendarMonths_data();
    void calendarMonths();
    void unitChecks_data();
    void unitChecks();
    void employeeChecks_data();
    void employeeChecks();
    void contractChecks_data();
    void contractChecks();
    void statementsKeepQuotesOut();
};
