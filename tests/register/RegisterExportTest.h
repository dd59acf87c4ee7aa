#pragma once

#include <QObject>

// "Export in Excel" on the register's lists.
class RegisterExportTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachListAsShownWithoutMovingTheLists();
};
