#pragma once

#include <QObject>

// Which contracts the warning lists, by stop date and the acts issued under them.
class ExpiringContractsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listed_data();
    void listed();
};
