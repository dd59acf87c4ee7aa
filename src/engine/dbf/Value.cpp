#include "engine/dbf/Value.h"

#include <cmath>

namespace engine {

QByteArray formatNumber(double v)
{
    if (v == 0.0 || !std::isfinite(v))
        return "0";
    // 15 significant digits are what a double holds exactly; then drop trailing zeros.
    QByteArray text =
        QByteArray::number(v, 'f', std::max(0, 14 - int(std::floor(std::log10(std::fabs(v))))));
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    if (text == "-0")
        return "0";
    return text;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    const QChar zero(u'0');
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.year(), 4, 10, zero);
}

} // namespace engine
