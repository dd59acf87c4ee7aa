#include "rules/RegisterChecks.h"

#include "engine/dbf/Value.h"
#include "rules/CnpRules.h"
#include "rules/CodFiscal.h"
#include "rules/NumericRules.h"
#include "rules/TextChecks.h"

#include <QDate>

FieldProblem CheckUnit(UnitRecord &u, const std::function<bool(const QString &)> &nameTaken)
{
    // Cleaning would turn them into blanks: the clerk is told instead, the name left as typed.
    if (u.name.contains(u'"'))
        return {QStringLiteral("Denumirea nu poate contine ghilimele (\"). Scrieti-o fara ele."),
                QStringLiteral("NumeU")};
    for (QString *text :
         {&u.name, &u.locality, &u.address, &u.phone, &u.tradeRegister, &u.representative})
        *text = StoredText(*text);

    if (u.name.isEmpty())
        return {QStringLiteral("Lipseste denumirea unitatii!"), QStringLiteral("NumeU")};
    if (u.locality.isEmpty())
        return {QStringLiteral("Lipseste localitatea!"), QStringLiteral("LocU")};
    if (!CodFiscalCorect(u.fiscalCode) && !CnpCorect(u.fiscalCode, false))
        return {QStringLiteral("Cod fiscal incorect!"), QStringLiteral("CF")};
    u.tradeRegister = u.tradeRegister.toUpper().trimmed();
    if (!u.tradeRegister.isEmpty() && !u.tradeRegister.startsWith(QLatin1Char('J')) &&
        !u.tradeRegister.startsWith(QLatin1Char('F')))
        return {QStringLiteral("Registrul Comertului incorect!"), QStringLiteral("RJ")};
    if (nameTaken(u.name))
        return {QStringLiteral("Aveti deja aceasta unitate in lista!"), QStringLiteral("NumeU")};
    return {};
}

FieldProblem CheckEmployee(EmployeeRecord &e)
{
    for (QString *text : {&e.name, &e.locality, &e.address, &e.phone, &e.idSeries, &e.idNumber,
                          &e.idIssuer, &e.permitSeries, &e.permitNumber})
        *text = StoredText(*text);

    if (VisibleLength(e.name) < 3)
        return {QStringLiteral("Nu ati scris Numele si prenumele!"), QStringLiteral("Nume")};
    if (!CnpCorect(e.cnp, false))
        return {QStringLiteral("C.N.P. incorect!"), QStringLiteral("CNP")};
    return {};
}

FieldProblem CheckContract(ContractRecord &c)
{
    if (c.fixedTerm && NumericValue(c.months) < 1)
        return {QStringLiteral("Nu ati scris Numar luni!"), QStringLiteral("NrLuni")};
    if (!c.fixedTerm)
        c.months = QStringLiteral("0");
    if (c.fixedTerm) {
        const QDate start = engine::parseDate(c.start);
        const QDate stop = engine::parseDate(c.stop);
        if (!start.isValid() || !stop.isValid() || start >= stop)
            return {QStringLiteral("Data incorecta!"), QStringLiteral("DataStop")};
    }
    if (c.occupation.isEmpty())
        return {QStringLiteral("Alegeti functia / meseria din lista!"), QStringLiteral("FunctiaX")};
    if (NumericValue(c.salary) < 1)
        return {QStringLiteral("Lipseste salariul!"), QStringLiteral("Salar")};
    return {};
}
