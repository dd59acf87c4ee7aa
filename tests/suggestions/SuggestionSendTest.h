#pragma once

#include "SuggestionFixture.h"

// What reaches a real server on loopback, and how its answer or silence is judged.
class SuggestionSendTest : public SuggestionFixture
{
    Q_OBJECT
private Q_SLOTS:
    void queryReceived_data();
    void queryReceived();
    void requestAsksForAFreshAnswerAsSugestii();
    void reply_data();
    void reply();
    void noServerIsNotDelivered();
    void goesThroughTheSystemProxy();
    void onlyHttpsLeavesTheMachine_data();
    void onlyHttpsLeavesTheMachine();
    void silentServerIsGivenUpWhileWindowsRepaint();
    void httpsChecksTheCertificate_data();
    void httpsChecksTheCertificate();
    void downloadToFile_data();
    void downloadToFile();
};
