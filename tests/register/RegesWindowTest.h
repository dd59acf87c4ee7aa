#pragma once

#include <QObject>

// The window of the online register: entries due, late, incomplete and accepted.
class RegesWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tintsByDeadlineAndShowsTheMessage();
    void enteredByHandIsNoLongerOffered();
    void warnsAtTheStartOnlyWhenSomethingIsDue();
    void sendsAUnitAndKeepsNoPasswordInAFile();
};
