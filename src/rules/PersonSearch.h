#pragma once

#include "rules/SearchForm.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <unordered_map>
#include <vector>

class DataModule;

namespace engine {
class DbfTable;
}

// Finding employees of every unit by a part of the name or the start of the personal code.
namespace people {

struct Person
{
    qint64 unitId = 0;
    qint64 employeeId = 0;
    QString name;
    QString cnp;
    QString unitName;
};

// The employees of a database folder, read once, searched many times. Their texts are kept
// in one piece; the people of the matches are made as they are first found, so an index is
// used from one thread at a time.
class PersonIndex
{
public:
    PersonIndex() = default;
    explicit PersonIndex(std::vector<Person> people);
    // The live employees of the pictures, their unit names from units.
    static PersonIndex fromTables(const engine::DbfTable &units, const engine::DbfTable &employees);
    // Text of digits only is the start of a personal code; any other text is a part of the
    // name. Blank text finds nobody. Matches come by name, then unit; at most limit of them.
    std::vector<const Person *> find(const QString &text, int limit) const;

private:
    // The texts of one employee to index, unit the place of its unit's name.
    struct Row
    {
        qint64 unitId = 0;
        qint64 employeeId = 0;
        quint32 unit = 0;
        QStringView name;
        QStringView cnp;
        QStringView searchName;
    };
    // The rows of the places in used.
    PersonIndex(const std::vector<Row> &rows, const std::vector<quint32> &used,
                std::vector<QString> unitNames);

    struct Span
    {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    struct Entry
    {
        qint64 unitId = 0;
        qint64 employeeId = 0;
        quint32 unit = 0; // of m_unitNames
        Span name;
        Span cnp;
        Span searchName;
    };
    QStringView text(Span span) const { return QStringView(m_texts).sliced(span.at, span.size); }
    const Person &person(size_t entry) const;

    QString m_texts;
    std::vector<QString> m_unitNames;                   // by name
    std::vector<Entry> m_entries;                       // by name, then unit
    mutable std::unordered_map<size_t, Person> m_found; // by entry
};

PersonIndex ReadPeople(DataModule &dm);

// The people of a database folder for a search field: read again only when the units or the
// employees table is no longer the picture they were read from (the table store brings a
// picture up to date whenever any program changed the file, ours or another), so a search
// that follows no change costs its matches only.
class PeopleReader
{
public:
    void refresh(DataModule &dm);
    // Shared, so matches found in an index stay valid after a refresh replaced it.
    std::shared_ptr<const PersonIndex> index() const { return m_index; }

private:
    quint64 m_units = 0;
    quint64 m_employees = 0;
    std::shared_ptr<const PersonIndex> m_index = std::make_shared<PersonIndex>();
};

} // namespace people
