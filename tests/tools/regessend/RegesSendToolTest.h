#pragma once

#include <QObject>

#include <memory>

class FakeRegister;
struct Office;

// vemora-admin reges DIR send, as a scheduled job or an administrator runs it.
class RegesSendToolTest final : public QObject
{
    Q_OBJECT
public:
    RegesSendToolTest();
    ~RegesSendToolTest() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void aUnitsFirstSendThenNothing();
    void wrongPasswordMarksNothingSent();
    void aKillBeforeTheReceiptMakesNoSecondEntry();
    void twoWorkstationsSendEachEntryOnce();

private:
    // A fake register, and an office whose unit is new to the register, for each test.
    std::unique_ptr<FakeRegister> m_server;
    std::unique_ptr<Office> m_office;
};
