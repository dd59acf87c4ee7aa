#include "engine/sql/SqlValue.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"

#include <cstring>

namespace engine::sql {

namespace {

// Cuts blanks only: tabs and leading blanks stay, and text of nothing but blanks becomes empty.
QByteArray trimmedRight(QByteArray text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text.truncate(n);
    return text;
}

} // namespace

int compareTexts(QByteArrayView a, QByteArrayView b)
{
    qsizetype na = a.size();
    while (na > 0 && a[na - 1] == ' ')
        --na;
    qsizetype nb = b.size();
    while (nb > 0 && b[nb - 1] == ' ')
        --nb;
    const qsizetype common = std::min(na, nb);
    // memcmp compares unsigned bytes, so the order is that of the stored codes and not of any
    // language's alphabet. It is skipped when either text is empty after the blanks are cut.
    const int c = common > 0 ? std::memcmp(a.constData(), b.constData(), size_t(common)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    // The shared part is equal, so the shorter text comes first: "AB  " against "ABC" gives -1,
    // against "AB" 0.
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

namespace {

template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString quoted(const QByteArray &text)
{
    return QLatin1Char('"') + cp1250::decode(text) + QLatin1Char('"');
}

QString fieldName(const FieldDef &field)
{
    return QString::fromLatin1(field.name);
}

} // namespace

QDate parseDate(const QByteArray &text)
{
    // d.M.yyyy or dd.MM.yyyy, nothing else.
    const QByteArray t = text.trimmed();
    // One slot each for day, month and year: "5.3.2024" ends as parts {5, 3, 2024} with digits {1,
    // 1, 4}.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (const char c : t) {
        // A dot must follow at least one digit, so ".3.2024" and "5..2024" are refused. The limit
        // of four digits also keeps the numbers far from overflow.
        if (c == '.' && part < 2 && digits[part] > 0) {
            ++part;
        } else if (c >= '0' && c <= '9' && digits[part] < 4) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits[part];
        } else {
            return {};
        }
    }
    // The year needs all four digits: "5.3.24" is refused rather than given a century.
    if (part != 2 || digits[0] > 2 || digits[1] > 2 || digits[2] != 4)
        return {};
    return QDate(parts[2], parts[1], parts[0]); // invalid when the day or month is impossible
}

int kindRank(const Value &v)
{
    if (v.isNull())
        return 0;
    if (v.isNumber())
        return 1;
    if (v.isDate())
        return 2;
    if (v.isText())
        return 3;
    return 4;
}

std::optional<int> compareValues(const Value &a, const Value &b)
{
    // Two Nulls have no answer either, so a caller must check the optional before using it.
    if (a.isNull() || b.isNull() || kindRank(a) != kindRank(b))
        return std::nullopt;
    if (a.isNumber())
        return threeWay(a.toNumber(), b.toNumber());
    if (a.isDate())
        return threeWay(a.toDate().toJulianDay(), b.toDate().toJulianDay());
    if (a.isText())
        return compareTexts(a.toText(), b.toText());
    // Only booleans are left here; false comes before true.
    return threeWay(a.toBool(), b.toBool());
}

int orderValues(const Value &a, const Value &b)
{
    const int ra = kindRank(a);
    const int rb = kindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    // Two Nulls tie here because compareValues would give no answer for them. For other equal
    // ranks it always has one, so the dereference holds.
    return ra == 0 ? 0 : *compareValues(a, b);
}

Value literalFor(const Literal &literal, const FieldDef &field)
{
    if (literal.kind == Literal::Null)
        return Value();
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        if (literal.kind == Literal::Number)
            return Value::number(literal.number);
        const QByteArray text = literal.text.trimmed();
        if (text.isEmpty())
            return Value();
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            throw EngineError(QStringLiteral("Not a number for column %1: %2")
                                  .arg(fieldName(field), quoted(literal.text)));
        return Value::number(v);
    }
    case FieldType::Date: {
        if (literal.kind == Literal::Number)
            throw EngineError(
                QStringLiteral("Not a date for column %1: %2")
                    .arg(fieldName(field), QString::fromLatin1(formatNumber(literal.number))));
        ;
        if (literal.text.trimmed().isEmpty())
            return Value();
        const QDate d = parseDate(literal.text);
        if (!d.isValid())
            throw EngineError(QStringLiteral("Not a date for column %1: %2")
                                  .arg(fieldName(field), quoted(literal.text)));
        return Value::date(d);
    }
    case FieldType::Logical: {
        const QByteArray t = literal.text.trimmed().toUpper();
        if (literal.kind == Literal::Number)
            return Value::boolean(literal.number != 0);
        if (t.isEmpty())
            return Value();
        return Value::boolean(t == "T" || t == "Y" || t == "TRUE");
    }
    case FieldType::Character:
        break;
    }
    if (literal.kind == Literal::Number)
        return Value::text(formatNumber(literal.number));
    return Value::text(trimmedRight(literal.text));
}

Value plainLiteral(const Literal &literal)
{
    switch (literal.kind) {
    case Literal::Number:
        return Value::number(literal.number);
    case Literal::Text:
        return Value::text(trimmedRight(literal.text));
    case Literal::Null:
        break;
    }
    return Value();
}

} // namespace engine::sql
