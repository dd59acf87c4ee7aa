#pragma once

#include <QObject>

// Cleaning of typed texts, the telephone and e-mail checks.
class TextChecksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanText_data();
    void cleanText();
    void storedText_data();
    void storedText();
    void whatGoesWithADelete_data();
    void whatGoesWithADelete();
    void unstorableCharacter_data();
    void unstorableCharacter();
    void telefon_data();
    void telefon();
    void email_data();
    void email();
};
