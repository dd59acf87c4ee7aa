#pragma once

#include <QString>

namespace changes {

// The rows of the register a change is about, as the register shows them: an add takes the
// ids of the rows it goes under, a change or a delete the id of its row too; the names and
// numbers go into the log entry. A call reads only the members it says it does.
struct Subject
{
    QString unitId, unitName;
    QString employeeId, employeeName;
    QString contractId, contractNumber, contractDate; // NRC and DATAC as the list shows them
    QString actId, tipAct, actNumber, actDate;        // TIPACT, NRA and DATAA likewise
};

} // namespace changes
