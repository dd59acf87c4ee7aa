/*
 * Dates are formatted first and then quoted like other texts, so a"b comes out as "a b".
 */
#include "engine/sql/SqlLiteral.h"

#include "engine/dbf/Value.h"

namespace engine {

QString textLiteral(const QString &text)
{
    QString value = text;
    value.replace(QLatin1Char('"'), QLatin1Char(' '));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString dateLiteral(const QDate &date)
{
    return textLiteral(formatDate(date));
}

} // namespace engine
