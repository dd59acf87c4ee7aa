#pragma once

#include "engine/dbf/Value.h"
#include "engine/sql/SqlAst.h"

#include <optional>

namespace engine::sql {

// The date a statement writes as "dd.MM.yyyy"; invalid when the text is not one.
QDate parseDate(const QByteArray &text);

// Compares two values the way conditions do: numbers as numbers, dates as dates, texts byte by
// byte with trailing blanks ignored. No answer when either is Null or their kinds differ.
std::optional<int> compareValues(const Value &a, const Value &b);

// Texts byte by byte, trailing blanks ignored.
int compareTexts(QByteArrayView a, QByteArrayView b);

// The kind of a value: 0 Null, 1 number, 2 date, 3 text, 4 boolean. Values of different
// kinds never compare equal; sorting puts them in this order.
int kindRank(const Value &v);

// A total order for sorting: Null before everything, then numbers, dates, texts, booleans.
int orderValues(const Value &a, const Value &b);

// The value a literal stands for in a field: a quoted number in a numeric field is that number,
// a quoted "dd.MM.yyyy" in a date field is that date, an empty quote in either is Null.
// Throws EngineError when the literal cannot be such a value.
Value literalFor(const Literal &literal, const FieldDef &field);

// A literal compared with nothing typed: numbers stay numbers, texts stay texts.
Value plainLiteral(const Literal &literal);

} // namespace engine::sql
