#pragma once

#include <QByteArray>

#include <cstdint>

namespace xls {

class Sheet;
class SharedStrings;

// Every text of the sheet, so that the string table is complete before the globals are written.
uint32_t registerTexts(const Sheet &sheet, SharedStrings &strings);

// The sheet's substream as it goes at stream offset `base` (the row index needs file positions).
QByteArray writeSheet(const Sheet &sheet, SharedStrings &strings, uint32_t base);

} // namespace xls
