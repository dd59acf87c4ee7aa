#include "reges/Pending.h"

#include "core/DataModule.h"
#include "reges/RegisterReader.h"

#include "reges/LegalGrounds.h"
#include "reges/Localities.h"
#include "reges/NameTable.h"
#include "reges/RegisterFacts.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

namespace reges {

namespace {

constexpr NameTable<EntryState, 9> kStateTexts = {{
    {EntryState::ToSend, "de trimis"},
    {EntryState::Incomplete, "incomplet"},
    {EntryState::Unlinked, "neasociat"},
    {EntryState::Sending, "in curs de trimitere"},
    {EntryState::Sent, "trimis, se asteapta raspunsul"},
    {EntryState::Refused, "refuzat"},
    {EntryState::Accepted, "acceptat"},
    {EntryState::EnteredByHand, "introdus manual"},
    {EntryState::Imported, "importat din registru"},
}};

EntryState fromStored(StoredState state)
{
    switch (state) {
    case StoredState::Sending:
        return EntryState::Sending;
    case StoredState::Sent:
        return EntryState::Sent;
    case StoredState::Accepted:
        return EntryState::Accepted;
    case StoredState::Refused:
        return EntryState::Refused;
    case StoredState::EnteredByHand:
        return EntryState::EnteredByHand;
    case StoredState::Imported:
    case StoredState::DeclaredNew:
        break;
    }
    return EntryState::Imported;
}

// What tells one entry from another: its operation and the rows it is about.
struct EntryKey
{
    Operation op;
    qint64 employee, contract, act;
    bool operator==(const EntryKey &) const = default;
    // The name its id is made from, until it is stored with one.
    QString name() const
    {
        return operationName(op) + QLatin1Char('|') + QString::number(employee) + QLatin1Char('|') +
               QString::number(contract) + QLatin1Char('|') + QString::number(act);
    }
};

size_t qHash(const EntryKey &k, size_t seed = 0)
{
    return qHashMulti(seed, int(k.op), k.employee, k.contract, k.act);
}

EntryKey keyOf(Operation op, qint64 employee, qint64 contract, qint64 act)
{
    return {op, employee, contract, act};
}

bool carriesContract(const QString &operation)
{
    return operation == QLatin1String("AdaugareContract") ||
           operation == QLatin1String("ModificareContract") ||
           operation == QLatin1String("CorectieContract");
}

// What the stored rows say, indexed for the walk over the register.
struct Told
{
    QHash<qint64, const StoredEntry *> links;   // by unit
    QHash<EntryKey, const StoredEntry *> byKey; // the last row of each entry
    QHash<qint64, QString> employeeRefs;
    QHash<qint64, QString> contractRefs;
    QHash<qint64, const StoredEntry *> lastContent; // the last settled content of a contract

    explicit Told(const std::vector<StoredEntry> &stored)
    {
        for (const StoredEntry &e : stored) {
            if (e.operation == kUnitLink) {
                links.insert(e.unitId, &e);
                continue;
            }
            const std::optional<Operation> op = operationByName(e.operation);
            if (!op)
                continue;
            byKey.insert(keyOf(*op, e.employeeId, e.contractId, e.actId), &e);
            if (!e.settled())
                continue;
            if (*op == Operation::InregistrareSalariat && !e.employeeRef.isEmpty())
                employeeRefs.insert(e.employeeId, e.employeeRef);
            if (*op == Operation::AdaugareContract && !e.contractRef.isEmpty())
                contractRefs.insert(e.contractId, e.contractRef);
            if (carriesContract(e.operation)) {
                const StoredEntry *&last = lastContent[e.contractId];
                if (last == nullptr || last->changed <= e.changed)
                    last = &e;
            }
        }
    }
};

class WorkOut
{
public:
    WorkOut(const RegisterRows &rows, const std::vector<StoredEntry> &stored,
            const Localities &localities, const QDate &today, const QUuid &ids)
        : m_rows(rows), m_told(stored), m_localities(localities), m_today(today), m_ids(ids)
    {
        for (const ContractRow &c : rows.contracts)
            m_contractsOf[c.employeeId].push_back(&c);
        for (const ActRow &a : rows.acts)
            m_actsOf[a.contractId].push_back(&a);
        for (const EmployeeRow &e : rows.employees)
            ++m_cnps[cnpKey(e)];
    }

