#pragma once

#include "engine/dbf/Value.h"

namespace engine::sql {

// The number a field's bytes stand for in a derived column: a number as it reads, a date as
// its day number, NaN for Null and for any other type. The same as decoding the field's
// value, but the plain forms (whole numbers, dates) are read straight from the bytes, as a
// table's first read decodes its key columns for every record.
double fieldNumber(const FieldDef &field, const char *bytes);

// Numbers, floats and dates compare as doubles (dates as day numbers).
bool comparesAsNumber(FieldType type);

} // namespace engine::sql
