#include "reports/TemplateMarkers.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/Value.h"
#include "engine/sql/Query.h"
#include "xls/Workbook.h"

#include <vector>

namespace reports {

namespace {

const QString kDataRow = QStringLiteral("#DBF");
const QString kRunningNumber = QStringLiteral("%NRCRT");
constexpr QChar kFieldPrefix = u'#';

bool sameMarker(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Numbers and booleans are turned into text too, so a marker search also sees the digits of a
// numeric cell.
QString cellText(const xls::Cell &cell)
{
    switch (cell.kind) {
    case xls::Cell::Kind::Text:
        return cell.text;
    case xls::Cell::Kind::Number:
        return QString::fromLatin1(engine::formatNumber(cell.number));
    case xls::Cell::Kind::Boolean:
        return cell.boolean ? QStringLiteral("True") : QStringLiteral("False");
    case xls::Cell::Kind::Empty:
        break;
    }
    return {};
}

QString markerAt(const xls::Workbook &book, int row, int column)
{
    return cellText(book.cell(row, column)).trimmed();
}

// Every row's first "#DBF" is emptied, so a template left with two marker rows still prints
// cleanly; the last such row is the data row. 0 when there is none.
int takeDataRow(xls::Workbook &book)
{
    // Rows and columns count from 1, which leaves 0 free to mean that no row was found. With
    // "#DBF" in rows 4 and 9 both cells are emptied and 9 is returned.
    int dataRow = 0;
    const int rows = book.usedRows();
    const int columns = book.usedColumns();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (sameMarker(markerAt(book, row, column), kDataRow)) {
                book.setText(row, column, QString());
                dataRow = row;
                break;
            }
        }
    }
    return dataRow;
}

// What one cell of the data row receives for each record.
struct Slot
{
    int column;
    QString field; // empty: the running number
};

// Must run after takeDataRow, or "#DBF" itself would be looked up as a field named DBF, and before
// any record is written over the markers.
std::vector<Slot> slotsOf(const xls::Workbook &book, int dataRow, const QStringList &fields)
{
    std::vector<Slot> slots;
    const int columns = book.usedColumns();
    for (int column = 1; column <= columns; ++column) {
        const QString marker = markerAt(book, dataRow, column);
        if (sameMarker(marker, kRunningNumber)) {
            slots.push_back({column, QString()});
            continue;
        }
        if (!marker.startsWith(kFieldPrefix))
            continue;
        // "#nume" asks for "nume" and matches the field NUME; the slot keeps the query's own
        // spelling. With no match no slot is made, so the cell is left as it is.
        const QString wanted = marker.mid(1);
        for (const QString &field : fields) {
            if (sameMarker(field, wanted)) {
                slots.push_back({column, field});
                break;
            }
        }
    }
    return slots;
}

double numberOf(const engine::Value &value)
{
    // The base date makes the result a spreadsheet serial number: 1 March 1900 becomes 61, as
    // Excel counts it.
    if (value.isDate())
        return double(QDate(1899, 12, 30).daysTo(value.toDate()));
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return value.toNumber(); // a null is 0
}

// The query's views stay frozen and its record is put back even when a write fails.
class QueryWalk
{
public:
    // The bookmark is taken before the walk moves the query, so it marks the record the caller was
    // on.
    explicit QueryWalk(engine::Query &query) : m_query(query), m_start(query.bookmark())
    {
        m_query.disableControls();
    }
    // Runs on each way out of FillFromQuery, exceptions included. The views are released first and
    // the record is restored after that.
    ~QueryWalk()
    {
        m_query.enableControls();
        m_query.gotoBookmark(m_start);
    }
    QueryWalk(const QueryWalk &) = delete;
    QueryWalk &operator=(const QueryWalk &) = delete;

private:
    engine::Query &m_query;
    engine::Query::Bookmark m_start;
};

} // namespace

void ReplaceText(xls::Workbook &book, const QString &marker, const QString &value)
{
    if (marker.isEmpty() || sameMarker(marker, value))
        return;
    const int rows = book.usedRows();
    const int columns = book.usedColumns();
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            QString text = markerAt(book, row, column);
            qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            while (at >= 0) {
                text.replace(at, marker.size(), value);
                at = text.indexOf(marker, at + value.size(), Qt::CaseInsensitive);
            }
            book.setText(row, column, cp1250::printed(text));
        }
    }
}

void FillFromQuery(xls::Workbook &book, engine::Query &query, const std::function<void()> &pump)
{
    if (!query.isActive())
        return;
    const int dataRow = takeDataRow(book);
    if (dataRow == 0)
        return;
    const QueryWalk walk(query);
    const std::vector<Slot> slots = slotsOf(book, dataRow, query.fieldNames());

    // All copies in one insertion: row by row would move the rows below once per record.
    const int count = query.eof() ? 0 : query.recordCount() - query.recNo();
    if (count > 0)
        book.insertRowCopies(dataRow, dataRow, dataRow, count);
    for (int k = 1; k <= count; ++k, query.next()) {
        const int row = dataRow + k - 1;
        for (const Slot &slot : slots) {
            if (slot.field.isEmpty()) {
                book.setNumber(row, slot.column, double(k));
                continue;
            }
            const engine::Value value = query.value(slot.field);
            if (value.isText())
                book.setText(row, slot.column, cp1250::printed(query.asString(slot.field)));
            else
                book.setNumber(row, slot.column, numberOf(value));
        }
        if (pump)
            pump();
    }
    book.deleteRows(dataRow + count, 1);
}

} // namespace reports