    std::vector<Entry> run()
    {
        for (const EmployeeRow &employee : m_rows.employees)
            employeeEntries(employee);
        return {std::make_move_iterator(m_entries.begin()),
                std::make_move_iterator(m_entries.end())};
    }

private:
    void employeeEntries(const EmployeeRow &employee)
    {
        const StoredEntry *link = m_told.links.value(employee.unitId);
        const bool linked = link != nullptr;
        // Events before the link are the register's; an unlinked unit is seen as of today.
        const QDate linkedOn = linked && link->changed.isValid() ? link->changed : m_today;
        const EmployeeFacts person = factsOf(employee);
        const QString employeeRef = m_told.employeeRefs.value(employee.id);

        const std::size_t first = m_entries.size();
        QDate hireDeadline;
        bool registrationNeeded = false;
        for (const ContractRow *contract : m_contractsOf.value(employee.id)) {
            const std::vector<const ActRow *> &acts = m_actsOf.value(contract->id);
            const ActRow *termination = nullptr;
            for (const ActRow *act : acts) {
                if (act->terminates() && act->stop.isValid())
                    termination = act;
            }
            const QString contractRef = m_told.contractRefs.value(contract->id);
            if (contractRef.isEmpty()) {
                const bool endedBefore =
                    (termination && termination->stop < linkedOn) ||
                    (contract->fixedTerm && contract->stop.isValid() && contract->stop < linkedOn);
                if (endedBefore)
                    continue;
                Entry &add = entry(Operation::AdaugareContract, employee, contract, nullptr);
                add.event = Event::Hire;
                add.effective = contract->start;
                add.facts.contract =
                    contractFactsAt(*contract, acts, std::max(contract->start, linkedOn));
                add.values = contractValues(add.facts.contract);
                registrationNeeded = true;
                const QDate due = deadline(Event::Hire, contract->start);
                if (!hireDeadline.isValid() || due < hireDeadline)
                    hireDeadline = due;
            }
            if (!contractRef.isEmpty())
                entry(Operation::AdaugareContract, employee, contract, nullptr).event = Event::Hire;
            bool actPending = false;
            for (const ActRow *act : acts) {
                const QDate effective = effectiveDate(*act);
                if (!effective.isValid() || effective < linkedOn)
                    continue;
                actPending = actEntries(employee, *contract, *act, acts) || actPending;
            }
            if (!contractRef.isEmpty() && !actPending)
                correction(employee, *contract, acts, linkedOn);
        }
        if (!employeeRef.isEmpty() || registrationNeeded) {
            Entry &reg = entry(Operation::InregistrareSalariat, employee, nullptr, nullptr);
            reg.event = Event::Hire;
            reg.deadline = hireDeadline;
            reg.values = employeeValues(person);
        }
        for (std::size_t i = first; i < m_entries.size(); ++i)
            finish(m_entries[i], first, person, employeeRef, linked, registrationNeeded,
                   !employee.cnp.trimmed().isEmpty() && m_cnps.value(cnpKey(employee)) > 1);
    }

    // An office's employees live in few places: each locality and county is matched once.
    EmployeeFacts factsOf(const EmployeeRow &employee)
    {
        if (employee.given.siruta != 0)
            return employeeFacts(employee, employee.given.siruta);
        const QString place = employee.locality + QLatin1Char('\n') + employee.county;
        auto found = m_places.constFind(place);
        if (found == m_places.constEnd())
            found = m_places.insert(place, uniqueLocality(employee, m_localities));
        return employeeFacts(employee, *found);
    }

    static QDate effectiveDate(const ActRow &act)
    {
        if (act.isAdditionalAct())
            return act.from.isValid() ? act.from : act.date;
        if (act.suspends() || act.terminates())
            return act.stop;
        return {};
    }

