#include "documents/ActWording.h"

#include "documents/ContractClauses.h"
#include "documents/Romanian.h"
#include "rules/NumericRules.h"

#include <QDate>
#include <QRegularExpression>

#include <utility>

namespace documents::acts {

namespace ro = documents::romanian;

namespace {

QDate dateOf(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

QString column(const Row &row, const char *name)
{
    return row[QLatin1String(name)].trimmed();
}

bool isAdditionalAct(const Row &act)
{
    return column(act, "TIPACT") == QLatin1String("ACT ADITIONAL");
}

bool isDecision(const Row &act)
{
    return column(act, "TIPACT") == QLatin1String("DECIZIE");
}

// "contractul individual de muncă nr. 15 din 01.02.2024 al doamnei Ioana Pop, CNP ...,"
QString contractOf(const Row &employee, const Row &contract)
{
    const bool woman = isWoman(employee[QStringLiteral("CNP")]);
    QString out = QStringLiteral("contractul individual de muncă nr. ") + column(contract, "NRC") +
                  QStringLiteral(" din ") + column(contract, "DATAC") +
                  ro::agreed(woman, " al doamnei ", " al domnului ") + column(employee, "NUME");
    if (!column(employee, "CNP").isEmpty())
        out += QStringLiteral(", CNP ") + column(employee, "CNP") + u',';
    return out;
}

} // namespace

Row contractOn(const Row &contract, const QList<HistoryAct> &history, const QDate &date)
{
    Row current = contract;
    for (const HistoryAct &h : history) {
        if (!isAdditionalAct(h.act) || h.actX.names().isEmpty())
            continue;
        const QDate from = dateOf(effectiveDate(h.act, h.actX));
        if (date.isValid() && from.isValid() && from > date)
            continue;
        // A blank or zero number is no change.
        for (const auto &[name, numeric] : {std::pair{"SALAR", true},
                                            {"OREZI", true},
                                            {"ORESAPT", true},
                                            {"FUNCTIA", false},
                                            {"COR", false},
                                            {"DATASTOP", false}}) {
            const QString changed = column(h.actX, name);
            if (!changed.isEmpty() && (!numeric || NumericValue(changed) > 0))
                current.set(QLatin1String(name), changed);
        }
    }
    return current;
}

QString effectiveDate(const Row &act, const Row &actX)
{
    const QString from = column(actX, "DELA");
    return from.isEmpty() ? column(act, "DATAA") : from;
}

QStringList additionalActChanges(const Row &act, const Row &actX)
{
    QStringList lines;
    if (!column(actX, "SALAR").isEmpty() && NumericValue(column(actX, "SALAR")) > 0)
        lines << QStringLiteral("Salariul de bază lunar brut devine ") +
                     clauses::salary(column(actX, "SALAR")) + u'.';
    if (NumericValue(column(actX, "OREZI")) > 0) {
        QString hours = QStringLiteral("Durata muncii devine ") +
                        ro::count(qint64(NumericValue(column(actX, "OREZI"))),
                                  QStringLiteral("oră"), QStringLiteral("ore")) +
                        QStringLiteral(" pe zi");
        if (NumericValue(column(actX, "ORESAPT")) > 0)
            hours += QStringLiteral(", ") +
                     ro::count(qint64(NumericValue(column(actX, "ORESAPT"))), QStringLiteral("oră"),
                               QStringLiteral("ore")) +
                     QStringLiteral(" pe săptămână");
        lines << hours + u'.';
    }
    if (!column(actX, "FUNCTIA").isEmpty()) {
        QString function = QStringLiteral("Salariatul ocupă funcția de ") + column(actX, "FUNCTIA");
        if (!column(actX, "COR").isEmpty())
            function += QStringLiteral(", cod COR ") + column(actX, "COR");
        lines << function + u'.';
    }
    if (!column(actX, "DATASTOP").isEmpty())
        lines << QStringLiteral("Contractul se prelungește până la data de ") +
                     column(actX, "DATASTOP") + u'.';
    for (const char *obs : {"OBS1", "OBS2", "OBS3", "OBS4"})
        if (!column(act, obs).isEmpty())
            lines << column(act, obs);
    return lines;
}

QString legalGround(const QString &typed)
{
    static const QRegularExpression article(QStringLiteral("^\\s*(art(icolul)?\\.?\\s*)+"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString ground = typed.trimmed();
    ground.remove(article);
    if (ground.isEmpty())
        return {};
    const QString plain = ro::plain(ground);
    const bool lawNamed =
        plain.contains(QLatin1String("CODUL MUNCII")) || plain.contains(QLatin1String("LEGE")) ||
        plain.contains(QLatin1String("LEGII")) || plain.contains(QLatin1String("OUG")) ||
        plain.contains(QLatin1String("ORDONANT"));
    return QStringLiteral("art. ") + ground +
           (lawNamed ? QString()
                     : QStringLiteral(" din Legea nr. 53/2003 – Codul muncii, republicată"));
}

DecisionKind decisionKind(const Row &act)
{
    const QString kind = ro::plain(column(act, "TIPDEC"));
    const QString ground = ro::plain(column(act, "OBS2")).remove(u' ');
    if (kind.contains(QLatin1String("PROBA")) || ground.startsWith(QLatin1String("31ALIN.(3)")) ||
        ground.startsWith(QLatin1String("ART.31ALIN.(3)")))
        return DecisionKind::Probation;
    if (kind.startsWith(QLatin1String("SUSPENDARE")) ||
        ro::plain(column(act, "OBS3")).startsWith(QLatin1String("SUSPENDA")))
        return DecisionKind::Suspension;
    return DecisionKind::Ending;
}

bool isDisciplinary(const Row &act)
{
    const QString ground = ro::plain(column(act, "OBS2")).remove(u' ');
    return ground.contains(QLatin1String("61LIT.A")) || ground.startsWith(QLatin1String("248")) ||
           ground.startsWith(QLatin1String("ART.248"));
}

QString decisionSentence(const Row &employee, const Row &contract, const Row &act, const Row &actX)
{
    const QString subject = contractOf(employee, contract);
    const QString from = column(act, "DATASTOP");
    const QString ground = legalGround(column(act, "OBS2"));
    switch (decisionKind(act)) {
    case DecisionKind::Probation:
        return QStringLiteral("Începând cu data de ") + from + u',' + u' ' + subject +
               QStringLiteral(" încetează în perioada de probă, prin notificare scrisă, fără "
                              "preaviz și fără a fi nevoie de o motivare, potrivit art. 31 alin. "
                              "(3) din Legea nr. 53/2003 – Codul muncii, republicată.");
    case DecisionKind::Suspension: {
        QString out = subject.left(1).toUpper() + subject.mid(1) +
                      QStringLiteral(" se suspendă începând cu data de ") + from;
        if (!column(actX, "SUSPSF").isEmpty())
            out += QStringLiteral(" până la data de ") + column(actX, "SUSPSF");
        return out + (ground.isEmpty() ? QString() : QStringLiteral(", în temeiul ") + ground) +
               u'.';
    }
    case DecisionKind::Ending:
        break;
    }
    const bool dismissal = ro::plain(column(act, "OBS3")).startsWith(QLatin1String("DESFACE"));
    return QStringLiteral("Începând cu data de ") + from + QStringLiteral(", ") + subject +
           (dismissal ? QStringLiteral(" se desface") : QStringLiteral(" încetează")) +
           (ground.isEmpty() ? QString() : QStringLiteral(" în temeiul ") + ground) + u'.';
}

QString decisionNotice(const Row &employee, const Row &act)
{
    const int days = int(NumericValue(column(act, "OBS4")));
    if (days <= 0 || decisionKind(act) != DecisionKind::Ending)
        return {};
    return ro::agreed(isWoman(employee[QStringLiteral("CNP")]), "Salariata", "Salariatul") +
           QStringLiteral(" beneficiază de un preaviz de ") +
           ro::count(days, QStringLiteral("zi lucrătoare"), QStringLiteral("zile lucrătoare")) +
           u'.';
}

QString decisionContest(const Row &employee, const Row &act)
{
    const QString court =
        ro::tribunal(employee[QStringLiteral("LOC")], employee[QStringLiteral("JUD")]);
    const QString who =
        ro::agreed(isWoman(employee[QStringLiteral("CNP")]), "salariată", "salariat");
    if (isDisciplinary(act))
        return QStringLiteral("Decizia poate fi contestată de ") + who + QStringLiteral(" la ") +
               court +
               QStringLiteral(" în termen de 30 de zile calendaristice de la data comunicării ei "
                              "(art. 252 alin. (5) și art. 269 alin. (2) din Codul muncii).");
    return QStringLiteral("Decizia poate fi contestată de ") + who + QStringLiteral(" la ") +
           court +
           QStringLiteral(" în termen de 45 de zile calendaristice de la data la care a luat "
                          "cunoștință de ea (art. 268 alin. (1) lit. a) și art. 269 alin. (2) din "
                          "Codul muncii).");
}

QString endDate(const Row &contract, const QList<HistoryAct> &history, const QDate &asOf)
{
    QString ended;
    for (const HistoryAct &h : history)
        if (isDecision(h.act) && decisionKind(h.act) != DecisionKind::Suspension &&
            dateOf(column(h.act, "DATASTOP")).isValid() &&
            (!asOf.isValid() || dateOf(column(h.act, "DATASTOP")) <= asOf))
            ended = column(h.act, "DATASTOP");
    if (!ended.isEmpty())
        return ended;
    const Row now = contractOn(contract, history, asOf);
    const QDate stop = dateOf(column(now, "DATASTOP"));
    if (clauses::isFixedTerm(now) && stop.isValid() && asOf.isValid() && stop < asOf)
        return column(now, "DATASTOP");
    return {};
}

QStringList career(const QList<HistoryAct> &history, const QDate &asOf)
{
    QStringList lines;
    for (const HistoryAct &h : history) {
        const QString number = QStringLiteral(" nr. ") + column(h.act, "NRA") +
                               QStringLiteral(" din ") + column(h.act, "DATAA");
        if (asOf.isValid() && dateOf(column(h.act, "DATAA")) > asOf)
            continue;
        if (isAdditionalAct(h.act)) {
            const QStringList changes = additionalActChanges(h.act, h.actX);
            if (!changes.isEmpty())
                lines << QStringLiteral("De la ") + effectiveDate(h.act, h.actX) +
                             QStringLiteral(" (actul adițional") + number + QStringLiteral("): ") +
                             changes.join(u' ');
        } else if (isDecision(h.act)) {
            const QString what = decisionKind(h.act) == DecisionKind::Suspension
                                     ? QStringLiteral("contractul a fost suspendat")
                                     : QStringLiteral("contractul a încetat");
            QString line =
                QStringLiteral("De la ") + column(h.act, "DATASTOP") + QStringLiteral(": ") + what;
            if (!column(h.actX, "SUSPSF").isEmpty())
                line += QStringLiteral(" până la ") + column(h.actX, "SUSPSF");
            lines << line + QStringLiteral(" (decizia") + number + QStringLiteral(").");
        }
    }
    return lines;
}

} // namespace documents::acts
