#include "documents/DocumentPairs.h"

#include "core/TableSchemas.h"
#include "documents/ActWording.h"
#include "documents/ContractClauses.h"
#include "documents/Parties.h"
#include "documents/Romanian.h"
#include "documents/RtfText.h"
#include "engine/sql/Query.h"
#include "rules/NumericRules.h"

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

// The old wording of the unit's form: "persoana [TipPF], cu [TipDom] in ..., inregistrata la
// [TipRC]", in the words that fit its real form.
void addLegalForm(QList<Pair> &pairs, const Row &unit, const Row &unitX)
{
    static const QStringList keys = {"[TIPPF]", "[TIPDOM]", "[TIPRC]"};
    QStringList values;
    switch (parties::legalForm(unit, unitX)) {
    case parties::LegalForm::Company:
        values = {"juridică", "sediul", "registrul comerțului"};
        break;
    case parties::LegalForm::Individual:
        values = {"fizică autorizată", "sediul profesional", "registrul comerțului"};
        break;
    case parties::LegalForm::Association:
        values = {"juridică fără scop patrimonial", "sediul",
                  "Registrul asociațiilor și fundațiilor"};
        break;
    case parties::LegalForm::Institution:
        values = {"juridică de drept public", "sediul", "actul de înființare"};
        break;
    }
    for (qsizetype i = 0; i < keys.size(); ++i)
        pairs.append({keys[i], values[i]});
}

void addIdentityDocument(QList<Pair> &pairs, const Row &employee)
{
    const parties::IdentityDocument doc = parties::identityDocument(employee["TIPCI"]);
    if (doc.name.isEmpty())
        return;
    pairs.append({QStringLiteral("[TIPCI]"), doc.name});
    pairs.append({QStringLiteral("[ELIBERAT]"), doc.issued});
}

// Lines as paragraphs of their own after the one the placeholder ends, in its format without its
// first-line indent (a list item's hanging number): nothing at all, not an empty paragraph,
// when there are none.
Pair paragraphs(const QString &key, const QStringList &lines)
{
    QByteArray rtf;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            rtf += "\\par\\fi0 " + rtfEscape(line);
    return {key, QString::fromLatin1(rtf), true};
}

// The words that agree with the employee's sex, in both kinds of document.
void addAgreement(QList<Pair> &pairs, bool woman)
{
    addChoice(pairs, woman, {"[SUBSEMNATUL]", "[SALARIATA]", "[SALARIATUL]", "[SALARIATEI]"},
              {"Subsemnata", "salariată", "salariata", "salariatei"},
              {"Subsemnatul", "salariat", "salariatul", "salariatului"});
}

// The parties and clauses written whole, with the law's defaults.
void addParties(QList<Pair> &pairs, const DocumentRows &r, const Row &contract)
{
    namespace ro = documents::romanian;
    pairs.append({"[ANGAJATOR]", parties::employer(r.unit, r.unitX)});
    pairs.append({"[PERSOANA]", parties::employee(r.employee)});
    pairs.append({"[CALITATE]", parties::capacity(r.unit, r.unitX)});
    pairs.append({"[LOCALITATEU]", ro::place(r.unit["LOCU"], r.unit["JUDU"])});
    pairs.append({"[ITM]", ro::inspectorate(r.unit["LOCU"], r.unit["JUDU"])});
    pairs.append({"[SALARIU]", clauses::salary(contract["SALAR"])});
    pairs.append({"[TIMPMUNCA]", clauses::workingTime(contract)});
    pairs.append({"[DATAZI]", r.today.toString(QStringLiteral("dd.MM.yyyy"))});
    pairs.append({"[DATAINCEPUT]", contract["DATASTART"]});
    addAgreement(pairs, isWoman(r.employee["CNP"]));
}

bool isZero(const QString &number)
{
    return number.trimmed().toDouble() == 0.0;
}

