#pragma once

#include <QObject>

// A unit's send, from the register's rows through the worked-out entries to the fake register.
class UnitSendTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstSendGoesInRoundsAndASecondSendsNothing();
};
