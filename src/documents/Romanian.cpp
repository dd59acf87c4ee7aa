#include "documents/Romanian.h"

#include <QRegularExpression>

namespace documents::romanian {

QString plain(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString letters;
    letters.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            letters.append(c);
    // The cedilla forms the tables keep decompose with a mark too; what is left is ASCII.
    return letters.trimmed().toUpper();
}

QString count(qint64 n, const QString &one, const QString &many)
{
    if (n == 1)
        return QStringLiteral("1 ") + one;
    const qint64 rest = n % 100;
    const bool withDe = n != 0 && (rest == 0 || rest >= 20);
    return QString::number(n) + (withDe ? QStringLiteral(" de ") : QStringLiteral(" ")) + many;
}

bool isBucharest(const QString &locality, const QString &county)
{
    return plain(county).contains(QLatin1String("BUCURESTI")) ||
           plain(locality).contains(QLatin1String("BUCURESTI")) ||
           plain(locality).startsWith(QLatin1String("SECTOR"));
}

namespace {

QString sectorOf(const QString &locality)
{
    static const QRegularExpression sector(QStringLiteral("SECTOR(?:UL)?\\s*([1-6])"));
    const QRegularExpressionMatch m = sector.match(plain(locality));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString countyName(const QString &locality, const QString &county)
{
    return isBucharest(locality, county) ? QStringLiteral("București") : county.trimmed();
}

} // namespace

QString place(const QString &locality, const QString &county)
{
    if (isBucharest(locality, county)) {
        const QString sector = sectorOf(locality);
        return QStringLiteral("municipiul București") +
               (sector.isEmpty() ? QString() : QStringLiteral(", sectorul ") + sector);
    }
    QStringList parts;
    if (!locality.trimmed().isEmpty())
        parts << locality.trimmed();
    if (!county.trimmed().isEmpty())
        parts << QStringLiteral("județul ") + county.trimmed();
    return parts.join(QStringLiteral(", "));
}

QString inspectorate(const QString &locality, const QString &county)
{
    return QStringLiteral("Inspectoratul Teritorial de Muncă ") + countyName(locality, county);
}

QString tribunal(const QString &locality, const QString &county)
{
    const QString name = countyName(locality, county);
    return name.isEmpty()
               ? QStringLiteral("tribunalul în a cărui rază își are domiciliul salariatul")
               : QStringLiteral("Tribunalul ") + name;
}

} // namespace documents::romanian
