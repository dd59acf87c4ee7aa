#include "reges/Localities.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace reges {

namespace {

enum Column
{
    kCode = 0,
    kName = 1,
    kCounty = 3,
    kAbove = 4,
    kLevel = 6,
};

QString withoutPrefix(const QString &key, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        if (key.startsWith(prefix + QLatin1Char(' ')))
            return key.mid(prefix.size() + 1);
    }
    return key;
}

// "SECTOR 3", "SECTORUL 3", "SECT 3", "S3", "S 3", alone or after "BUCURESTI".
int sectorIn(const QString &key)
{
    static const QRegularExpression sector(
        QStringLiteral("(?:^|\\s)(?:SECTORUL|SECTOR|SECT|S)\\s*\\.?\\s*([1-6])$"));
    const QRegularExpressionMatch m = sector.match(key);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool isBucharest(const QString &key)
{
    return key == QLatin1String("BUCURESTI") || key.startsWith(QLatin1String("BUCURESTI ")) ||
           key == QLatin1String("MUNICIPIUL BUCURESTI");
}

} // namespace

QString comparableName(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out.append(c == QLatin1Char('-') || c == QLatin1Char('.') ? QLatin1Char(' ') : c.toUpper());
    }
    return out.simplified();
}

Localities::Localities(const QByteArray &csv)
{
    struct Row
    {
        int code, county, above, level;
        QString name;
    };
    std::vector<Row> rows;
    QHash<int, QString> names;
    QHash<int, QString> counties;
    const QList<QByteArray> lines = csv.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(',');
        if (fields.size() <= kLevel)
            continue;
        Row row{fields[kCode].toInt(), fields[kCounty].toInt(), fields[kAbove].toInt(),
                fields[kLevel].toInt(), QString::fromUtf8(fields[kName])};
        names.insert(row.code, row.name);
        if (row.level == 1) {
            static const QStringList prefixes = {QStringLiteral("JUDEŢUL"),
                                                 QStringLiteral("MUNICIPIUL")};
            QString county = row.name;
            for (const QString &prefix : prefixes) {
                if (county.startsWith(prefix + QLatin1Char(' ')))
                    county = county.mid(prefix.size() + 1);
            }
            counties.insert(row.county, county);
        }
        rows.push_back(std::move(row));
    }
    for (const Row &row : rows) {
        if (row.level != 3)
            continue;
        const QString county = counties.value(row.county);
        m_entries.push_back({{row.code, row.name, names.value(row.above), county},
                             comparableName(row.name),
                             comparableName(county)});
    }
    if (m_entries.empty())
        throw std::runtime_error("the register of localities is empty");
    for (int i = 0; i < int(m_entries.size()); ++i) {
        m_byKey[m_entries[i].key].push_back(i);
        m_byCode.insert(m_entries[i].locality.code, i);
        m_countyKeys.insert(m_entries[i].countyKey);
    }
}

const Localities &Localities::carried()
{
    static const Localities localities([] {
        QFile file(QStringLiteral(":/reges/siruta.csv"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the register of localities is not carried");
        return file.readAll();
    }());
    return localities;
}

std::vector<const Locality *> Localities::match(const QString &locality,
                                                const QString &county) const
{
    static const QStringList placePrefixes = {QStringLiteral("MUNICIPIUL"), QStringLiteral("MUN"),
                                              QStringLiteral("ORASUL"),     QStringLiteral("ORAS"),
                                              QStringLiteral("COMUNA"),     QStringLiteral("COM"),
                                              QStringLiteral("SATUL"),      QStringLiteral("SAT")};
    static const QStringList countyPrefixes = {QStringLiteral("JUDETUL"), QStringLiteral("JUD")};
    const QString place = withoutPrefix(comparableName(locality), placePrefixes);
    const QString area = withoutPrefix(comparableName(county), countyPrefixes);

    std::vector<const Locality *> found;
    // The register's counties list Bucharest's sectors as counties of their own.
    const bool sectorAsCounty =
        sectorIn(area) > 0 && (place.isEmpty() || area.startsWith(QLatin1String("SECTOR")));
    const bool bucharest = isBucharest(place) || isBucharest(area) || sectorAsCounty;
    if (bucharest) {
        const int sector = std::max(sectorIn(place), sectorIn(area));
        for (const Entry &e : m_entries) {
            if (e.countyKey != QLatin1String("BUCURESTI"))
                continue;
            if (sector == 0 || e.key.endsWith(QLatin1Char(' ') + QString::number(sector)))
                found.push_back(&e.locality);
        }
        return found;
    }
    // A county the register does not know (a typing error) narrows nothing.
    const bool knownCounty = m_countyKeys.contains(area);
    for (const int i : m_byKey.value(place)) {
        if (!knownCounty || m_entries[i].countyKey == area)
            found.push_back(&m_entries[i].locality);
    }
    return found;
}

const Locality *Localities::byCode(int code) const
{
    const auto it = m_byCode.constFind(code);
    return it == m_byCode.constEnd() ? nullptr : &m_entries[*it].locality;
}

std::vector<const Locality *> Localities::startingWith(const QString &text, std::size_t limit) const
{
    const QString key = comparableName(text);
    std::vector<const Locality *> found;
    for (const Entry &e : m_entries) {
        if (found.size() >= limit)
            break;
        if (e.key.startsWith(key))
            found.push_back(&e.locality);
    }
    return found;
}

} // namespace reges
