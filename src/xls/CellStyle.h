#pragma once

#include <QString>

namespace xls {

struct Font
{
    QString name = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
};

// How a new workbook shows a cell. Number formats are the built-in ones by index, or a
// format text of our own.
struct CellStyle
{
    enum class Horizontal
    {
        General = 0,
        Left = 1,
        Center = 2,
        Right = 3
    };
    enum class Vertical
    {
        Top = 0,
        Center = 1,
        Bottom = 2
    };
    static constexpr int generalFormat = 0;
    static constexpr int shortDateFormat = 14; // the reader's own short date

    int font = 0; // as returned by WorkbookBuilder::addFont, 0 for the default font
    Horizontal horizontal = Horizontal::General;
    Vertical vertical = Vertical::Bottom;
    bool wrap = false;
    bool border = false; // a thin line on all four sides
    int numberFormat = generalFormat;
    QString customFormat; // used instead of numberFormat when not empty
};

} // namespace xls
