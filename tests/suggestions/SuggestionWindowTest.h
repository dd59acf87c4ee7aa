#pragma once

#include "SuggestionFixture.h"

// The window: field refusals, remembered details, the locality offered, cancelling, keys.
class SuggestionWindowTest : public SuggestionFixture
{
    Q_OBJECT
private Q_SLOTS:
    void fieldRefusals_data();
    void fieldRefusals();
    void refusalBalloonGoesWhenTheSendStarts();
    void rememberedDetailsMatchKeysInAnyCase();
    void localityOfTheProgram_data();
    void localityOfTheProgram();
    void cancelSendsNothing_data();
    void cancelSendsNothing();
    void notSetUpSendsNothing_data();
    void notSetUpSendsNothing();
    void keyboardAndLimits();
    void unwritableSettingsStillReportDelivery();
    void unreadableSettingsStopTheSendAtTheButton();
};
