#include "reges/UnitLink.h"

#include "core/DataModule.h"
#include "reges/Entries.h"
#include "reges/Localities.h"
#include "reges/Operation.h"
#include "reges/Pending.h"
#include "reges/RegisterFacts.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <stdexcept>

namespace reges {

namespace {

QDate exportDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd.MM.yyyy"));
    return d;
}

QString contractLabel(const QString &number, const QDate &date)
{
    return QStringLiteral("contractul %1 din %2")
        .arg(number, date.toString(QStringLiteral("dd.MM.yyyy")));
}

// The number as the register writes it and as NRC holds it: digits without leading zeros.
QString comparableNumber(const QString &number)
{
    QString n = number.trimmed();
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

const EmployeeRow *employeeOf(const RegisterRows &rows, qint64 id)
{
    for (const EmployeeRow &e : rows.employees) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

const ContractRow *contractOf(const RegisterRows &rows, qint64 id)
{
    for (const ContractRow &c : rows.contracts) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

std::vector<const ActRow *> actsOf(const RegisterRows &rows, qint64 contractId)
{
    std::vector<const ActRow *> acts;
    for (const ActRow &a : rows.acts) {
        if (a.contractId == contractId)
            acts.push_back(&a);
    }
    return acts;
}

StoredEntry imported(Operation op, qint64 unitId, qint64 employeeId, qint64 contractId,
                     const QDate &today)
{
    StoredEntry e;
    e.messageId = newMessageId();
    e.operation = operationName(op);
    e.unitId = unitId;
    e.employeeId = employeeId;
    e.contractId = contractId;
    e.state = StoredState::Imported;
    e.changed = today;
    return e;
}

StoredEntry employeeImported(const EmployeeRow &e, const QString &ref, const Localities &localities,
                             const QDate &today)
{
    StoredEntry s = imported(Operation::InregistrareSalariat, e.unitId, e.id, 0, today);
    s.employeeRef = ref;
    s.values = employeeValues(employeeFacts(e, localities));
    return s;
}

StoredEntry contractImported(const RegisterRows &rows, const ContractRow &c, const QString &ref,
                             const QDate &today)
{
    StoredEntry s = imported(Operation::AdaugareContract, c.unitId, c.employeeId, c.id, today);
    s.contractRef = ref;
    s.values = contractValues(contractFactsAt(c, actsOf(rows, c.id), today));
    return s;
}

StoredEntry unitRow(qint64 unitId, StoredState state, const QDate &today)
{
    StoredEntry s;
    s.messageId = newMessageId();
    s.operation = kUnitLink;
    s.unitId = unitId;
    s.state = state;
    s.changed = today;
    return s;
}

} // namespace

bool isRegisterId(const QString &text)
{
    return !QUuid::fromString(text.trimmed()).isNull();
}

QStringList LinkReport::lines() const
{
    QStringList out;
    for (const LinkMatch &m : employees)
        out.append(QStringLiteral("asociat: ") + m.label);
    for (const LinkMatch &m : contracts)
        out.append(QStringLiteral("asociat: ") + m.label);
    for (const QString &text : ambiguous)
        out.append(QStringLiteral("neclar: ") + text);
    for (const QString &text : onlyInRegister)
        out.append(QStringLiteral("doar in registru: ") + text);
    for (const QString &text : onlyOurs)
        out.append(QStringLiteral("doar in program: ") + text);
    return out;
}

LinkReport matchExport(const RegisterRows &rows, qint64 unitId,
                       const std::vector<ExportRecord> &records)
{
    LinkReport report;
    QHash<QString, std::vector<const EmployeeRow *>> byCnp;
    for (const EmployeeRow &e : rows.employees) {
        if (e.unitId == unitId)
            byCnp[e.cnp.trimmed()].push_back(&e);
    }
    QHash<QString, std::vector<const ContractRow *>> byNumber;
    for (const ContractRow &c : rows.contracts) {
        if (c.unitId == unitId)
            byNumber[comparableNumber(c.number)].push_back(&c);
    }
    QHash<QString, int> cnpsInExport;
    for (const ExportRecord &r : records) {
        if (!r.text(ExportField::Cnp).isEmpty() && !r.text(ExportField::EmployeeRef).isEmpty() &&
            r.text(ExportField::ContractNumber).isEmpty())
            ++cnpsInExport[r.text(ExportField::Cnp).trimmed()];
    }

    QSet<qint64> matchedEmployees;
    QSet<qint64> matchedContracts;
    std::vector<std::pair<qint64, QString>> fromContracts; // employee, the id its contract names
    for (const ExportRecord &r : records) {
        const QString number = r.text(ExportField::ContractNumber);
        if (number.isEmpty()) {
            const QString cnp = r.text(ExportField::Cnp).trimmed();
            const QString ref = r.text(ExportField::EmployeeRef).trimmed();
            if (cnp.isEmpty() || !isRegisterId(ref))
                continue;
            const std::vector<const EmployeeRow *> &ours = byCnp.value(cnp);
            if (cnpsInExport.value(cnp) > 1) {
                report.ambiguous.append(QStringLiteral("CNP %1 apare de %2 ori in export")
                                            .arg(cnp)
                                            .arg(cnpsInExport.value(cnp)));
            } else if (ours.size() > 1) {
                report.ambiguous.append(QStringLiteral("CNP %1 apare la %2 salariati ai unitatii")
                                            .arg(cnp)
                                            .arg(ours.size()));
            } else if (ours.empty()) {
                report.onlyInRegister.append(QStringLiteral("salariatul cu CNP ") + cnp);
            } else if (!matchedEmployees.contains(ours.front()->id)) {
                matchedEmployees.insert(ours.front()->id);
                report.employees.push_back(
                    {ours.front()->id, 0, ref,
                     ours.front()->name.trimmed() + QStringLiteral(", CNP ") + cnp});
            }
            continue;
        }
        const QString ref = r.text(ExportField::ContractRef).trimmed();
        if (!isRegisterId(ref))
            continue;
        const QDate date = exportDate(r.text(ExportField::ContractDate));
        std::vector<const ContractRow *> candidates;
        for (const ContractRow *c : byNumber.value(comparableNumber(number))) {
            if (!date.isValid() || c->signedOn == date)
                candidates.push_back(c);
        }
        const QString label = contractLabel(number.trimmed(), date);
        if (candidates.size() > 1) {
            report.ambiguous.append(label + QStringLiteral(": numarul are mai multe contracte, "
                                                           "fara data nu se poate alege"));
        } else if (candidates.empty()) {
            report.onlyInRegister.append(label);
        } else if (!matchedContracts.contains(candidates.front()->id)) {
            const ContractRow &c = *candidates.front();
            matchedContracts.insert(c.id);
            report.contracts.push_back(
                {c.employeeId, c.id, ref, contractLabel(c.number.trimmed(), c.signedOn)});
            fromContracts.push_back({c.employeeId, r.text(ExportField::EmployeeRef).trimmed()});
        }
    }
    // An employee the employees' export lacks is known by the id its contract's record names.
    for (const auto &[employeeId, ref] : fromContracts) {
        const EmployeeRow *e = employeeOf(rows, employeeId);
        if (e == nullptr || matchedEmployees.contains(employeeId) || !isRegisterId(ref))
            continue;
        matchedEmployees.insert(employeeId);
        report.employees.push_back({employeeId, 0, ref,
                                    e->name.trimmed() + QStringLiteral(", CNP ") +
                                        e->cnp.trimmed() +
                                        QStringLiteral(" (din exportul contractelor)")});
    }
    for (const EmployeeRow &e : rows.employees) {
        if (e.unitId == unitId && !matchedEmployees.contains(e.id))
            report.onlyOurs.append(QStringLiteral("salariatul ") + e.name.trimmed() +
                                   QStringLiteral(", CNP ") + e.cnp.trimmed());
    }
    for (const ContractRow &c : rows.contracts) {
        if (c.unitId == unitId && !matchedContracts.contains(c.id))
            report.onlyOurs.append(contractLabel(c.number.trimmed(), c.signedOn));
    }
    return report;
}

void storeLink(DataModule &dm, const RegisterRows &rows, qint64 unitId, const LinkReport &report,
               const Localities &localities, const QDate &today)
{
    std::vector<StoredEntry> written;
    for (const LinkMatch &m : report.employees) {
        if (const EmployeeRow *e = employeeOf(rows, m.employeeId))
            written.push_back(employeeImported(*e, m.ref, localities, today));
    }
    for (const LinkMatch &m : report.contracts) {
        if (const ContractRow *c = contractOf(rows, m.contractId))
            written.push_back(contractImported(rows, *c, m.ref, today));
    }
    written.push_back(unitRow(unitId, StoredState::Imported, today));
    ensureMessageIdSpace(dm);
    WriteEntries(dm, written);
}

void declareNew(DataModule &dm, qint64 unitId, const QDate &today)
{
    ensureMessageIdSpace(dm);
    WriteEntries(dm, {unitRow(unitId, StoredState::DeclaredNew, today)});
}

void linkByHand(DataModule &dm, const RegisterRows &rows, qint64 employeeId, qint64 contractId,
                const QString &ref, const Localities &localities, const QDate &today)
{
    if (!isRegisterId(ref))
        throw std::invalid_argument("Id-ul din registru nu are forma unui GUID: " +
                                    ref.toStdString());
    if (contractId != 0) {
        const ContractRow *c = contractOf(rows, contractId);
        if (c == nullptr)
            throw std::invalid_argument("Nu exista contractul cu IDCIM " +
                                        std::to_string(contractId));
        WriteEntries(dm, {contractImported(rows, *c, ref.trimmed(), today)});
        return;
    }
    const EmployeeRow *e = employeeOf(rows, employeeId);
    if (e == nullptr)
        throw std::invalid_argument("Nu exista salariatul cu IDSAL " + std::to_string(employeeId));
    WriteEntries(dm, {employeeImported(*e, ref.trimmed(), localities, today)});
}

} // namespace reges
