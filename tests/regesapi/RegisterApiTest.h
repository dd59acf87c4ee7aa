#pragma once

#include <QObject>

class RegisterApiTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addressRules_data();
    void addressRules();
    void employeeThenContractWithTheRegistersIds();
    void contractOfAnUnknownEmployeeIsRefusedInItsResult();
    void consumersReadTheQueueApart();
    void wrongPasswordSendsNothing();
    void refusedTokenSignsOnAgain();
    void schemaRefusalCarriesTheRegistersText();
    void silentRegisterIsGivenUpWithinTheWait();
    void hugeReplyIsNotRead();
};
