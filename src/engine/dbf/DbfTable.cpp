/*
 * Serves field values from the raw records of one table. parse() builds a picture from a file
 * image, and changed() derives one from an earlier picture and the records written since; both
 * finish the object before handing it out as const. A read goes from value() through fieldData()
 * and recordData(), which check the column and the record, to decodeField(), which picks a decoder
 * by column type. Bytes that make no number, date or logical give a null Value, not an error.
 */
#include "engine/dbf/DbfTable.h"

#include "engine/dbf/EngineError.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace engine {
namespace {

// Atomic, so pictures made on several threads still get different serials. The first one is 1,
// which leaves 0 to mean no origin.
std::atomic<quint64> pictureSerials{0};

bool isPad(char c)
{
    return c == ' ' || c == '\0';
}

// Leading blanks stay, as part of the text. A field of nothing but padding gives an empty view.
QByteArrayView withoutTrailingPad(const char *p, int width)
{
    int end = width;
    while (end > 0 && isPad(p[end - 1]))
        --end;
    return QByteArrayView(p, end);
}

Value decodeText(const char *p, int width)
{
    return Value::text(withoutTrailingPad(p, width).toByteArray());
}

// Digits with at most one point and a leading sign: what a numeric field may hold. The
// parser would also take "inf", "nan" and exponents, which no writer of these fields puts
// there and which would pass for huge or undefined numbers (an id re-seeded from MAX).
bool isPlainDecimal(QByteArrayView t)
{
    qsizetype i = t.startsWith('-') ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // An empty field, a lone '-' or a lone '.' has no digit and is refused; "5." and ".5" pass.
    return digit;
}

// Blank is Null; so is anything that is not a number (an overflow marker such as "***").
Value decodeNumber(const char *p, int width)
{
    QByteArrayView t = trimmedField(p, width);
    // from_chars takes no leading plus sign, so "+12" has to reach it as "12".
    if (t.startsWith('+'))
        t = t.sliced(1);
    if (!isPlainDecimal(t))
        return {};
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size())
        return {};
    return Value::number(v);
}

// Gives -1 as soon as a byte is not a digit, a blank included.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// yyyymmdd; blank, zero or impossible dates are Null.
Value decodeDate(const char *p)
{
    const int y = digits(p, 4);
    const int m = digits(p + 4, 2);
    const int d = digits(p + 6, 2);
    // Stops only non-digits and year 0. 20240230 goes on and makes an invalid QDate.
    if (y <= 0 || m < 0 || d < 0)
        return {};
    return Value::date(QDate(y, m, d));
}

Value decodeLogical(char c)
{
    switch (c) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return Value::boolean(true);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return Value::boolean(false);
    default:
        return {};
    }
}

} // namespace

std::shared_ptr<const DbfTable> DbfTable::parse(const QString &path, QByteArray file)
{
    DbfHeader header = DbfHeader::parse(path, file);
    // Taken out first, because header is moved from in the next statement.
    const int headerLength = header.headerLength;
    std::shared_ptr<DbfTable> t(new DbfTable(path, std::move(header), file.first(headerLength)));
    t->m_records = RecordPages(std::move(file), headerLength, int(t->m_header.recordLength),
                               int(t->m_header.recordCount));
    return t;
}

std::shared_ptr<const DbfTable> DbfTable::changed(const DbfTable &from, QByteArray header,
                                                  int count, const QByteArray &fresh,
                                                  const QHash<int, qsizetype> &placed)
{
    // The columns and offsets are those of from; the new header bytes are kept as given and not
    // parsed, so the count has to be set separately.
    std::shared_ptr<DbfTable> t(new DbfTable(from.m_path, from.m_header, std::move(header)));
    t->m_header.recordCount = count;
    t->m_records = from.m_records.changed(count, fresh, placed);
    t->m_origin = from.m_serial;
    t->m_changed.assign(placed.keyBegin(), placed.keyEnd());
    // A QHash yields its keys in no fixed order, and changedRecords() promises an ascending list.
    std::sort(t->m_changed.begin(), t->m_changed.end());
    return t;
}

DbfTable::DbfTable(const QString &path, DbfHeader header, QByteArray headerBytes)
    : m_path(path), m_header(std::move(header)), m_headerBytes(std::move(headerBytes)),
      m_serial(++pictureSerials)
{
}

// Compares exact bytes, so a name not in upper case is never found in a parsed table.
int DbfTable::fieldIndex(const QByteArray &upperName) const
{
    for (int i = 0; i < m_header.fields.size(); ++i) {
        if (m_header.fields[i].name == upperName)
            return i;
    }
    return -1;
}

// Reads of single records pass this range check. Deleted records count as inside the table.
const char *DbfTable::recordData(int record) const
{
    if (record < 0 || record >= m_header.recordCount)
        throw EngineError(QStringLiteral("Record %1 is outside table %2").arg(record).arg(m_path));
    return m_records.at(record);
}

QByteArrayView DbfTable::record(int record) const
{
    return QByteArrayView(recordData(record), m_header.recordLength);
}

void DbfTable::prefetchAhead(int record, int offset) const
{
    constexpr int kAhead = 12;
    // In a table of 100 records the last hint is given at record 87, for record 99.
    if (record + kAhead < recordCount())
        __builtin_prefetch(recordData(record + kAhead) + offset);
}

bool DbfTable::isDeleted(int record) const
{
    return *recordData(record) == '*';
}

const char *DbfTable::fieldData(int record, int field) const
{
    if (field < 0 || field >= m_header.fields.size())
        throw EngineError(QStringLiteral("Column %1 is outside table %2").arg(field).arg(m_path));
    return recordData(record) + m_header.offsets[size_t(field)];
}

Value DbfTable::value(int record, int field) const
{
    // Comes before fields[field] is used, since fieldData() is what checks the column number.
    const char *data = fieldData(record, field);
    return decodeField(m_header.fields[field], data);
}

// The view owns no bytes, so the picture must be kept alive while it is in use.
QByteArrayView DbfTable::textBytes(int record, int field) const
{
    const char *data = fieldData(record, field);
    return withoutTrailingPad(data, m_header.fields[field].width);
}

QByteArrayView trimmedField(const char *p, int width)
{
    int begin = 0;
    int end = width;
    // The test against end stops a field of nothing but padding at its width, which gives an empty
    // view.
    while (begin < end && isPad(p[begin]))
        ++begin;
    while (end > begin && isPad(p[end - 1]))
        --end;
    return QByteArrayView(p + begin, end - begin);
}

Value decodeField(const FieldDef &f, const char *p)
{
    switch (f.type) {
    case FieldType::Character:
        return decodeText(p, f.width);
    case FieldType::Numeric:
    case FieldType::Float:
        return decodeNumber(p, f.width);
    case FieldType::Date:
        return decodeDate(p);
    case FieldType::Logical:
        return decodeLogical(*p);
    }
    return {};
}

} // namespace engine
