#include "rules/NumericRules.h"

#include "engine/dbf/Value.h"
#include "rules/TextChecks.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct NumberDigits
{
    QString whole;
    QString fraction;
};

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// The digits of whole written with a dot between thousands: a first group of one to three
// digits, then groups of exactly three. An unfinished text may end in a shorter group.
std::optional<QString> ungrouped(QStringView whole, bool unfinished)
{
    const QList<QStringView> groups = whole.split(u'.');
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QStringView g = groups.at(i);
        const bool last = i + 1 == groups.size();
        const bool sized = i == 0 ? !g.isEmpty() && g.size() <= 3
                                  : g.size() == 3 || (unfinished && last && g.size() < 3);
        if (!sized || !allDigits(g))
            return std::nullopt;
        digits += g;
    }
    return digits;
}

// The ways text can be read; an unfinished text may have two (a lone dot before three digits
// separates thousands once the text is whole, and may still become a decimal mark).
QList<NumberDigits> readings(const QString &text, bool unfinished)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0) {
        const QStringView fraction = QStringView(text).mid(comma + 1);
        const QStringView left = QStringView(text).left(comma);
        const auto whole =
            allDigits(left) ? std::optional(left.toString()) : ungrouped(left, false);
        if (!whole || !allDigits(fraction) || (whole->isEmpty() && fraction.isEmpty()))
            return {};
        return {{*whole, fraction.toString()}};
    }
    const qsizetype dots = text.count(u'.');
    if (dots == 0)
        return allDigits(text) && !text.isEmpty() ? QList<NumberDigits>{{text, {}}}
                                                  : QList<NumberDigits>{};
    QList<NumberDigits> out;
    if (const auto grouped = ungrouped(text, unfinished)) {
        const qsizetype dot = text.indexOf(u'.');
        const bool thousands = dots > 1 || text.size() - dot - 1 == 3;
        if (thousands || unfinished)
            out.append({*grouped, {}});
    }
    if (dots == 1) {
        const qsizetype dot = text.indexOf(u'.');
        const QStringView whole = QStringView(text).left(dot);
        const QStringView fraction = QStringView(text).mid(dot + 1);
        const bool thousands = !whole.isEmpty() && whole.size() <= 3 && fraction.size() == 3;
        if (allDigits(whole) && allDigits(fraction) && (!thousands || unfinished) &&
            !(whole.isEmpty() && fraction.isEmpty()))
            out.append({whole.toString(), fraction.toString()});
    }
    return out;
}

} // namespace

bool NumericTextAllowed(const QString &text, int maskInt, int maskZec, int maxLength)
{
    if (maxLength > 0 && text.size() > maxLength)
        return false;
    if (text.startsWith(QLatin1String("00")))
        return false;
    if (text.isEmpty())
        return true;
    if (maskZec <= 0)
        return allDigits(text) && text.size() <= maskInt;
    const QList<NumberDigits> ways = readings(text, true);
    return std::any_of(ways.begin(), ways.end(), [&](const NumberDigits &d) {
        return d.whole.size() <= maskInt && d.fraction.size() <= maskZec;
    });
}

std::optional<double> ReadTypedNumber(const QString &text)
{
    const QList<NumberDigits> ways = readings(text, false);
    if (ways.size() != 1)
        return std::nullopt;
    const NumberDigits &d = ways.front();
    return (QStringLiteral("0") + d.whole + QLatin1Char('.') + d.fraction + QLatin1Char('0'))
        .toDouble();
}

QString RomanianNumber(double value, int decimals)
{
    const QString plain = QString::number(std::fabs(value), 'f', std::max(decimals, 0));
    const qsizetype point = plain.indexOf(u'.');
    const QString whole = point < 0 ? plain : plain.left(point);
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out.append(u'.');
        out.append(whole.at(i));
    }
    if (point >= 0)
        out += QLatin1Char(',') + plain.mid(point + 1);
    const bool nonZero =
        std::any_of(plain.begin(), plain.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    const bool negative = value < 0 && nonZero;
    return negative ? QLatin1Char('-') + out : out;
}

double NumericValue(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

QString ShortestNumber(double value)
{
    return QString::fromLatin1(engine::formatNumber(value));
}
