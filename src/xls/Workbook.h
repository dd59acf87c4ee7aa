#pragma once

#include "xls/Cell.h"
#include "xls/WorkbookError.h"

#include "files/Files.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace xls {

// An Excel 97-2003 workbook, opened to work on its first sheet and saved in the same format.
// Rows and columns count from 1. Every stream, record and sheet the class does not work on
// is written back as it was read.
class Workbook
{
public:
    // Both throw WorkbookError ("Fisierul <path> nu este un registru Excel 97-2003 valid")
    // for anything that is not a readable workbook.
    static Workbook load(const QString &path);
    static Workbook fromBytes(const QByteArray &bytes, const QString &pathForMessages);

    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    ~Workbook();

    // The highest row and column holding a cell (formatted empty cells included).
    int usedRows() const;
    int usedColumns() const;
    Cell cell(int row, int col) const;
    // Both keep the cell's format (a new cell gets the default one) and replace a formula.
    void setText(int row, int col, const QString &text);
    void setNumber(int row, int col, double value);

    // Inserts `count` copies of rows first..last at `dest`, moving the rows from `dest` down.
    // Copies keep formats, heights and merged cells. A copied formula's relative references
    // move by the distance from its row, as it stood before the insertion, to the copy; the
    // sheet's formulas, merged cells, conditional formats, hyperlinks and defined names follow
    // the moved rows. Costs the rows below `dest` and the copies, not the whole sheet.
    void insertRowCopies(int first, int last, int dest, int count);
    // Removes `count` rows from `first`, moving the rows below up; references into the
    // removed rows shrink or become #REF!.
    void deleteRows(int first, int count);

    QByteArray toBytes() const;
    // Through the file layer: the file is wholly old or wholly new; failures throw
    // files::FileError.
    void save(const QString &path,
              files::Permissions permissions = files::Permissions::FolderDefault) const;

private:
    friend class WorkbookBuilder;
    struct Data;
    explicit Workbook(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

} // namespace xls
