#pragma once

#include <QString>

namespace xls {

// A cell's value as the first sheet shows it; a formula shows its last result, an error
// cell shows as empty.
struct Cell
{
    enum class Kind
    {
        Empty,
        Text,
        Number,
        Boolean
    };

    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    bool boolean = false;
};

} // namespace xls