    // The entries of one act; whether one of them is not settled yet.
    bool actEntries(const EmployeeRow &employee, const ContractRow &contract, const ActRow &act,
                    const std::vector<const ActRow *> &acts)
    {
        const auto justify = [&](Entry &e, const char *kind) {
            e.facts.justification = {QLatin1String(kind), act.number, act.date};
        };
        std::vector<Entry *> made;
        if (act.isAdditionalAct()) {
            Entry &e = entry(Operation::ModificareContract, employee, &contract, &act);
            const bool onlySalary = act.salary > 0 && act.hoursPerDay == 0 &&
                                    act.hoursPerWeek == 0 && act.function.trimmed().isEmpty() &&
                                    act.cor.trimmed().isEmpty() && !act.end.isValid();
            e.event = onlySalary ? Event::ChangeOfSalary : Event::ChangeOfTerms;
            e.effective = effectiveDate(act);
            e.facts.contract = contractFactsAt(contract, acts, e.effective);
            e.values = contractValues(e.facts.contract);
            justify(e, "ActAditional");
            if (!act.changesSomething() || !act.from.isValid())
                m_unsaid[&e] = QStringLiteral("ce modifica actul aditional si de la ce data");
            made.push_back(&e);
        } else if (act.suspends()) {
            const QString ground = act.ground.trimmed().isEmpty()
                                       ? proposeGround(suspensionGrounds(), act.article)
                                       : act.ground.trimmed();
            SuspensionFacts s{act.stop, act.suspensionEnd, {}, ground, {}};
            Entry &e = entry(Operation::SuspendareContract, employee, &contract, &act);
            e.event =
                restsOnCertificate(ground) ? Event::SuspensionOnCertificate : Event::Suspension;
            e.effective = act.stop;
            e.facts.suspension = s;
            justify(e, "Decizie");
            made.push_back(&e);
            if (act.suspensionEnded.isValid()) {
                Entry &end =
                    entry(Operation::IncetareSuspendareContract, employee, &contract, &act);
                end.event = e.event == Event::SuspensionOnCertificate
                                ? Event::SuspensionOnCertificate
                                : Event::SuspensionEnd;
                end.effective = act.suspensionEnded;
                end.facts.suspension = s;
                end.facts.suspension.ended = act.suspensionEnded;
                made.push_back(&end);
            }
        } else if (act.terminates()) {
            const QString ground = act.ground.trimmed().isEmpty()
                                       ? proposeGround(terminationGrounds(), act.article)
                                       : act.ground.trimmed();
            Entry &e = entry(Operation::IncetareContract, employee, &contract, &act);
            e.event = Event::Termination;
            e.effective = act.stop;
            e.facts.termination = {act.stop, ground, {}};
            justify(e, "Decizie");
            made.push_back(&e);
        }
        return std::any_of(made.begin(), made.end(),
                           [](const Entry *e) { return !isSettled(e->state); });
    }

    // A contract whose terms differ from the last ones the register accepted, without an act
    // to say why, was entered wrongly: it is corrected. The terms are compared as of the day
    // the accepted ones took effect, so an act accepted ahead of its date is no difference.
    void correction(const EmployeeRow &employee, const ContractRow &contract,
                    const std::vector<const ActRow *> &acts, const QDate &linkedOn)
    {
        const StoredEntry *last = m_told.lastContent.value(contract.id);
        if (last == nullptr)
            return;
        QDate asOf = last->changed.isValid() ? last->changed : m_today;
        if (last->operation == QLatin1String("AdaugareContract") &&
            last->state != StoredState::Imported)
            asOf = std::max(contract.start, linkedOn);
        for (const ActRow *act : acts) {
            if (act->id == last->actId && last->actId != 0)
                asOf = effectiveDate(*act);
        }
        if (contractValues(contractFactsAt(contract, acts, asOf)) == last->values)
            return;
        const ContractFacts now = contractFactsAt(contract, acts, std::max(m_today, asOf));
        const QString values = contractValues(now);
        Entry &e = entry(Operation::CorectieContract, employee, &contract, nullptr, values);
        e.event = Event::ChangeOfTerms;
        e.effective = m_today;
        e.deadline = m_today; // the employer knows of it now
        e.facts.contract = now;
        e.values = values;
    }

    Entry &entry(Operation op, const EmployeeRow &employee, const ContractRow *contract,
                 const ActRow *act, const QString &distinct = {})
    {
        Entry e;
        e.operation = op;
        e.unitId = employee.unitId;
        e.employeeId = employee.id;
        e.contractId = contract ? contract->id : 0;
        e.actId = act ? act->id : 0;
        e.employeeName = employee.name.trimmed();
        e.contractNumber = contract ? contract->number.trimmed() : QString();
        const EntryKey key = keyOf(op, e.employeeId, e.contractId, e.actId);
        const StoredEntry *told = m_told.byKey.value(key);
        // A correction already accepted is not the one still to send: that one has its values.
        if (told &&
            !(op == Operation::CorectieContract && told->settled() && told->values != distinct)) {
            e.messageId = told->messageId;
            e.state = fromStored(told->state);
            e.explanation = told->explanation;
        } else {
            e.messageId = QUuid::createUuidV5(m_ids, key.name() + QLatin1Char('|') + distinct)
                              .toString(QUuid::WithoutBraces);
        }
        m_entries.push_back(std::move(e));
        return m_entries.back();
    }

    static QString cnpKey(const EmployeeRow &e)
    {
        return QString::number(e.unitId) + QLatin1Char('|') + e.cnp.trimmed();
    }

