#include "engine/sql/FieldNumber.h"

#include "engine/dbf/DbfTable.h"

#include <cmath>

namespace engine::sql {
namespace {

// More digits than this may not be held exactly by a double: the general reading rounds them.
constexpr int kExactDigits = 15;

bool isPad(char c)
{
    return c == ' ' || c == '\0';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Padding, an optional '+', an optional '-', digits, padding; false for anything else.
bool wholeNumber(const char *p, int width, double &out)
{
    int begin = 0;
    int end = width;
    while (begin < end && isPad(p[begin]))
        ++begin;
    while (end > begin && isPad(p[end - 1]))
        --end;
    if (begin < end && p[begin] == '+')
        ++begin;
    const bool negative = begin < end && p[begin] == '-';
    if (negative)
        ++begin;
    if (begin == end || end - begin > kExactDigits)
        return false;
    qint64 v = 0;
    for (int i = begin; i < end; ++i) {
        if (!isDigit(p[i]))
            return false;
        v = v * 10 + (p[i] - '0');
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
