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
#include <deque>
#include <numeric>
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

// Room for one text of each record of a text column, where it is decoded in place.
struct TextRoom
{
    TextRoom(const engine::DbfTable &table, int column)
        : field(column), width(table.fields()[column].width),
          inPlace(table.fields()[column].type == engine::FieldType::Character),
          room(inPlace ? new char16_t[size_t(table.recordCount()) * size_t(width)] : nullptr)
    {
    }
    char16_t *at(int record) const { return room.get() + size_t(record) * size_t(width); }

    int field;
    int width;
    bool inPlace;                     // else its texts are made as strings
    std::unique_ptr<char16_t[]> room; // left as it is taken: each range touches its own part
};

} // namespace

PersonIndex::PersonIndex(std::vector<Person> people)
{
    std::vector<QString> searchNames(people.size());
    std::vector<Row> rows(people.size());
    std::vector<QString> unitNames;
    QHash<QString, quint32> unitOf;
    for (size_t i = 0; i < people.size(); ++i) {
        const Person &p = people[i];
        auto unit = unitOf.constFind(p.unitName);
        if (unit == unitOf.constEnd()) {
            unit = unitOf.insert(p.unitName, quint32(unitNames.size()));
            unitNames.push_back(p.unitName);
        }
        searchNames[i] = SearchForm(p.name);
        rows[i] = {p.unitId, p.employeeId, *unit, p.name, p.cnp, searchNames[i]};
    }
    std::vector<quint32> all(rows.size());
    std::iota(all.begin(), all.end(), 0);
    *this = PersonIndex(rows, all, std::move(unitNames));
}

PersonIndex::PersonIndex(const std::vector<Row> &rows, const std::vector<quint32> &used,
                         std::vector<QString> unitNames)
    : m_unitNames(std::move(unitNames))
{
    const size_t n = used.size();
    std::vector<QStringView> names(n);
    for (size_t i = 0; i < n; ++i)
        names[i] = rows[used[i]].searchName;
    const std::vector<quint32> nameRanks = TextRanks(names);
    const std::vector<quint32> unitRanks =
        TextRanks(std::vector<QStringView>(m_unitNames.begin(), m_unitNames.end()));
    std::vector<SortKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
        const Row &row = rows[used[i]];
        keys[i] = {nameRanks[i], unitRanks[row.unit], row.employeeId, used[i]};
    }
    engine::sql::parallelSort(keys, [](const SortKey &a, const SortKey &b) {
        return std::tie(a.name, a.unit, a.employee, a.place) <
               std::tie(b.name, b.unit, b.employee, b.place);
    });
    // Each entry's texts follow those of the entry before: their sizes first, then their places.
    std::vector<qsizetype> at(n + 1);
    engine::Parallel::forRanges(qint64(n), kPeoplePerRange, [&](qint64 begin, qint64 end) {
        for (qint64 k = begin; k < end; ++k) {
            const Row &row = rows[keys[size_t(k)].place];
            at[size_t(k) + 1] = row.name.size() + row.cnp.size() + row.searchName.size();
        }
    });
    std::partial_sum(at.begin(), at.end(), at.begin());
    m_texts = QString(at[n], Qt::Uninitialized);
    m_entries.resize(n);
    QChar *texts = m_texts.data();
    engine::Parallel::forRanges(qint64(n), kPeoplePerRange, [&](qint64 begin, qint64 end) {
        for (qint64 k = begin; k < end; ++k) {
            const Row &row = rows[keys[size_t(k)].place];
            qsizetype to = at[size_t(k)];
            const auto place = [&](QStringView text) {
                std::copy(text.begin(), text.end(), texts + to);
                const Span span{to, text.size()};
                to += text.size();
                return span;
            };
            m_entries[size_t(k)] = {row.unitId,      row.employeeId, row.unit,
                                    place(row.name), place(row.cnp), place(row.searchName)};
        }
    });
}

