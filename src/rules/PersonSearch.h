#pragma once

#include "rules/SearchForm.h"

#include <QString>

#include <memory>
#include <vector>

class DataModule;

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

// The employees of a database folder, read once, searched many times.
class PersonIndex
{
public:
    PersonIndex() = default;
    explicit PersonIndex(std::vector<Person> people);
    // Text of digits only is the start of a personal code; any other text is a part of the
    // name. Blank text finds nobody. Matches come by name, then unit; at most limit of them.
    std::vector<const Person *> find(const QString &text, int limit) const;

private:
    struct Entry
    {
        Person person;
        QString searchName;
    };
    std::vector<Entry> m_entries; // by name, then unit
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
