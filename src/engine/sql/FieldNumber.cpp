#include "engine/sql/FieldNumber.h"

#include "engine/dbf/DbfTable.h"

#include <cmath>

namespace engine::sql {
namespace {

// More digits than this may not be held exactly by a double: the general reading rounds them.
constexpr int kExactDigits = 15;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional '+', an optional '-', digits, between padding; false for anything else.
bool wholeNumber(const char *p, int width, double &out)
{
    QByteArrayView t = trimmedField(p, width);
    if (t.startsWith('+'))
        t = t.sliced(1);
    const bool negative = t.startsWith('-');
    if (negative)
        t = t.sliced(1);
    if (t.isEmpty() || t.size() > kExactDigits)
        return false;
    qint64 v = 0;
    for (const char c : t) {
        if (!isDigit(c))
            return false;
        v = v * 10 + (c - '0');
    }
    out = negative ? -double(v) : double(v);
    return true;
}

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (!isDigit(p[i]))
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The day number QDate gives a valid date of a positive year, NaN for anything else,
// worked out from the digits: a table's first read does this for every record.
double dayNumber(int y, int m, int d)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y <= 0 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && isLeap(y)))
        return std::nan("");
    const int a = (14 - m) / 12;
    const qint64 years = qint64(y) + 4800 - a;
    const qint64 months = m + 12 * a - 3;
    return double(d + (153 * months + 2) / 5 + 365 * years + years / 4 - years / 100 + years / 400 -
                  32045);
}

double general(const FieldDef &field, const char *bytes)
{
    const Value v = decodeField(field, bytes);
    if (v.isNumber())
        return v.toNumber();
    if (v.isDate())
        return double(v.toDate().toJulianDay());
    return std::nan("");
}

} // namespace

bool comparesAsNumber(FieldType type)
{
    return type == FieldType::Numeric || type == FieldType::Float || type == FieldType::Date;
}

double fieldNumber(const FieldDef &field, const char *bytes)
{
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        double v;
        return wholeNumber(bytes, field.width, v) ? v : general(field, bytes);
    }
    case FieldType::Date: {
        return dayNumber(digits(bytes, 4), digits(bytes + 4, 2), digits(bytes + 6, 2));
    }
    default:
        return std::nan("");
    }
}

} // namespace engine::sql
