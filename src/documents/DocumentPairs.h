#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace engine {
class Query;
}

// What a contract or act document says: the placeholders and their values, from the rows of
// the unit, employee, contract and act. GUI-free.
namespace documents {

// One row of a table, its columns in table order, each value as the documents write it:
// texts as stored, numbers in their shortest form (1500, 1250.5), dates dd.MM.yyyy.
class Row
{
public:
    Row() = default;
    Row(QStringList names, QStringList values);
    // The current row of query, with the columns of the named table (core::tables).
    static Row fromQuery(const engine::Query &query, const QString &table);

    const QStringList &names() const { return m_names; }
    // The value of a column by its upper-case name; empty for a column the row lacks.
    QString operator[](const QString &name) const;
    // Sets the value of a column the row has.
    void set(const QString &name, const QString &value);
    bool operator==(const Row &) const = default;

private:
    QStringList m_names;
    QStringList m_values;
};

struct Pair
{
    QString key;
    QString value;
    // The value is RTF source already made safe (paragraphs of escaped text), not a text.
    bool rtf = false;
    bool operator==(const Pair &) const = default;
};

// An act of the contract with its companion row, for the contract's course.
struct HistoryAct
{
    Row act;
    Row actX = {};
};

// What a document is made of: the rows of the unit, employee, contract and act with their
// companions (a row without one has an empty companion), the contract's acts by date, and the
// day the document is made.
struct DocumentRows
{
    Row unit;
    Row unitX;
    Row employee;
    Row contract;
    Row contractX = {};
    Row act = {}; // empty for a contract document
    Row actX = {};
    QList<HistoryAct> history = {};
    QDate today = {};
};

// The contract document's pairs, in the order they are registered: first the placeholders
// templates have always had, then those of the clauses the law asks for.
QList<Pair> ContractDocumentPairs(const DocumentRows &rows);

// An act document's pairs, whatever the act's kind, in the order they are registered.
QList<Pair> ActDocumentPairs(const DocumentRows &rows);

// The template file of an act kind ("CERERE" gives "Cerere.rtf"); empty for a kind without one.
QString actTemplate(const QString &kind);

// Documents count a woman only by a first CNP digit of 2 or 6.
bool isWoman(const QString &cnp);

} // namespace documents
