#pragma once

#include "xls/BiffRecords.h"
#include "xls/Formula.h"
#include "xls/RichText.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace xls {

// A formula cell's parts besides its tokens, carried so that a copy shows the same result
// until the spreadsheet program calculates again.
struct FormulaCell
{
    QByteArray result; // 8 bytes: a number, or a tagged text/Boolean/error/empty result
    uint16_t flags = 0;
    QByteArray chn; // 4 bytes
    Formula formula;
    std::optional<QString> text; // the STRING record after a text result
};

struct SheetCell
{
    enum class Type : uint8_t
    {
        Blank,
        Number,
        Text,
        Boolean,
        Error,
        Formula
    };

    SheetCell() = default;
    SheetCell(const SheetCell &other);
    SheetCell &operator=(const SheetCell &other);
    SheetCell(SheetCell &&) noexcept = default;
    SheetCell &operator=(SheetCell &&) noexcept = default;

    uint16_t col = 0;
    uint16_t xf = 15;
    Type type = Type::Blank;
    uint8_t code = 0; // Boolean value or error code
    double number = 0;
    RichText text;
    std::unique_ptr<FormulaCell> formula;
    std::vector<Record> trailing; // records that followed this cell, kept with it
};

} // namespace xls
