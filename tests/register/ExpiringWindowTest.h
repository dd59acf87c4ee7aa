#pragma once

#include <QObject>

// The window of the contracts that end, and the register opened from it on a contract.
class ExpiringWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listsByStopDateAndOpensTheRegisterOnTheContract();
    void putOffForTodayIsKeptOnThisComputerUntilTomorrow();
    void fromTheMenuWithNothingToTellSaysSo();
    void atTheStartTheListIsReadWhileTheWindowsAnswer();
};
