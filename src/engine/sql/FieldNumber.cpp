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

double fieldNumber(const FieldDef &field, const char *bytes)
{
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        double v;
        return wholeNumber(bytes, field.width, v) ? v : general(field, bytes);
    }
    case FieldType::Date: {
        const int y = digits(bytes, 4);
        const int m = digits(bytes + 4, 2);
        const int d = digits(bytes + 6, 2);
        const QDate date = y > 0 && m >= 0 && d >= 0 ? QDate(y, m, d) : QDate();
        return date.isValid() ? double(date.toJulianDay()) : std::nan("");
    }
    default:
        return std::nan("");
    }
}

} // namespace engine::sql
