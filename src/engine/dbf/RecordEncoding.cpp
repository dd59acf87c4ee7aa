// encodeRecord: values into the fixed-width bytes of one record.
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

QString columnName(const FieldDef &f)
{
    return QString::fromLatin1(f.name);
}

[[noreturn]] void mismatch(const FieldDef &f)
{
    throw EngineError(QStringLiteral("Value of the wrong type for column %1").arg(columnName(f)));
}

// Fixed notation with exactly `decimals` digits after the point, rounded half away from
// zero. Rounding works on the shortest decimal form of v, so 2.675 gives 2.68 although
// the double nearest to it lies just below.
QByteArray fixed(double v, int decimals)
{
    // The smallest finite doubles have the longest fixed form, about 326 characters, so any finite
    // value fits and the error code needs no check. encodeNumber turns away infinities and NaN
    // first.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    QByteArray digits(buf, res.ptr - buf);
    qsizetype point = digits.indexOf('.');
    if (point < 0) {
        point = digits.size();
        digits.append('.');
    }
    QByteArray intPart = digits.left(point);
    QByteArray frac = digits.mid(point + 1);
    // The first dropped digit alone decides: with two decimals, 2.675 has a 5 there and rounds up.
    const bool roundUp = frac.size() > decimals && frac[decimals] >= '5';
    frac = frac.left(decimals).leftJustified(decimals, '0');
    // Digits are joined without the point so that a carry can cross it: 9.995 at two decimals
    // becomes 999, then 000 with a 1 put in front, and is cut again as 10.00.
    QByteArray all = intPart + frac;
    if (roundUp) {
        qsizetype i = all.size() - 1;
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i < 0)
            all.prepend('1');
        else
            ++all[i];
    }
    QByteArray out = all.left(all.size() - decimals);
    if (decimals > 0)
        out += '.' + all.right(decimals);
    // A negative value that rounds to nothing loses its sign: -0.004 at two decimals gives 0.00.
    const bool zero = std::all_of(all.begin(), all.end(), [](char c) { return c == '0'; });
    if (v < 0 && !zero)
        out.prepend('-');
    return out;
}

void encodeNumber(char *dst, const FieldDef &f, const Value &v)
{
    if (!v.isNumber())
        mismatch(f);
    const double n = v.toNumber();
    if (!std::isfinite(n))
        throw EngineError(QStringLiteral("Value is not a number for column %1").arg(columnName(f)));
    // The width is checked after rounding, which can add a digit: 99.995 at two decimals becomes
    // 100.00 and no longer fits a width of 5.
    const QByteArray text = fixed(n, f.decimals);
    if (text.size() > f.width)
        throw EngineError(QStringLiteral("Value %1 does not fit column %2 (%3 wide)")
                              .arg(QString::fromLatin1(text), columnName(f))
                              .arg(f.width));
    // Right-aligned; the bytes to its left keep the spaces encodeRecord filled in.
    std::memcpy(dst + f.width - text.size(), text.constData(), size_t(text.size()));
}

void encodeDate(char *dst, const FieldDef &f, const Value &v)
{
    if (!v.isDate())
        mismatch(f);
    const QDate d = v.toDate();
    // A null QDate has year 0, so it is refused here too.
    if (d.year() < 1 || d.year() > 9999)
        throw EngineError(QStringLiteral("Date out of range for column %1").arg(columnName(f)));
    // Zero padding keeps the text at eight bytes: 7 March 987 gives 09870307.
    const QByteArray text = QByteArray::number(d.year()).rightJustified(4, '0') +
                            QByteArray::number(d.month()).rightJustified(2, '0') +
                            QByteArray::number(d.day()).rightJustified(2, '0');
    std::memcpy(dst, text.constData(), 8);
}

} // namespace

QByteArray encodeRecord(const QList<FieldDef> &fields, const std::vector<Value> &row)
{
    if (row.size() != size_t(fields.size()))
        throw EngineError(QStringLiteral("A row has %1 values for %2 columns")
                              .arg(row.size())
                              .arg(fields.size()));
    // One byte for the deletion flag ahead of the columns.
    qsizetype length = 1;
    for (const FieldDef &f : fields)
        length += f.width;
    // Spaces serve three ends: a flag that says not deleted, the padding of short values, and the
    // whole content of a null column.
    QByteArray record(length, ' ');
    char *dst = record.data() + 1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef &f = fields[i];
        const Value &v = row[size_t(i)];
        if (!v.isNull()) {
            switch (f.type) {
            case FieldType::Character:
                if (!v.isText())
                    mismatch(f);
                // Text longer than the column is cut without an error, whereas a number too wide
                // throws.
                std::memcpy(dst, v.toText().constData(),
                            size_t(std::min<qsizetype>(v.toText().size(), f.width)));
                break;
            case FieldType::Numeric:
            case FieldType::Float:
                encodeNumber(dst, f, v);
                break;
            case FieldType::Date:
                encodeDate(dst, f, v);
                break;
            case FieldType::Logical:
                if (!v.isBool())
                    mismatch(f);
                *dst = v.toBool() ? 'T' : 'F';
                break;
            }
        }
        // Null columns advance too, or later values would land in the wrong column.
        dst += f.width;
    }
    return record;
}

} // namespace engine
