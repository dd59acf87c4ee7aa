#pragma once

#include "xls/CellStyle.h"
#include "xls/Workbook.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace xls {

// A new one-sheet workbook from scratch; rows and columns count from 1. build() gives a
// Workbook, which saves it (or gives its bytes) like any workbook read from a file.
class WorkbookBuilder
{
public:
    explicit WorkbookBuilder(const QString &sheetName);

    int addFont(const Font &font);        // ids from 1; 0 is the default Arial 10
    int addStyle(const CellStyle &style); // ids from 1; 0 is the default style
    void setText(int row, int col, const QString &text, int style = 0);
    void setNumber(int row, int col, double value, int style = 0);
    void setStyle(int row, int col, int style); // a formatted empty cell
    void merge(int firstRow, int firstCol, int lastRow, int lastCol);
    void setColumnWidth(int col, double characters);
    void setRowHeight(int row, double points);
    // Printed on A4 portrait, scaled so that the used columns fit the page's width.
    void fitToPageWidth() { m_fitToPageWidth = true; }
    // The same on A4 landscape.
    void fitToLandscapeWidth()
    {
        m_fitToPageWidth = true;
        m_landscape = true;
    }
    // The first rows stay in view while the rest scrolls.
    void freezeRows(int rows) { m_frozenRows = rows; }

    Workbook build() const;

private:
    struct Value
    {
        int style = 0;
        enum class Kind
        {
            Blank,
            Text,
            Number
        } kind = Kind::Blank;
        QString text;
        double number = 0;
    };

    QByteArray stream() const;

    QString m_sheetName;
    std::vector<Font> m_fonts;
    std::vector<CellStyle> m_styles;
    std::map<std::pair<int, int>, Value> m_cells;
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> m_merges;
    std::map<int, double> m_widths;
    std::map<int, double> m_heights;
    bool m_fitToPageWidth = false;
    bool m_landscape = false;
    int m_frozenRows = 0;
};

} // namespace xls