    void finish(Entry &e, std::size_t first, const EmployeeFacts &person,
                const QString &employeeRef, bool linked, bool registrationComing, bool sharedCnp)
    {
        e.facts.operation = e.operation;
        e.facts.header.messageId = e.messageId;
        e.facts.employee = person;
        e.facts.employeeRef = employeeRef;
        e.facts.contractRef = m_told.contractRefs.value(e.contractId);
        if (!e.deadline.isValid())
            e.deadline = deadline(e.event, e.effective);
        if (e.stored())
            return;
        e.missing = missingFields(e.facts);
        const auto unsaid = m_unsaid.find(&e);
        if (unsaid != m_unsaid.end())
            e.missing.prepend(unsaid->second);
        // Two employees of a unit with one CNP are one person twice or a typing error: sending
        // either could register someone twice.
        if (sharedCnp && e.operation == Operation::InregistrareSalariat)
            e.missing.append(QStringLiteral("un CNP propriu (il are si alt salariat al unitatii)"));
        // The register's ids come with the results of the entries before: not the clerk's to fill.
        if (registrationComing)
            e.missing.removeAll(QStringLiteral("referinta salariatului in registru"));
        // An employee's entries are made together: the contract's addition is among them.
        const bool added =
            std::any_of(m_entries.begin() + qsizetype(first), m_entries.end(), [&](const Entry &o) {
                return o.operation == Operation::AdaugareContract && o.contractId == e.contractId &&
                       !isSettled(o.state);
            });
        if (added)
            e.missing.removeAll(QStringLiteral("referinta contractului in registru"));
        e.state = !linked ? EntryState::Unlinked
                          : (e.missing.isEmpty() ? EntryState::ToSend : EntryState::Incomplete);
    }

    const RegisterRows &m_rows;
    const Told m_told;
    const Localities &m_localities;
    const QDate m_today;
    const QUuid m_ids;
    QHash<qint64, std::vector<const ContractRow *>> m_contractsOf;
    QHash<qint64, std::vector<const ActRow *>> m_actsOf;
    QHash<QString, int> m_cnps;   // employees by unit and CNP
    QHash<QString, int> m_places; // SIRUTA codes by locality and county
    std::deque<Entry> m_entries;  // a deque: entries are filled in through references to them
    std::map<const Entry *, QString> m_unsaid;
};

int operationRank(Operation op)
{
    return isEmployeeOperation(op) ? 0 : (op == Operation::AdaugareContract ? 1 : 2);
}

} // namespace

QString entryStateText(EntryState state)
{
    return nameIn(kStateTexts, state);
}

bool isSettled(EntryState state)
{
    return state == EntryState::Accepted || state == EntryState::EnteredByHand ||
           state == EntryState::Imported;
}

std::vector<Entry> workOutEntries(const RegisterRows &rows, const std::vector<StoredEntry> &stored,
                                  const Localities &localities, const QDate &today,
                                  const QUuid &messageIds)
{
    std::vector<Entry> made = WorkOut(rows, stored, localities, today, messageIds).run();
    // Entries are large: their order is found over indices, and each is moved once.
    const auto rank = [&](std::size_t i) {
        const Entry &e = made[i];
        return std::make_tuple(e.unitId, operationRank(e.operation), e.deadline,
                               QStringView(e.employeeName));
    };
    std::vector<std::size_t> order(made.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t i, std::size_t j) { return rank(i) < rank(j); });
    std::vector<Entry> entries;
    entries.reserve(made.size());
    for (const std::size_t i : order)
        entries.push_back(std::move(made[i]));
    return entries;
}

namespace {

const QString kSpaceSection = QStringLiteral("REGES");
const QString kSpaceKey = QStringLiteral("SPATIU");

} // namespace

QUuid messageIdSpace(const DataModule &dm)
{
    return QUuid::fromString(dm.ReadSetting(kSpaceSection, kSpaceKey));
}

void ensureMessageIdSpace(DataModule &dm)
{
    if (messageIdSpace(dm).isNull())
        dm.WriteSetting(kSpaceSection, kSpaceKey,
                        QUuid::createUuid().toString(QUuid::WithoutBraces));
}

std::vector<Entry> workOutEntries(DataModule &dm, const QDate &today)
{
    return workOutEntries(readRegisterRows(dm), ReadEntries(dm), Localities::carried(), today,
                          messageIdSpace(dm));
}

BuiltMessage buildEntryMessage(const Entry &entry, const QString &user, const QString &application,
                               const QString &version)
{
    MessageFacts facts = entry.facts;
    facts.header = headerNow(entry.messageId, user, application, version);
    return buildMessage(facts);
}

} // namespace reges
