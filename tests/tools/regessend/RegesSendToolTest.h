#pragma once

#include <QObject>

// vemora-admin reges DIR send, as a scheduled job or an administrator runs it.
class RegesSendToolTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aUnitsFirstSendThenNothing();
    void wrongPasswordMarksNothingSent();
    void aKillBeforeTheReceiptMakesNoSecondEntry();
    void twoWorkstationsSendEachEntryOnce();
};
