#pragma once

#include "xls/BiffRecords.h"
#include "xls/RichText.h"

#include <QHash>

#include <vector>

namespace xls {

// The workbook's shared string table. Entries keep their indices (other sheets, which we carry
// unread, point at them); texts the first sheet gains are appended.
class SharedStrings
{
public:
    // SST at records[at], continued by the CONTINUE records after it; returns the index past them.
    size_t read(const std::vector<Record> &records, size_t at);
    const RichText &at(uint32_t index) const; // throws Malformed
    uint32_t add(const RichText &text);
    uint32_t size() const { return uint32_t(m_entries.size()); }

    // Appends SST, its CONTINUE records and EXTSST to a globals stream that starts at stream
    // offset 0. `references` is the number of cells pointing into the table.
    void write(QByteArray &stream, uint32_t references) const;

private:
    std::vector<RichText> m_entries;
    QHash<RichText, uint32_t> m_index;
};

} // namespace xls
