#include "rules/PersonSearch.h"

#include "core/DataModule.h"
#include "rules/EachRow.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace people {

namespace {

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QString SearchForm(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

PersonIndex::PersonIndex(std::vector<Person> people)
{
    m_entries.reserve(people.size());
    for (Person &person : people) {
        QString searchName = SearchForm(person.name);
        m_entries.push_back({std::move(person), std::move(searchName)});
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.searchName, a.person.unitName, a.person.employeeId) <
               std::tie(b.searchName, b.person.unitName, b.person.employeeId);
    });
}

std::vector<const Person *> PersonIndex::find(const QString &text, int limit) const
{
    std::vector<const Person *> found;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return found;
    const bool byCode = allDigits(wanted);
    const QString searched = byCode ? wanted : SearchForm(wanted);
    for (const Entry &entry : m_entries) {
        if (static_cast<int>(found.size()) >= limit)
            break;
        const bool match =
            byCode ? entry.person.cnp.startsWith(searched) : entry.searchName.contains(searched);
        if (match)
            found.push_back(&entry.person);
    }
    return found;
}

PersonIndex ReadPeople(DataModule &dm)
{
    namespace tables = core::tables;
    const auto id = [](const engine::Query &q, const tables::TableDef &table) {
        return static_cast<qint64>(q.value(table.idColumn).toNumber());
    };
    QHash<qint64, QString> units;
    EachRow(dm, tables::units(), [&](const engine::Query &q) {
        units.insert(id(q, tables::units()), q.asString(QStringLiteral("NUMEU")));
    });
    std::vector<Person> people;
    EachRow(dm, tables::employees(), [&](const engine::Query &q) {
        const qint64 unit = id(q, tables::units());
        people.push_back({unit, id(q, tables::employees()), q.asString(QStringLiteral("NUME")),
                          q.asString(QStringLiteral("CNP")).trimmed(), units.value(unit)});
    });
    return PersonIndex(std::move(people));
}

void PeopleReader::refresh(DataModule &dm)
{
    namespace tables = core::tables;
    engine::TableStore &store = dm.session().tables();
    // Taken before the reading, so a change made meanwhile is read again next time.
    const quint64 units = store.read(dm.tablePath(tables::units()))->serial();
    const quint64 employees = store.read(dm.tablePath(tables::employees()))->serial();
    if (units != m_units || employees != m_employees) {
        m_index = std::make_shared<const PersonIndex>(ReadPeople(dm));
        m_units = units;
        m_employees = employees;
    }
}

} // namespace people
