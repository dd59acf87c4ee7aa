// libFuzzer target: any bytes given to the workbook reader either read or give the clear
// error; what reads can be worked on, and what we write from it reads again (an exception
// escaping from here is a finding).
#include "xls/Workbook.h"

#include <algorithm>
#include <cstdint>
#include <optional>

// The container library leaks directory entries of some damaged files inside
// gsf_infile_msole_new; its glib allocations are not ours to find.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:g_malloc0\nleak:g_malloc\nleak:g_utf16_to_utf8\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<xls::Workbook> book;
    try {
        book.emplace(xls::Workbook::fromBytes(bytes, QStringLiteral("fuzz.xls")));
    } catch (const xls::WorkbookError &) {
        return 0;
    }
    const int rows = std::min(book->usedRows(), 64), cols = std::min(book->usedColumns(), 16);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            book->cell(r, c);
    if (rows > 0 && book->usedRows() < 60000) {
        book->insertRowCopies(1, std::min(rows, 3), 2, 2);
        book->setText(2, 1, QStringLiteral("text"));
        book->deleteRows(1, 2);
    }
    xls::Workbook::fromBytes(book->toBytes(), QStringLiteral("again.xls"));
    return 0;
}
