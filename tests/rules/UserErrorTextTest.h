#pragma once

#include <QObject>

// The texts a window shows for the errors of the lower layers.
class UserErrorTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void romanianFirstThenTechnical_data();
    void romanianFirstThenTechnical();
    void ownTextsStayAsTheyAre();
};
