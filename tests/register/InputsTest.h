#pragma once

#include <QObject>

// The personal code input and the numeric input, typed into as a user would.
class InputsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cnpTyping();
    void cnpRefusesPasteAndLetters();
    void cnpProperties();
    void numericTyping_data();
    void numericTyping();
    void numericSelectsAllOnFocus();
};
