#pragma once

#include "rules/ActRecord.h"

#include <QString>

class ActDialog;
class DataModule;
class TAddActA;
class TAddAdev;
class TAddCerere;
class TAddDecizie;

namespace engine {
class Query;
}

// Where an act operation works: the register window's current unit, employee and contract,
// its open acts list (standing on the selected act for an edit or a delete) and the
// statement runner the change runs on.
struct ActContext
{
    DataModule &dm;
    engine::Query &acts;
    engine::Query &sx;
    QString unitId;
    QString unitName; // as the unit choice shows it: it names the unit's number proposal
    QString employeeId;
    QString employeeName;
    QString contractId;
    QString contractNumber;
    QString contractDate;
};

// The context of the register's current rows: IDUNIT of units, IDSAL and NUME of employees,
// IDCIM, NRC and DATAC of contracts.
ActContext CurrentActContext(DataModule &dm, engine::Query &units, engine::Query &employees,
                             engine::Query &contracts, engine::Query &acts, engine::Query &sx,
                             const QString &unitName);

// Adds, changes and deletes the acts of the current contract. Each operation asks through
// its dialog or question first and writes nothing when the user gives up; then it makes the
// change (changes::RegisterChanges: the act and its log entry in one transaction) and reopens
// the acts list, standing on the new or changed act, or on the last act after a delete. The list's
// views stay frozen meanwhile; a statement that fails still leaves the list open, and its error
// goes on to the caller.
//
// Each returns true when it changed the table. A run without administrator rights changes
// nothing.
class ActOperations
{
public:
    ActOperations(TAddCerere &cerere, TAddActA &actAditional, TAddDecizie &decizie,
                  TAddAdev &adeverinta);

    bool addAct(ActKind kind, const ActContext &context);
    bool editAct(const ActContext &context);   // the act the list stands on
    bool deleteAct(const ActContext &context); // the same

private:
    ActDialog &dialog(ActKind kind) const;

    TAddCerere &m_cerere;
    TAddActA &m_actAditional;
    TAddDecizie &m_decizie;
    TAddAdev &m_adeverinta;
};
