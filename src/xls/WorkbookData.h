#pragma once

#include "xls/CompoundFile.h"
#include "xls/Globals.h"
#include "xls/Sheet.h"
#include "xls/Workbook.h"

#include <QByteArray>

#include <vector>

namespace xls {

// What a workbook holds in memory: the container with its other streams, the globals, the
// first sheet parsed and the other sheets' substreams as bytes.
struct Workbook::Data
{
    struct OtherSheet
    {
        size_t entry;    // index in globals.sheets()
        uint32_t offset; // where it stood in the stream as read
        QByteArray bytes;
    };

    // The workbook stream's globals records and the first sheet's records; the rest of the
    // stream is read from the BOUNDSHEET offsets.
    void readStream(const QByteArray &stream);
    QByteArray writeStream() const;

    CompoundFile file;
    QByteArray streamName = QByteArrayLiteral("Workbook");
    Globals globals;
    Sheet sheet;
    uint32_t sheetOffset = 0; // the first sheet's place as read, to keep the sheets' order
    std::vector<OtherSheet> others;
};

} // namespace xls
