#pragma once

#include <QObject>

// The four act dialogs on their own: headings, reading order, defaults, refusals and their
// order, the clean-up of typed texts, the order check and the decision's remembered values.
class ActDialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headings_data();
    void headings();
    void readingOrder_data();
    void readingOrder();
    void enterMovesOn_data();
    void enterMovesOn();
    void defaults();
    void refusals_data();
    void refusals();
    void additionalActAsks_data();
    void additionalActAsks();
    void inputLimits_data();
    void inputLimits();
    void cleanUp();
    void decisionArticles();
    void decisionRemembers();
    void checkErrorKeepsDialogOpen();
    void givingUp_data();
    void givingUp();
};
