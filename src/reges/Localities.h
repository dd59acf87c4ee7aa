#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

// The register of Romania's localities (SIRUTA), carried by the program: the online register
// names an employee's locality by its SIRUTA code. The register keeps the locality and the
// county as free text; they are matched to it here.
namespace reges {

struct Locality
{
    int code = 0;
    QString name;   // as published: "BUCUREŞTI SECTORUL 3", "SATU NOU"
    QString above;  // the commune, town or municipality it belongs to
    QString county; // "CLUJ", "SATU MARE", "BUCUREŞTI"
};

class Localities
{
public:
    // The carried register, read once.
    static const Localities &carried();

    // The localities (level 3 of the register) a free-text locality and county may mean:
    // one when the match is unique, several when the clerk must choose, none when nothing
    // fits. Letter case, diacritics in either form (ş ș, ţ ț), blanks and hyphens are not
    // told apart, and a prefix such as "MUNICIPIUL", "ORAS", "COMUNA" or "SAT" is dropped.
    // Bucharest's sector is read from the locality or the county ("SECTOR 3", "SECTORUL 3",
    // "S3"); Bucharest without a sector gives its six sectors.
    std::vector<const Locality *> match(const QString &locality, const QString &county) const;

    const Locality *byCode(int code) const;

    // Localities whose name starts with text (compared as match() compares), for a chooser.
    std::vector<const Locality *> startingWith(const QString &text, std::size_t limit) const;

    // Builds the register from the published CSV (what carried() reads).
    explicit Localities(const QByteArray &csv);

private:
    struct Entry
    {
        Locality locality;
        QString key;       // the name as compared
        QString countyKey; // the county as compared
    };
    std::vector<Entry> m_entries;
    QHash<QString, std::vector<int>> m_byKey; // entries by their compared name
    QHash<int, int> m_byCode;
    QSet<QString> m_countyKeys;
};

// How match() compares a name: upper case, no diacritics, hyphens as blanks, one blank.
QString comparableName(const QString &text);

} // namespace reges
