#pragma once

#include <QDate>

#include <functional>

// Today's date as the acts see it: the defaults of the dialogs and the day a certificate is
// first saved. Tests pin it so that a run across midnight cannot change what they expect.
QDate ActToday();
void SetActToday(std::function<QDate()> today); // an empty function goes back to the system
