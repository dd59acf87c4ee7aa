#include "documents/ContractClauses.h"

#include "documents/Romanian.h"
#include "rules/NumericRules.h"

#include <QDate>

namespace documents::clauses {

namespace ro = documents::romanian;

namespace {

int number(const Row &row, const char *column)
{
    return int(NumericValue(row[QLatin1String(column)]));
}

QString text(const Row &row, const char *column)
{
    return row[QLatin1String(column)].trimmed();
}

// A notice in working days: the first of the given that is set, else the law's 20.
int notice(const Row &unitX, const Row &contractX, const char *column)
{
    for (const Row *row : {&contractX, &unitX})
        if (const int days = number(*row, column); days > 0)
            return days;
    return 20;
}

} // namespace

bool isFixedTerm(const Row &contract)
{
    return NumericValue(contract[QStringLiteral("CIMC")]) != 0;
}

bool isPartTime(const Row &contract)
{
    return NumericValue(contract[QStringLiteral("CIMH")]) != 0;
}

QString duration(const Row &contract)
{
    if (!isFixedTerm(contract))
        return QStringLiteral("pe durată nedeterminată, începând cu data de ") +
               contract[QStringLiteral("DATASTART")];
    QString out = QStringLiteral("pe durată determinată");
    if (const int months = number(contract, "NRLUNI"); months > 0)
        out += QStringLiteral(" de ") +
               ro::count(months, QStringLiteral("lună"), QStringLiteral("luni"));
    out += QStringLiteral(", de la data de ") + contract[QStringLiteral("DATASTART")];
    if (!text(contract, "DATASTOP").isEmpty())
        out += QStringLiteral(" până la data de ") + contract[QStringLiteral("DATASTOP")];
    return out + QStringLiteral(", în unul dintre cazurile în care art. 83 din Codul muncii îl "
                                "îngăduie");
}

Probation probation(const Row &contract, const Row &contractX)
{
    const bool fixed = isFixedTerm(contract);
    if (number(contractX, "PROBA") > 0)
        return {number(contractX, "PROBA"), fixed};
    if (!fixed)
        return {90, false};
    const QDate start =
        QDate::fromString(contract[QStringLiteral("DATASTART")], QStringLiteral("dd.MM.yyyy"));
    const QDate stop =
        QDate::fromString(contract[QStringLiteral("DATASTOP")], QStringLiteral("dd.MM.yyyy"));
    int months = number(contract, "NRLUNI");
    if (start.isValid() && stop.isValid() && months <= 0)
        months = int((start.daysTo(stop) + 1) / 30);
    if (months <= 3)
        return {5, true};
    if (months <= 6)
        return {15, true};
    return {30, true};
}

QString probationText(const Row &contract, const Row &contractX)
{
    const Probation p = probation(contract, contractX);
    if (p.days <= 0)
        return QStringLiteral("Părțile nu au convenit o perioadă de probă.");
    return QStringLiteral("Perioada de probă este de ") +
           ro::count(p.days,
                     p.workingDays ? QStringLiteral("zi lucrătoare")
                                   : QStringLiteral("zi calendaristică"),
                     p.workingDays ? QStringLiteral("zile lucrătoare")
                                   : QStringLiteral("zile calendaristice")) +
           QStringLiteral(".");
}

QString placeOfWork(const Row &unit, const Row &contractX)
{
    const int kind = number(contractX, "LOCTIP");
    if (kind == 2) {
        const QString transport = text(contractX, "TRANSPORT");
        return QStringLiteral("salariatul nu are un loc de muncă fix și lucrează în locurile pe "
                              "care i le stabilește angajatorul; ") +
               (transport.isEmpty()
                    ? QStringLiteral("angajatorul asigură transportul între aceste locuri")
                    : transport);
    }
    if (kind == 1 && !text(contractX, "LOCMUNCA").isEmpty())
        return text(contractX, "LOCMUNCA");
    QStringList parts;
    const QString where = ro::place(unit[QStringLiteral("LOCU")], unit[QStringLiteral("JUDU")]);
    if (!where.isEmpty())
        parts << where;
    if (!text(unit, "ADRESAU").isEmpty())
        parts << text(unit, "ADRESAU");
    return QStringLiteral("la sediul angajatorului") +
           (parts.isEmpty() ? QString()
                            : QStringLiteral(" din ") + parts.join(QStringLiteral(", ")));
}

QString workingTime(const Row &contract)
{
    const int daily = number(contract, "OREZI");
    const int weekly = number(contract, "ORESAPT");
    return (isPartTime(contract) ? QStringLiteral("timp parțial, ")
                                 : QStringLiteral("normă întreagă, ")) +
           ro::count(daily, QStringLiteral("oră"), QStringLiteral("ore")) +
           QStringLiteral(" pe zi, ") +
           ro::count(weekly, QStringLiteral("oră"), QStringLiteral("ore")) +
           QStringLiteral(" pe săptămână");
}

QString schedule(const Row &contract, const Row &contractX)
{
    if (!text(contractX, "PROGRAM").isEmpty())
        return text(contractX, "PROGRAM");
    if (!text(contractX, "ORAINC").isEmpty() && !text(contractX, "ORASF").isEmpty())
        return QStringLiteral("de luni până vineri, între orele ") + text(contractX, "ORAINC") +
               QStringLiteral(" și ") + text(contractX, "ORASF");
    return QStringLiteral("de luni până vineri, câte ") +
           ro::count(number(contract, "OREZI"), QStringLiteral("oră"), QStringLiteral("ore")) +
           QStringLiteral(" pe zi");
}

QString partTimeClause(const Row &contract)
{
    if (!isPartTime(contract))
        return {};
    return QStringLiteral(
        "Contractul fiind cu timp parțial, programul și durata muncii sunt cele de mai sus; ele se "
        "pot schimba numai prin act adițional semnat de ambele părți înainte ca schimbarea să "
        "producă efecte. Salariatul nu prestează muncă suplimentară, afară de cazurile de forță "
        "majoră și de lucrările urgente menite să prevină un accident sau să înlăture urmările "
        "lui (art. 105 din Codul muncii).");
}

QString salary(const QString &stored)
{
    return RomanianNumber(NumericValue(stored), 2) + QStringLiteral(" lei");
}

QString allowances(const Row &contractX)
{
    const QString given = text(contractX, "SPORURI");
    return given.isEmpty() ? QStringLiteral("nu se acordă sporuri sau indemnizații în afara "
                                            "celor pe care legea le prevede")
                           : given;
}

QString payment(const Row &unitX)
{
    const QString how = text(unitX, "PLATA");
    QString out =
        QStringLiteral("Salariul se plătește o dată pe lună, ") +
        (how.isEmpty() ? QStringLiteral("prin virament în contul bancar al salariatului") : how);
    if (const int day = number(unitX, "ZIPLATA"); day > 0)
        out += QStringLiteral(", până la data de ") + QString::number(day) +
               QStringLiteral(" a lunii următoare celei lucrate");
    return out + u'.';
}

int dismissalNotice(const Row &unitX, const Row &contractX)
{
    return notice(unitX, contractX, "PREAVC");
}

int resignationNotice(const Row &unitX, const Row &contractX)
{
    return notice(unitX, contractX, "PREAVD");
}

QString collectiveAgreement(const Row &unitX)
{
    const QString number = text(unitX, "CCMNR");
    if (number.isEmpty())
        return QStringLiteral(
            "La încheierea contractului angajatorul nu are un contract colectiv de "
            "muncă aplicabil.");
    QString out = QStringLiteral("Se aplică contractul colectiv de muncă nr. ") + number;
    if (!text(unitX, "CCMDATA").isEmpty())
        out += QStringLiteral(" din ") + text(unitX, "CCMDATA");
    if (!text(unitX, "CCMLOC").isEmpty())
        out += QStringLiteral(", înregistrat la ") + text(unitX, "CCMLOC");
    return out + u'.';
}

} // namespace documents::clauses
