#pragma once

#include <stdexcept>

namespace xls {

// Raised anywhere inside the reader; the workbook turns it into the user's message with the
// file's path, so the parsers need not know where the bytes came from.
class Malformed : public std::runtime_error
{
public:
    explicit Malformed(const char *what) : std::runtime_error(what) {}
};

} // namespace xls
