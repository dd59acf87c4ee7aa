#pragma once

#include "reges/Message.h"
#include "reges/RegisterRows.h"

#include <vector>

// What the online register is told of an employee or a contract, worked out from the rows:
// the companions' values where the clerk gave them, the defaults otherwise.
namespace reges {

class Localities;

// The edition of the occupations' classification the program carries, as the register numbers
// its editions; a contract's companion may name another.
inline constexpr int kCorEdition = 10;

// TIPCI as the register names it: "C.I." CarteIdentitate, "B.I." BuletinIdentitate,
// "PSP." Pasaport; empty for anything else.
QString identityDocumentOf(const QString &documentKind);

// The defaults: the surname and first names split from NUME, Romania as citizenship and
// country for a holder of a personal numeric code, the document from TIPCI, the locality
// matched from LOC and JUD when the match is unique.
EmployeeFacts employeeFacts(const EmployeeRow &row, const Localities &localities);
// The same with the locality already chosen (0: none).
EmployeeFacts employeeFacts(const EmployeeRow &row, int siruta);
// The SIRUTA code of the locality LOC and JUD name when they name only one, else 0.
int uniqueLocality(const EmployeeRow &row, const Localities &localities);

// The contract's terms in force on date: its row, then each additional act that changes it
// from a date on or before, in the order of those dates.
ContractFacts contractFactsAt(const ContractRow &row, const std::vector<const ActRow *> &acts,
                              const QDate &date);

// The values a message carries, as one text: what is kept of what was sent, and compared with
// the register to find what changed since.
QString employeeValues(const EmployeeFacts &facts);
QString contractValues(const ContractFacts &facts);

} // namespace reges
