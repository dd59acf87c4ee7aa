#include "reges/RegisterFacts.h"

#include "reges/Localities.h"
#include "reges/PersonName.h"

#include <QStringList>

#include <algorithm>

namespace reges {

namespace {

const QString kRomania = QStringLiteral("ROMÂNIA");

QString orDefault(const QString &value, const QString &fallback)
{
    return value.trimmed().isEmpty() ? fallback : value.trimmed();
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

bool holdsCnp(const QString &cnp)
{
    const QString digits = cnp.trimmed();
    return digits.size() == 13 &&
           std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

bool ActRow::suspends() const
{
    return isDecision() &&
           decisionKind.trimmed().compare(QLatin1String("suspendare"), Qt::CaseInsensitive) == 0;
}

bool ActRow::terminates() const
{
    return isDecision() &&
           decisionKind.trimmed().compare(QLatin1String("incetare"), Qt::CaseInsensitive) == 0;
}

bool ActRow::changesSomething() const
{
    return salary > 0 || hoursPerDay > 0 || hoursPerWeek > 0 || !function.trimmed().isEmpty() ||
           !cor.trimmed().isEmpty() || end.isValid();
}

QString identityDocumentOf(const QString &documentKind)
{
    QString kind = documentKind.toUpper();
    kind.remove(QLatin1Char('.'));
    kind.remove(QLatin1Char(' '));
    if (kind == QLatin1String("CI"))
        return QStringLiteral("CarteIdentitate");
    if (kind == QLatin1String("BI"))
        return QStringLiteral("BuletinIdentitate");
    if (kind == QLatin1String("PSP"))
        return QStringLiteral("Pasaport");
    return {};
}

int uniqueLocality(const EmployeeRow &row, const Localities &localities)
{
    const std::vector<const Locality *> found = localities.match(row.locality, row.county);
    return found.size() == 1 ? found.front()->code : 0;
}

EmployeeFacts employeeFacts(const EmployeeRow &row, const Localities &localities)
{
    return employeeFacts(row, row.given.siruta != 0 ? row.given.siruta
                                                    : uniqueLocality(row, localities));
}

EmployeeFacts employeeFacts(const EmployeeRow &row, int siruta)
{
    EmployeeFacts f;
    const PersonName split = splitName(row.name);
    f.surname = orDefault(row.given.surname, split.surname);
    f.firstNames = orDefault(row.given.firstNames, split.firstNames);
    f.cnp = row.cnp.trimmed();
    f.address = row.address.trimmed();
    f.siruta = siruta;
    const QString fromCnp = holdsCnp(row.cnp) ? kRomania : QString();
    f.citizenship = orDefault(row.given.citizenship, fromCnp);
    f.country = orDefault(row.given.country, fromCnp);
    f.identityDocument =
        orDefault(row.given.identityDocument, identityDocumentOf(row.documentKind));
    return f;
}

ContractFacts contractFactsAt(const ContractRow &row, const std::vector<const ActRow *> &acts,
                              const QDate &date)
{
    ContractFacts f;
    f.number = row.number.trimmed();
    f.signedOn = row.signedOn;
    f.enteredOn = row.enteredOn.isValid() ? row.enteredOn : row.signedOn;
    f.start = row.start;
    f.end = row.fixedTerm ? row.stop : QDate();
    f.corCode = row.cor.trimmed().toInt();
    f.corEdition = row.corEdition > 0 ? row.corEdition : kCorEdition;
    double salary = row.salary;
    int perDay = row.hoursPerDay;
    int perWeek = row.hoursPerWeek;

    std::vector<const ActRow *> changes;
    for (const ActRow *act : acts) {
        if (act->isAdditionalAct() && act->from.isValid() && act->from <= date)
            changes.push_back(act);
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ActRow *a, const ActRow *b) { return a->from < b->from; });
    bool hoursChanged = false;
    for (const ActRow *act : changes) {
        if (act->salary > 0)
            salary = act->salary;
        hoursChanged = hoursChanged || act->hoursPerDay > 0;
        if (act->hoursPerDay > 0)
            perDay = act->hoursPerDay;
        if (act->hoursPerWeek > 0)
            perWeek = act->hoursPerWeek;
        if (!act->cor.trimmed().isEmpty())
            f.corCode = act->cor.trimmed().toInt();
        if (act->end.isValid())
            f.end = act->end;
    }
    f.salary = qRound(salary);
    f.type = orDefault(row.type, QStringLiteral("ContractIndividualMunca"));
    // Eight hours a day is the full norm: once an act changes the hours, they decide.
    const bool partTime = hoursChanged ? perDay < 8 : row.partTime;
    WorkingTime &t = f.time;
    t.norm = orDefault(row.norm, partTime ? QStringLiteral("TimpPartial")
                                          : QStringLiteral("NormaIntreaga840"));
    t.interval = orDefault(row.interval, QStringLiteral("OrePeZi"));
    t.hours = t.interval == QLatin1String("OrePeSaptamana") ? perWeek : perDay;
    t.distribution = orDefault(row.distribution, QStringLiteral("OreDeZi"));
    t.workPattern = row.workPattern.trimmed();
    return f;
}

QString employeeValues(const EmployeeFacts &f)
{
    return QStringList{
        f.surname, f.firstNames,      f.cnp, f.address, QString::number(f.siruta), f.citizenship,
        f.country, f.identityDocument}
        .join(QLatin1Char('|'));
}

QString contractValues(const ContractFacts &f)
{
    return QStringList{f.number,
                       dateText(f.signedOn),
                       dateText(f.start),
                       dateText(f.end),
                       QString::number(f.corCode),
                       QString::number(f.corEdition),
                       QString::number(f.salary),
                       f.type,
                       f.time.norm,
                       QString::number(f.time.hours),
                       f.time.interval,
                       f.time.distribution}
        .join(QLatin1Char('|'));
}

} // namespace reges
