#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Numbers kept in settings files: decimal texts with "." held in memory as 64-bit counts of
// ten-thousandths (1.0005 is 10005).
namespace core::fixedpoint {

constexpr qint64 One = 10000;

// A decimal text ("42", "-1.5", "12.", ".25", blanks around allowed) to ten-thousandths,
// rounding further decimals half to even. Empty text, anything else (exponents, commas, a
// second point) and values beyond 64 bits read as 0.
qint64 parse(const QByteArray &text);
// The same, with nullopt where parse reads 0 for want of a number.
std::optional<qint64> tryParse(const QByteArray &text);

// The shortest decimal text: 420000 -> "42", 10005 -> "1.0005", 125000 -> "12.5".
QByteArray format(qint64 value);

} // namespace core::fixedpoint
