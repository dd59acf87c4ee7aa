#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class DataModule;

namespace engine {
class Query;
}

// The correspondence register: every act of one unit's employees issued in a period, in the
// order of the act numbers, filled into the workbook template of the database folder.
namespace reports::correspondence {

// File name of the template in the database folder.
inline constexpr char kTemplateName[] = "Corespondenta.xls";
// Stands for the unit's name in the template.
inline constexpr char kUnitMarker[] = "[NUMEU]";

// The ten lines of the report's statement: number, date and kind of each act and the
// employee's name, for the unit named unitName, acts dated from..to inclusive.
QStringList statement(const DataModule &data, const QString &unitName, const QDate &from,
                      const QDate &to);

// Puts the statement into query and opens it.
void openQuery(engine::Query &query, const DataModule &data, const QString &unitName,
               const QDate &from, const QDate &to);

} // namespace reports::correspondence
