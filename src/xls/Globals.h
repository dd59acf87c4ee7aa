#pragma once

#include "xls/BiffRecords.h"
#include "xls/Formula.h"
#include "xls/SharedStrings.h"

#include <QString>

#include <vector>

namespace xls {

// The workbook globals substream: records carried in order, the string table, the sheet
// list whose stream offsets are recomputed on write, and defined names whose references to
// the first sheet follow its rows.
class Globals
{
public:
    struct SheetEntry
    {
        size_t record;   // index in records()
        uint32_t offset; // stream offset as read
    };

    void read(std::vector<Record> records); // throws Malformed
    void readNames(const RefContext &firstSheet);
    bool isFirstSheet(uint16_t externSheetIndex) const;

    const std::vector<SheetEntry> &sheets() const { return m_sheets; }
    SharedStrings &strings() { return m_strings; }
    const SharedStrings &strings() const { return m_strings; }
    std::vector<Formula *> nameFormulas();

    // The substream with the sheets at `sheetOffsets` (in sheets() order) and `strings`.
    QByteArray write(const std::vector<uint32_t> &sheetOffsets, const SharedStrings &strings,
                     uint32_t stringReferences) const;
    // Bytes write() will produce, for placing the sheets after the globals.
    qsizetype writtenSize(const SharedStrings &strings) const;

private:
    struct Name
    {
        size_t record;
        int tokensAt = 0;
        int tokensSize = 0;
        Formula formula;
    };

    std::vector<Record> m_records; // the SST and its CONTINUE records become one empty SST
    std::vector<SheetEntry> m_sheets;
    std::vector<Name> m_names;
    std::vector<std::pair<uint16_t, uint16_t>> m_externSheets; // book, first tab (last == first)
    int m_ownBook = -1;
    SharedStrings m_strings;
};

} // namespace xls
