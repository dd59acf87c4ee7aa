#pragma once

#include <QObject>

// Finding employees by a part of the name or the start of the personal code.
class PersonSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void find_data();
    void find();
    void searchFormOfTheCodePageIsTheUnicodeOne();
    void searchForm_data();
    void searchForm();
    void textRanksFollowTheTextsOrder();
};
