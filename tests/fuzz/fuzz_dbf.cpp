// Any byte string given as a table file: refused with an EngineError or read, never a crash,
// a hang or a read outside the file.
#include "engine/dbf/Cp1250.h"
#include "engine/dbf/DbfTable.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace engine;
    std::shared_ptr<const DbfTable> table;
    try {
        table = DbfTable::parse(QStringLiteral("fuzz.dbf"),
                                QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const EngineError &) {
        return 0;
    }
    const int records = std::min(table->recordCount(), 2000);
    for (int r = 0; r < records; ++r) {
        std::vector<Value> row;
        (void)table->isDeleted(r);
        for (int f = 0; f < table->fields().size(); ++f) {
            row.push_back(table->value(r, f));
            const QByteArray text = row.back().toText();
            if (cp1250::encode(cp1250::decode(text)) != text)
                std::abort(); // the code page must keep every byte
        }
        try {
            (void)encodeRecord(table->fields(), row);
        } catch (const EngineError &) {
            // a value read may be too wide to write back (a number wider than its field)
        }
    }
    return 0;
}
