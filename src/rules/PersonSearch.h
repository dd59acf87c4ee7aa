#pragma once

#include <QString>

#include <vector>

class DataModule;

// Finding employees of every unit by a part of the name or the start of the personal code.
namespace people {

// The text names are compared in: letter case and the marks of ă â î ș ş ț ţ (and of any
// other accented letter) taken away, so "stefan" and "ŞTEFAN" compare equal.
QString SearchForm(const QString &text);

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

} // namespace people
