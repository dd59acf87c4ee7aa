#include "documents/Parties.h"

#include "documents/Romanian.h"

namespace documents::parties {

namespace ro = documents::romanian;

namespace {

QString formCode(const Row &unitX)
{
    return ro::plain(unitX[QStringLiteral("FORMAJ")]);
}

// "text" + what follows, when there is something to follow.
void addPart(QStringList &parts, const QString &lead, const QString &value)
{
    if (!value.trimmed().isEmpty())
        parts << lead + value.trimmed();
}

} // namespace

LegalForm legalForm(const Row &unit, const Row &unitX)
{
    const QString code = formCode(unitX);
    if (code == QLatin1String("PFA") || code == QLatin1String("II") || code == QLatin1String("IF"))
        return LegalForm::Individual;
    if (code.startsWith(QLatin1String("ASOCIATI")) || code.startsWith(QLatin1String("FUNDATI")))
        return LegalForm::Association;
    if (code.startsWith(QLatin1String("INSTITUTI")))
        return LegalForm::Institution;
    if (code.isEmpty() && ro::plain(unit[QStringLiteral("RJ")]).startsWith(u'F'))
        return LegalForm::Individual;
    return LegalForm::Company;
}

QString formName(const Row &unit, const Row &unitX)
{
    const QString code = formCode(unitX);
    switch (legalForm(unit, unitX)) {
    case LegalForm::Individual:
        if (code == QLatin1String("II"))
            return QStringLiteral("întreprindere individuală");
        if (code == QLatin1String("IF"))
            return QStringLiteral("întreprindere familială");
        return QStringLiteral("persoană fizică autorizată");
    case LegalForm::Association:
        return code.startsWith(QLatin1String("FUNDATI")) ? QStringLiteral("fundație")
                                                         : QStringLiteral("asociație");
    case LegalForm::Institution:
        return QStringLiteral("instituție publică");
    case LegalForm::Company:
        break;
    }
    return QStringLiteral("persoană juridică română");
}

QString capacity(const Row &unit, const Row &unitX)
{
    const QString chosen = unitX[QStringLiteral("CALITATE")].trimmed();
    if (!chosen.isEmpty())
        return chosen;
    switch (legalForm(unit, unitX)) {
    case LegalForm::Individual:
        return QStringLiteral("titular");
    case LegalForm::Association:
        return QStringLiteral("președinte");
    case LegalForm::Institution:
        return QStringLiteral("conducător");
    case LegalForm::Company:
        break;
    }
    return QStringLiteral("administrator");
}

QString employer(const Row &unit, const Row &unitX)
{
    const LegalForm form = legalForm(unit, unitX);
    QStringList parts{unit[QStringLiteral("NUMEU")].trimmed(), formName(unit, unitX)};
    const QString seat = form == LegalForm::Individual ? QStringLiteral("cu sediul profesional în ")
                                                       : QStringLiteral("cu sediul în ");
    QStringList address;
    addPart(address, QString(),
            ro::place(unit[QStringLiteral("LOCU")], unit[QStringLiteral("JUDU")]));
    addPart(address, QString(), unit[QStringLiteral("ADRESAU")]);
    if (!address.isEmpty())
        parts << seat + address.join(QStringLiteral(", "));
    const QString number = unit[QStringLiteral("RJ")];
    switch (form) {
    case LegalForm::Company:
    case LegalForm::Individual:
        addPart(parts, QStringLiteral("înregistrată la registrul comerțului sub nr. "), number);
        break;
    case LegalForm::Association:
        addPart(parts, QStringLiteral("înscrisă în Registrul asociațiilor și fundațiilor sub nr. "),
                number);
        break;
    case LegalForm::Institution:
        break;
    }
    addPart(parts, QStringLiteral("cod de identificare fiscală "), unit[QStringLiteral("CF")]);
    addPart(parts, QStringLiteral("telefon "), unit[QStringLiteral("TELU")]);
    addPart(parts, QStringLiteral("reprezentată prin "), unit[QStringLiteral("REPREZ")]);
    if (!unit[QStringLiteral("REPREZ")].trimmed().isEmpty())
        parts.last() += QStringLiteral(", în calitate de ") + capacity(unit, unitX);
    return parts.join(QStringLiteral(", "));
}

IdentityDocument identityDocument(const QString &kind)
{
    const QString k = ro::plain(kind);
    if (k == QLatin1String("C.I."))
        return {QStringLiteral("cărții de identitate"), QStringLiteral("eliberată")};
    if (k == QLatin1String("B.I."))
        return {QStringLiteral("buletinului de identitate"), QStringLiteral("eliberat")};
    if (k == QLatin1String("PSP."))
        return {QStringLiteral("pașaportului"), QStringLiteral("eliberat")};
    return {};
}

QString employee(const Row &e)
{
    const bool woman = isWoman(e[QStringLiteral("CNP")]);
    QStringList parts{e[QStringLiteral("NUME")].trimmed()};
    QStringList address;
    addPart(address, QString(), ro::place(e[QStringLiteral("LOC")], e[QStringLiteral("JUD")]));
    addPart(address, QString(), e[QStringLiteral("ADRESA")]);
    if (!address.isEmpty())
        parts << ro::agreed(woman, "domiciliată în ", "domiciliat în ") +
                     address.join(QStringLiteral(", "));
    const IdentityDocument document = identityDocument(e[QStringLiteral("TIPCI")]);
    if (!document.name.isEmpty() && !e[QStringLiteral("CINR")].trimmed().isEmpty()) {
        QString id = ro::agreed(woman, "posesoare a ", "posesor al ") + document.name;
        if (!e[QStringLiteral("CISERIA")].trimmed().isEmpty())
            id += QStringLiteral(" seria ") + e[QStringLiteral("CISERIA")].trimmed();
        id += QStringLiteral(" nr. ") + e[QStringLiteral("CINR")].trimmed();
        if (!e[QStringLiteral("CIELIB")].trimmed().isEmpty())
            id += QStringLiteral(", ") + document.issued + QStringLiteral(" de ") +
                  e[QStringLiteral("CIELIB")].trimmed();
        if (!e[QStringLiteral("CIDATA")].trimmed().isEmpty())
            id += QStringLiteral(" la data de ") + e[QStringLiteral("CIDATA")];
        parts << id;
    }
    addPart(parts, QStringLiteral("CNP "), e[QStringLiteral("CNP")]);
    if (!e[QStringLiteral("PMNR")].trimmed().isEmpty()) {
        QString permit = ro::agreed(woman, "titulară a autorizației de muncă",
                                    "titular al autorizației de muncă");
        if (!e[QStringLiteral("PMSERIA")].trimmed().isEmpty())
            permit += QStringLiteral(" seria ") + e[QStringLiteral("PMSERIA")].trimmed();
        permit += QStringLiteral(" nr. ") + e[QStringLiteral("PMNR")].trimmed();
        if (!e[QStringLiteral("PMDATA")].trimmed().isEmpty())
            permit += QStringLiteral(" din ") + e[QStringLiteral("PMDATA")];
        parts << permit;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace documents::parties
