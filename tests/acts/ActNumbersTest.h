#pragma once

#include <QObject>

// The act number register's proposals: one counter per unit name shared by every kind,
// moved only by a saved new act.
class ActNumbersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void proposal_data();
    void proposal();
    void savedNewActSetsNext();
    void onlyNewSavedActsMoveIt();
    void anyUnitNameKeepsItsOwnSeries_data();
    void anyUnitNameKeepsItsOwnSeries();
    void unstorableProposalKeepsTheDialogOpen();
};
