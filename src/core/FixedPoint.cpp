#include "FixedPoint.h"

#include <limits>

namespace core::fixedpoint {

namespace {

constexpr int Decimals = 4;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<qint64> tryParse(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (text[begin] == '-' || text[begin] == '+')) {
        negative = text[begin] == '-';
        ++begin;
    }

    // The magnitude is gathered in ten-thousandths as an unsigned number so that the most
    // negative value still fits; digits past the fourth decimal only decide the rounding.
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 magnitude = 0;
    int digits = 0;
    int decimals = -1; // -1 until the point is seen
    int firstDropped = -1;
    bool droppedTail = false;
    for (qsizetype i = begin; i < end; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (decimals >= 0)
                return std::nullopt;
            decimals = 0;
            continue;
        }
        if (!isDigit(c))
            return std::nullopt;
        ++digits;
        if (decimals >= Decimals) {
            if (firstDropped < 0)
                firstDropped = c - '0';
            else if (c != '0')
                droppedTail = true;
            continue;
        }
        if (magnitude > (limit - (c - '0')) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(c - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (digits == 0)
        return std::nullopt;
    for (int d = decimals < 0 ? 0 : decimals; d < Decimals; ++d) {
        if (magnitude > limit / 10)
            return std::nullopt;
        magnitude *= 10;
    }
    if (firstDropped > 5 || (firstDropped == 5 && (droppedTail || magnitude % 2 == 1)))
        ++magnitude;

    if (magnitude > limit)
        return std::nullopt;
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    if (magnitude >= limit)
        return std::nullopt;
    return qint64(magnitude);
}

qint64 parse(const QByteArray &text)
{
    return tryParse(text).value_or(0);
}

QByteArray format(qint64 value)
{
    const bool negative = value < 0;
    // Negating after the unsigned cast keeps the smallest qint64 from overflowing.
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    QByteArray text = QByteArray::number(magnitude / One);
    quint64 fraction = magnitude % One;
    if (fraction != 0) {
        // Padding keeps the place value: 10005 leaves fraction 5, which must become "0005".
        QByteArray digits = QByteArray::number(fraction).rightJustified(Decimals, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        text += '.' + digits;
    }
    return negative ? '-' + text : text;
}

} // namespace core::fixedpoint
