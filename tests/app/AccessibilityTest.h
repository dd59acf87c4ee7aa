#pragma once

#include <QObject>

// What a screen reader is told about every window the program makes.
class AccessibilityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void everyInputButtonAndGridHasAName();
    void inputsAreNamedByTheirLabels_data();
    void inputsAreNamedByTheirLabels();
};
