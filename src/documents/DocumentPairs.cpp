/*
 * Builds the ordered lists of placeholders and values from which contract and act documents are
 * filled. Row::fromQuery copies the current record into a list of names and a list of texts. The
 * two pair builders then read such rows by column name and mix plain columns with wording chosen
 * by conditions. They only append, so the order of the calls inside them is the order of the
 * pairs.
 */
#include "documents/DocumentPairs.h"

#include "core/TableSchemas.h"
#include "engine/sql/Query.h"

namespace documents {

namespace {

// Dotted blanks that stand in the document where a value does not apply.
const QString kDots4 = QStringLiteral("....");
const QString kDots9 = QStringLiteral(".........");
const QString kDots10 = QStringLiteral("..........");
const QString kDots17 = QStringLiteral(".................");

QString bracketed(const QString &column)
{
    return u'[' + column + u']';
}

// "[COLUMN]" with the row's value, for each column named.
void addColumns(QList<Pair> &pairs, const Row &row, const QStringList &columns)
{
    for (const QString &column : columns)
        pairs.append({bracketed(column), row[column]});
}

// A date that is only meaningful beside its document number.
QString dateBesideNumber(const Row &row, const QString &number, const QString &date)
{
    // Spaces alone count as no number, and the date is then dropped even when the row has one.
    return row[number].trimmed().isEmpty() ? kDots4 : row[date];
}

// Decided by the first letter of RJ once trimmed and upper-cased: "j40/12" and an empty RJ give
// true, "F12/3" gives false.
bool isLegalPerson(const Row &unit)
{
    const QString rj = unit[QStringLiteral("RJ")].trimmed().toUpper();
    return rj.isEmpty() || rj.startsWith(u'J');
}

// One TIPCI value and the wording it turns into; issued has to agree in gender with name.
struct IdentityDocument
{
    const char *kind;
    const char *name;
    const char *issued;
};

const IdentityDocument kIdentityDocuments[] = {
    {"C.I.", "cartii de identitate", "eliberate"},
    {"B.I.", "buletinului", "eliberat"},
    {"PSP.", "pasaportului", "eliberat"},
};

// The kind is compared without regard to case but is not trimmed, so "c.i." matches and "CI" does
// not. A kind outside the table adds no pair, and [TIPCI] and [ELIBERAT] then stay in the document
// as the template has them.
void addIdentityDocument(QList<Pair> &pairs, const Row &employee)
{
    const QString kind = employee[QStringLiteral("TIPCI")];
    for (const IdentityDocument &doc : kIdentityDocuments) {
        if (kind.compare(QLatin1String(doc.kind), Qt::CaseInsensitive) == 0) {
            pairs.append({QStringLiteral("[TIPCI]"), QLatin1String(doc.name)});
            pairs.append({QStringLiteral("[ELIBERAT]"), QLatin1String(doc.issued)});
            return;
        }
    }
}

// Placeholders whose value depends on whether a condition holds.
void addChoice(QList<Pair> &pairs, bool condition, const QStringList &keys,
               const QStringList &whenTrue, const QStringList &whenFalse)
{
    // The lists run in parallel, keys[i] taking values[i], so both value lists must be at least as
    // long as keys.
    const QStringList &values = condition ? whenTrue : whenFalse;
    for (qsizetype i = 0; i < keys.size(); ++i)
        pairs.append({keys[i], values[i]});
}

bool isZero(const QString &number)
{
    return number.trimmed().toDouble() == 0.0;
}

} // namespace

Row::Row(QStringList names, QStringList values)
    : m_names(std::move(names)), m_values(std::move(values))
{
}

// The columns come from the table's schema and not from the query, so the query must offer each of
// them by name. An unknown table name throws from byName.
Row Row::fromQuery(const engine::Query &query, const QString &table)
{
    QStringList names;
    QStringList values;
    for (const QString &column : core::tables::byName(table).columns) {
        // The name is the part of the definition before the first space: "IDUNIT DECIMAL(10,0)"
        // gives "IDUNIT".
        const QString name = column.section(u' ', 0, 0);
        names.append(name);
        values.append(query.asString(name));
    }
    return Row(names, values);
}

// The position of the name, found with regard to case, picks the value. A value list shorter than
// the names gives an empty string for the rest.
QString Row::operator[](const QString &name) const
{
    const qsizetype i = m_names.indexOf(name);
    return i < 0 ? QString() : m_values.value(i);
}

// Only the first character counts, so an empty CNP, or one that starts with a space, leads to the
// masculine wording.
bool isWoman(const QString &cnp)
{
    return cnp.startsWith(u'2') || cnp.startsWith(u'6');
}

QList<Pair> ContractDocumentPairs(const Row &unit, const Row &employee, const Row &contract)
{
    QList<Pair> pairs;
    // Skips the first column and takes the others in table order, so a column added to the schema
    // gets its placeholder here without a change.
    addColumns(pairs, unit, unit.names().mid(1));
    addChoice(pairs, isLegalPerson(unit), {"[TIPPF]", "[TIPDOM]", "[TIPRC]"},
              {"juridica", "sediul", "registrul comertului"},
              {"fizica", "domiciliul", "autoritatile administratiei publice"});
    addColumns(pairs, employee, {"NUME", "LOC", "ADRESA", "JUD", "CISERIA", "CIELIB", "CINR"});
    pairs.append({"[CIDATA]", dateBesideNumber(employee, "CINR", "CIDATA")});
    addColumns(pairs, employee, {"CNP", "PMSERIA", "PMNR"});
    pairs.append({"[PMDATA]", dateBesideNumber(employee, "PMNR", "PMDATA")});
    addChoice(pairs, isWoman(employee["CNP"]),
              {"[SALARIAT]", "[DOMNUL]", "[DOMICILIAT]", "[POSESOR]", "[AL]"},
              {"salariata", "doamna", "domiciliata", "posesoare", "a"},
              {"salariatul", "domnul", "domiciliat", "posesor", "al"});
    addIdentityDocument(pairs, employee);
    addColumns(pairs, contract, {"NRC", "DATAC", "FUNCTIA", "COR", "ZILECON", "SALAR"});
    // With CIMC zero, [NUME0] and [DATASTARTD] are filled and the other three get dots. Otherwise
    // those two get dots, and DATASTART moves to [DATASTARTN] beside NRLUNI and DATASTOP.
    addChoice(pairs, isZero(contract["CIMC"]),
              {"[NUME0]", "[DATASTARTD]", "[NRLUNI]", "[DATASTARTN]", "[DATASTOP]"},
              {employee["NUME"], contract["DATASTART"], kDots9, kDots10, kDots10},
              {kDots17, kDots10, contract["NRLUNI"], contract["DATASTART"], contract["DATASTOP"]});
    // OREZI and ORESAPT go to one of two places and dots to the other: with CIMH 0 and OREZI 8,
    // [OREZI0] becomes 8 and [OREZI1] dots.
    addChoice(pairs, isZero(contract["CIMH"]), {"[OREZI0]", "[ORESAPT0]", "[OREZI1]", "[ORESAPT1]"},
              {contract["OREZI"], contract["ORESAPT"], kDots10, kDots10},
              {kDots10, kDots10, contract["OREZI"], contract["ORESAPT"]});
    return pairs;
}

QList<Pair> ActDocumentPairs(const Row &unit, const Row &employee, const Row &contract,
                             const Row &act)
{
    QList<Pair> pairs;
    addColumns(pairs, unit, {"NUMEU", "LOCU", "JUDU", "ADRESAU", "TELU", "CF", "RJ", "REPREZ"});
    addColumns(pairs, employee, {"NUME", "LOC", "JUD", "ADRESA", "CISERIA", "CIELIB", "CINR"});
    pairs.append({"[CIDATA]", dateBesideNumber(employee, "CINR", "CIDATA")});
    addColumns(pairs, employee, {"CNP"});
    addChoice(pairs, isWoman(employee["CNP"]),
              {"[DLUI]", "[INCADRAT]", "[DOAMNA]", "[POSESOR]", "[AL]", "[DL]", "[DOMICILIAT]"},
              {"d-nei", "incadrata", "doamna", "posesoare", "a", "D-na.", "domiciliata"},
              {"d-lui", "incadrat", "domnul", "posesor", "al", "Dl.", "domiciliat"});
    addColumns(pairs, contract, {"FUNCTIA", "OREZI", "NRC", "DATAC", "DATASTART"});
    // The number itself is kept because only 0 and 1 are decided: 0, or an empty column, gives
    // "nedeterminata" and "1", while 1 gives "determinata" and "2". For any other number neither
    // placeholder is registered.
    const double term = contract["CIMC"].trimmed().toDouble();
    if (term == 0 || term == 1)
        addChoice(pairs, term == 0, {"[determinata]", "[art]"}, {"nedeterminata", "1"},
                  {"determinata", "2"});
    // DATASTOP is the act's own here, while the contract document takes it from the contract row.
    addColumns(pairs, act, {"NRA", "DATAA", "TIPDEC", "DATASTOP", "OBS1", "OBS2", "OBS3", "OBS4"});
    return pairs;
}

// The kind must match exactly, case and spaces included, so "Cerere" finds no template.
QString actTemplate(const QString &kind)
{
    static const std::pair<const char *, const char *> templates[] = {
        {"CERERE", "Cerere.rtf"},
        {"DECIZIE", "Decizie.rtf"},
        {"ADEVERINTA", "Adeverinta.rtf"},
        {"ACT ADITIONAL", "ActAditional.rtf"},
    };
    for (const auto &[name, file] : templates)
        if (kind == QLatin1String(name))
            return QLatin1String(file);
    return {};
}

} // namespace documents