// In one pass over the employees on every core, which reads the ids and decodes and folds the
// texts of each record into room taken here: no string is made on the pool's threads, each of
// which would cost a lock to free from this one. Columns that are not texts, and names the
// code page's table does not fold, are made strings here afterwards.
PersonIndex PersonIndex::fromTables(const engine::DbfTable &units,
                                    const engine::DbfTable &employees)
{
    namespace tables = core::tables;
    const int unitId = columnOf(units, tables::units().idColumn);
    const int unitName = columnOf(units, QStringLiteral("NUMEU"));
    // The last of the units of an id names it, as it would in a hash filled in record order;
    // an employee of no unit has the empty name that ends the list.
    std::vector<QString> unitNames;
    QHash<qint64, quint32> unitOf;
    for (const int r : liveRecords(units)) {
        unitOf.insert(idOf(units, r, unitId), quint32(unitNames.size()));
        unitNames.push_back(textOf(units, r, unitName));
    }
    const quint32 noUnit = quint32(unitNames.size());
    unitNames.emplace_back();
    const QHash<qint64, quint32> &unitOfId = unitOf;

    const int unit = columnOf(employees, tables::units().idColumn);
    const int employee = columnOf(employees, tables::employees().idColumn);
    const TextRoom names(employees, columnOf(employees, QStringLiteral("NUME")));
    const TextRoom searchNames(employees, names.field);
    const TextRoom cnps(employees, columnOf(employees, QStringLiteral("CNP")));
    const int cnpOffset = employees.header().offsets[size_t(cnps.field)];
    const int count = employees.recordCount();
    const size_t n = size_t(count);
    std::vector<Row> rows(n);
    std::vector<char> live(n);
    std::vector<char> folded(n);
    const auto decoded = [&](const TextRoom &texts, int r) {
        const QByteArrayView bytes = employees.textBytes(r, texts.field);
        cp1250::decode(bytes, texts.at(r));
        return QStringView(texts.at(r), bytes.size());
    };
    engine::Parallel::forRanges(count, kPeoplePerRange, [&](qint64 begin, qint64 end) {
        for (int r = int(begin); r < int(end); ++r) {
            employees.prefetchAhead(r, 0);
            employees.prefetchAhead(r, cnpOffset);
            if (employees.isDeleted(r))
                continue;
            live[size_t(r)] = 1;
            Row &row = rows[size_t(r)];
            row.unitId = idOf(employees, r, unit);
            row.employeeId = idOf(employees, r, employee);
            row.unit = unitOfId.value(row.unitId, noUnit);
            if (names.inPlace) {
                row.name = decoded(names, r);
                folded[size_t(r)] = CodePageSearchForm(row.name, searchNames.at(r));
                row.searchName = QStringView(searchNames.at(r), row.name.size());
            }
            if (cnps.inPlace)
                row.cnp = decoded(cnps, r).trimmed();
        }
    });
    std::deque<QString> made;
    std::vector<quint32> used;
    used.reserve(n);
    for (int r = 0; r < count; ++r) {
        if (!live[size_t(r)])
            continue;
        used.push_back(quint32(r));
        Row &row = rows[size_t(r)];
        if (!names.inPlace)
            row.name = made.emplace_back(textOf(employees, r, names.field));
        if (!cnps.inPlace)
            row.cnp = made.emplace_back(textOf(employees, r, cnps.field).trimmed());
        if (!folded[size_t(r)])
            row.searchName = made.emplace_back(SearchForm(row.name.toString()));
    }
    return PersonIndex(rows, used, std::move(unitNames));
}

std::vector<const Person *> PersonIndex::find(const QString &text, int limit) const
{
    std::vector<const Person *> found;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return found;
    const bool byCode = allDigits(wanted);
    // Every word anywhere in the name, in any order: "mandru ingrid" finds MANDRU ANA-MARIA
    // INGRID.
    const QStringList words =
        byCode ? QStringList{wanted} : SearchForm(wanted).split(u' ', Qt::SkipEmptyParts);
    for (size_t k = 0; k < m_entries.size() && static_cast<int>(found.size()) < limit; ++k) {
        const Entry &entry = m_entries[k];
        const QStringView name = this->text(entry.searchName);
        const bool match =
            byCode ? this->text(entry.cnp).startsWith(wanted)
                   : std::all_of(words.begin(), words.end(),
                                 [name](const QString &word) { return name.contains(word); });
        if (match)
            found.push_back(&person(k));
    }
    return found;
}

const Person &PersonIndex::person(size_t entry) const
{
    auto it = m_found.find(entry);
    if (it == m_found.end()) {
        const Entry &e = m_entries[entry];
        it = m_found
                 .emplace(entry, Person{e.unitId, e.employeeId, text(e.name).toString(),
                                        text(e.cnp).toString(), m_unitNames[e.unit]})
                 .first;
    }
    return it->second;
}

PersonIndex ReadPeople(DataModule &dm)
{
    const PeopleTables tables = readTables(dm);
    return PersonIndex::fromTables(*tables.units, *tables.employees);
}

void PeopleReader::refresh(DataModule &dm)
{
    // The pictures read are those whose serials are kept, so a change made after them is
    // read next time.
    const PeopleTables tables = readTables(dm);
    const quint64 units = tables.units->serial();
    const quint64 employees = tables.employees->serial();
    if (units != m_units || employees != m_employees) {
        m_index = std::make_shared<const PersonIndex>(
            PersonIndex::fromTables(*tables.units, *tables.employees));
        m_units = units;
        m_employees = employees;
    }
}

} // namespace people
