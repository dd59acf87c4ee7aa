#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <variant>

namespace engine {

// dBASE field types the engine reads and writes (new tables use N, C and D).
enum class FieldType : char
{
    Numeric = 'N',
    Character = 'C',
    Date = 'D',
    Logical = 'L',
    Float = 'F'
};

struct FieldDef
{
    QByteArray name; // upper case, as stored in the descriptor
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;
};

// One cell value. Texts are code page 1250 bytes without their padding blanks;
// a blank numeric or date field is Null.
class Value
{
public:
    Value() = default;
    static Value number(double v) { return Value(v); }
    static Value text(QByteArray v) { return Value(std::move(v)); }
    static Value date(QDate v) { return v.isValid() ? Value(v) : Value(); }
    static Value boolean(bool v) { return Value(v); }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isNumber() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<QByteArray>(m_v); }
    bool isDate() const { return std::holds_alternative<QDate>(m_v); }
    bool isBool() const { return std::holds_alternative<bool>(m_v); }

    double toNumber() const { return isNumber() ? std::get<double>(m_v) : 0.0; }
    QByteArray toText() const { return isText() ? std::get<QByteArray>(m_v) : QByteArray(); }
    QDate toDate() const { return isDate() ? std::get<QDate>(m_v) : QDate(); }
    bool toBool() const { return isBool() && std::get<bool>(m_v); }

    bool operator==(const Value &o) const = default;

private:
    explicit Value(double v) : m_v(v) {}
    explicit Value(QByteArray v) : m_v(std::move(v)) {}
    explicit Value(QDate v) : m_v(v) {}
    explicit Value(bool v) : m_v(v) {}
    std::variant<std::monostate, double, QByteArray, QDate, bool> m_v;
};

// The shortest decimal form of a number: 12, 1250.5, -3.25 (no exponent, no trailing zeros).
QByteArray formatNumber(double v);

// The program's one date form, dd.MM.yyyy with the year in four digits: 05.03.2024. Empty for
// an invalid date (a blank date field) and for a year outside 1 to 9999, which no table holds.
QString formatDate(const QDate &date);
// The date a text in that form stands for; invalid for any other text.
QDate parseDate(const QString &text);

} // namespace engine
