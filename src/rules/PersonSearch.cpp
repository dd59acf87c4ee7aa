#include "rules/PersonSearch.h"

#include "core/DataModule.h"
#include "engine/dbf/Cp1250.h"
#include "engine/dbf/Parallel.h"
#include "engine/sql/ParallelSort.h"
#include "engine/sql/Query.h"
#include "engine/sql/SqlError.h"
#include "rules/TextRanks.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace people {

namespace {

// Employees read or folded per range of work: an office's are spread over every core.
constexpr qint64 kPeoplePerRange = 4 * 1024;

// By name, then unit name, then id; the place in the table settles what is left.
struct SortKey
{
    quint32 name;
    quint32 unit;
    qint64 employee;
    quint32 place;
};

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

struct PeopleTables
{
    engine::TablePtr units;
    engine::TablePtr employees;
};

PeopleTables readTables(DataModule &dm)
{
    namespace tables = core::tables;
    engine::TableStore &store = dm.session().tables();
    return {store.read(dm.tablePath(tables::units())),
            store.read(dm.tablePath(tables::employees()))};
}

// The columns are found as a query finds them, and one the table lacks throws as there.
int columnOf(const engine::DbfTable &table, const QString &name)
{
    const int field = table.fieldIndex(name.toUpper().toLatin1());
    if (field < 0)
        throw engine::sql::unknownColumn(name.toLatin1());
    return field;
}

// The records a query over the whole table has, in its order.
std::vector<int> liveRecords(const engine::DbfTable &table)
{
    std::vector<int> live;
    live.reserve(size_t(table.recordCount()));
    for (int r = 0; r < table.recordCount(); ++r) {
        if (!table.isDeleted(r))
            live.push_back(r);
    }
    return live;
}

qint64 idOf(const engine::DbfTable &table, int record, int field)
{
    return static_cast<qint64>(table.value(record, field).toNumber());
}

// What a query's asString gives, text fields decoded in place.
QString textOf(const engine::DbfTable &table, int record, int field)
{
    if (table.fields()[field].type == engine::FieldType::Character)
        return cp1250::decode(table.textBytes(record, field));
    return engine::asText(table.value(record, field));
}

// Straight from the pictures, decoding only the columns the finder shows or looks at.
PersonIndex readPeople(const engine::DbfTable &units, const engine::DbfTable &employees)
{
    namespace tables = core::tables;
    const int unitId = columnOf(units, tables::units().idColumn);
    const int unitName = columnOf(units, QStringLiteral("NUMEU"));
    QHash<qint64, QString> unitNames;
    for (const int r : liveRecords(units))
        unitNames.insert(idOf(units, r, unitId), textOf(units, r, unitName));

    const int unit = columnOf(employees, tables::units().idColumn);
    const int employee = columnOf(employees, tables::employees().idColumn);
    const int name = columnOf(employees, QStringLiteral("NUME"));
    const int cnp = columnOf(employees, QStringLiteral("CNP"));
    const std::vector<int> live = liveRecords(employees);
    std::vector<Person> people(live.size());
    const QHash<qint64, QString> &names = unitNames;
    engine::Parallel::forRanges(qint64(live.size()), kPeoplePerRange,
                                [&](qint64 begin, qint64 end) {
                                    for (qint64 i = begin; i < end; ++i) {
                                        const int r = live[size_t(i)];
                                        Person &person = people[size_t(i)];
                                        person.unitId = idOf(employees, r, unit);
                                        person.employeeId = idOf(employees, r, employee);
                                        person.name = textOf(employees, r, name);
                                        person.cnp = textOf(employees, r, cnp).trimmed();
                                        person.unitName = names.value(person.unitId);
                                    }
                                });
    return PersonIndex(std::move(people));
}

} // namespace

PersonIndex::PersonIndex(std::vector<Person> people)
{
    const size_t n = people.size();
    std::vector<QString> searchNames(n);
    engine::Parallel::forRanges(qint64(n), kPeoplePerRange, [&](qint64 begin, qint64 end) {
        for (qint64 i = begin; i < end; ++i)
            searchNames[size_t(i)] = SearchForm(people[size_t(i)].name);
    });
    std::vector<const QString *> names(n);
    std::vector<const QString *> unitNames(n);
    for (size_t i = 0; i < n; ++i) {
        names[i] = &searchNames[i];
        unitNames[i] = &people[i].unitName;
    }
    const std::vector<quint32> nameRanks = TextRanks(names);
    const std::vector<quint32> unitRanks = TextRanks(unitNames);
    std::vector<SortKey> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = {nameRanks[i], unitRanks[i], people[i].employeeId, quint32(i)};
    engine::sql::parallelSort(keys, [](const SortKey &a, const SortKey &b) {
        return std::tie(a.name, a.unit, a.employee, a.place) <
               std::tie(b.name, b.unit, b.employee, b.place);
    });
    m_entries.resize(n);
    engine::Parallel::forRanges(qint64(n), kPeoplePerRange, [&](qint64 begin, qint64 end) {
        for (qint64 k = begin; k < end; ++k) {
            const quint32 i = keys[size_t(k)].place;
            m_entries[size_t(k)] = {std::move(people[i]), std::move(searchNames[i])};
        }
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
    const PeopleTables tables = readTables(dm);
    return readPeople(*tables.units, *tables.employees);
}

void PeopleReader::refresh(DataModule &dm)
{
    // The pictures read are those whose serials are kept, so a change made after them is
    // read next time.
    const PeopleTables tables = readTables(dm);
    const quint64 units = tables.units->serial();
    const quint64 employees = tables.employees->serial();
    if (units != m_units || employees != m_employees) {
        m_index = std::make_shared<const PersonIndex>(readPeople(*tables.units, *tables.employees));
        m_units = units;
        m_employees = employees;
    }
}

} // namespace people
