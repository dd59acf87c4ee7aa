#pragma once

#include <QObject>

// Runs under with_keyring.sh: a session bus and an unlocked keyring of its own.
class KeyringTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keptPasswordIsReadBackAndForgotten();
    void passwordLiesInNoFileInTheClear();
};
