#pragma once

#include "xls/BiffRecords.h"

#include <vector>

namespace xls {

class Sheet;
class SharedStrings;

// Fills `sheet` (already told how to recognise itself in 3D references) from the records of
// the first worksheet's substream. Throws Malformed.
void readSheet(const std::vector<Record> &records, const SharedStrings &strings, Sheet &sheet);

} // namespace xls