QDate dateOf(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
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

void Row::set(const QString &name, const QString &value)
{
    if (const qsizetype i = m_names.indexOf(name); i >= 0)
        m_values[i] = value;
}

// Only the first character counts, so an empty CNP, or one that starts with a space, leads to the
// masculine wording.
bool isWoman(const QString &cnp)
{
    return cnp.startsWith(u'2') || cnp.startsWith(u'6');
}

QList<Pair> ContractDocumentPairs(const DocumentRows &r)
{
    const Row &unit = r.unit;
    const Row &employee = r.employee;
    const Row &contract = r.contract;
    QList<Pair> pairs;
    addColumns(pairs, unit, unit.names().mid(1));
    addLegalForm(pairs, unit, r.unitX);
    addColumns(pairs, employee, {"NUME", "LOC", "ADRESA", "JUD", "CISERIA", "CIELIB", "CINR"});
    pairs.append({"[CIDATA]", dateBesideNumber(employee, "CINR", "CIDATA")});
    addColumns(pairs, employee, {"CNP", "PMSERIA", "PMNR"});
    pairs.append({"[PMDATA]", dateBesideNumber(employee, "PMNR", "PMDATA")});
    addChoice(pairs, isWoman(employee["CNP"]),
              {"[SALARIAT]", "[DOMNUL]", "[DOMICILIAT]", "[POSESOR]", "[AL]"},
              {"salariata", "doamna", "domiciliată", "posesoare", "a"},
              {"salariatul", "domnul", "domiciliat", "posesor", "al"});
    addIdentityDocument(pairs, employee);
    addColumns(pairs, contract, {"NRC", "DATAC", "FUNCTIA", "COR", "ZILECON"});
    pairs.append({"[SALAR]", RomanianNumber(NumericValue(contract["SALAR"]), 2)});
    addChoice(pairs, isZero(contract["CIMC"]),
              {"[NUME0]", "[DATASTARTD]", "[NRLUNI]", "[DATASTARTN]", "[DATASTOP]"},
              {employee["NUME"], contract["DATASTART"], kDots9, kDots10, kDots10},
              {kDots17, kDots10, contract["NRLUNI"], contract["DATASTART"], contract["DATASTOP"]});
    addChoice(pairs, isZero(contract["CIMH"]), {"[OREZI0]", "[ORESAPT0]", "[OREZI1]", "[ORESAPT1]"},
              {contract["OREZI"], contract["ORESAPT"], kDots10, kDots10},
              {kDots10, kDots10, contract["OREZI"], contract["ORESAPT"]});

    addParties(pairs, r, contract);
    pairs.append({"[DURATA]", clauses::duration(contract)});
    pairs.append({"[PROBA]", clauses::probationText(contract, r.contractX)});
    pairs.append({"[LOCMUNCA]", clauses::placeOfWork(unit, r.contractX)});
    pairs.append({"[PROGRAM]", clauses::schedule(contract, r.contractX)});
    pairs.append(paragraphs("[CLAUZAPARTIAL]", {clauses::partTimeClause(contract)}));
    pairs.append({"[SPORURI]", clauses::allowances(r.contractX)});
    pairs.append({"[PLATA]", clauses::payment(r.unitX)});
    const auto days = [](int n) {
        return romanian::count(n, QStringLiteral("zi lucrătoare"),
                               QStringLiteral("zile lucrătoare"));
    };
    pairs.append({"[PREAVIZCONCEDIERE]", days(clauses::dismissalNotice(r.unitX, r.contractX))});
    pairs.append({"[PREAVIZDEMISIE]", days(clauses::resignationNotice(r.unitX, r.contractX))});
    pairs.append({"[CONCEDIU]", days(int(NumericValue(contract["ZILECON"])))});
    pairs.append({"[CCM]", clauses::collectiveAgreement(r.unitX)});
    return pairs;
}

QList<Pair> ActDocumentPairs(const DocumentRows &r)
{
    const Row &unit = r.unit;
    const Row &employee = r.employee;
    const Row &act = r.act;
    // The contract as the act found it: the additional acts in force on its date applied.
    const Row contract = acts::contractOn(r.contract, r.history, dateOf(act["DATAA"]));
    const bool woman = isWoman(employee["CNP"]);
    QList<Pair> pairs;
    addColumns(pairs, unit, {"NUMEU", "LOCU", "JUDU", "ADRESAU", "TELU", "CF", "RJ", "REPREZ"});
    addColumns(pairs, employee, {"NUME", "LOC", "JUD", "ADRESA", "CISERIA", "CIELIB", "CINR"});
    pairs.append({"[CIDATA]", dateBesideNumber(employee, "CINR", "CIDATA")});
    addColumns(pairs, employee, {"CNP"});
    addChoice(pairs, woman,
              {"[DLUI]", "[INCADRAT]", "[DOAMNA]", "[POSESOR]", "[AL]", "[DL]", "[DOMICILIAT]"},
              {"d-nei", "încadrată", "doamna", "posesoare", "a", "D-na", "domiciliată"},
              {"d-lui", "încadrat", "domnul", "posesor", "al", "Dl.", "domiciliat"});
    addColumns(pairs, contract, {"FUNCTIA", "OREZI", "NRC", "DATAC", "DATASTART"});
    const double term = contract["CIMC"].trimmed().toDouble();
    if (term == 0 || term == 1)
        addChoice(pairs, term == 0, {"[determinata]", "[art]"}, {"nedeterminată", "1"},
                  {"determinată", "2"});
    addColumns(pairs, act, {"NRA", "DATAA", "TIPDEC", "DATASTOP", "OBS1", "OBS2", "OBS3", "OBS4"});

    addParties(pairs, r, contract);
    addColumns(pairs, contract, {"COR"});
    // A decision.
    pairs.append({"[DECIZIA]", acts::decisionSentence(employee, contract, act, r.actX)});
    const acts::DecisionKind kind = acts::decisionKind(act);
    const bool probation = kind == acts::DecisionKind::Probation;
    pairs.append({"[OBIECT]", kind == acts::DecisionKind::Suspension
                                  ? QStringLiteral("suspendarea")
                                  : (probation ? QStringLiteral("încetarea în perioada de probă a")
                                               : QStringLiteral("încetarea"))});
    pairs.append(paragraphs(
        "[MOTIVARE]", {probation || act["OBS1"].trimmed().isEmpty()
                           ? QString()
                           : QStringLiteral("Având în vedere ") + act["OBS1"].trimmed() + u','}));
    pairs.append(paragraphs("[PREAVIZ]", {acts::decisionNotice(employee, act)}));
    pairs.append({"[CONTESTARE]", acts::decisionContest(employee, act)});
    // An additional act.
    pairs.append({"[DATAEFECT]", acts::effectiveDate(act, r.actX)});
    QStringList changes = acts::additionalActChanges(act, r.actX);
    for (qsizetype i = 0; i < changes.size(); ++i)
        changes[i] = QString::number(i + 1) + QStringLiteral(". ") + changes[i];
    pairs.append(paragraphs("[MODIFICARI]", changes));
    // A certificate of the contract's course.
    const QDate asOf = dateOf(act["DATAA"]);
    const QString ended = acts::endDate(r.contract, r.history, asOf);
    const QString start = r.contract["DATASTART"];
    pairs.append({"[PERIOADA]",
                  ended.isEmpty() ? romanian::agreed(woman, "este salariată", "este salariat") +
                                        QStringLiteral(" a unității din data de ") + start
                                  : romanian::agreed(woman, "a fost salariată", "a fost salariat") +
                                        QStringLiteral(" a unității de la data de ") + start +
                                        QStringLiteral(" până la data de ") + ended});
    const auto daysOf = [](const QString &typed) {
        return romanian::count(qint64(NumericValue(typed)), QStringLiteral("zi"),
                               QStringLiteral("zile"));
    };
    pairs.append({"[ABSENTE]", daysOf(act["OBS1"])});
    pairs.append({"[CFP]", daysOf(act["OBS2"])});
    pairs.append(paragraphs("[ISTORIC]", acts::career(r.history, asOf)));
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
