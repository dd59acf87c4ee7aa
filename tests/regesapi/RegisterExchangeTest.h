#pragma once

#include <QObject>

// The exchange over a real database folder and the fake register on loopback.
class RegisterExchangeTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstSendUsesTheRegistersIdsAndKeepsTheContracts();
    void aSecondSendSendsNothing();
    void aResendAfterALostReceiptReusesTheEntry();
    void wrongPasswordMarksNothingSent();
    void someoneElsesResultIsCommittedPast();
    void relatedResultsKeepTheEntryWaiting();
    void theApiUserIsKeptWithTheUnit();
};
