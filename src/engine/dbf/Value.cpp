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
    int y = 0;
    int m = 0;
    int d = 0;
    date.getDate(&y, &m, &d);
    if (!date.isValid() || y < 1 || y > 9999)
        return {};
    // By hand: the general date formatter is slow for a list of many thousand rows.
    const char16_t text[10] = {
        char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10),       u'.',
        char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'.',
        char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
        char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QDate parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    return formatDate(date) == text ? date : QDate();
}

} // namespace engine
