#include "reges/Message.h"

#include "reges/SchemaCheck.h"

#include <QUuid>
#include <QXmlStreamWriter>

namespace reges {

namespace {

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

QString dateTime(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00");
}

QString hours(double value)
{
    return QString::number(value, 'g', 6);
}

bool needsContractRef(Operation op)
{
    return op == Operation::ModificareContract || op == Operation::CorectieContract ||
           op == Operation::SuspendareContract || op == Operation::IncetareSuspendareContract ||
           op == Operation::IncetareContract;
}

bool needsJustification(Operation op)
{
    return op == Operation::ModificareContract || op == Operation::SuspendareContract ||
           op == Operation::IncetareContract;
}

// A correction mends what was entered wrongly: the contract's content, without an act.
bool carriesContent(Operation op)
{
    return op == Operation::AdaugareContract || op == Operation::ModificareContract ||
           op == Operation::CorectieContract;
}

void missingEmployee(const EmployeeFacts &e, QStringList &missing)
{
    const auto need = [&](bool present, const char *field) {
        if (!present)
            missing.append(QString::fromUtf8(field));
    };
    need(!e.surname.trimmed().isEmpty(), "numele de familie");
    need(!e.firstNames.trimmed().isEmpty(), "prenumele");
    need(!e.cnp.trimmed().isEmpty(), "CNP-ul");
    need(!e.address.trimmed().isEmpty(), "adresa");
    need(e.siruta > 0, "localitatea (codul SIRUTA)");
    need(!e.citizenship.trimmed().isEmpty(), "cetatenia");
    need(!e.country.trimmed().isEmpty(), "tara de domiciliu");
    need(!e.identityDocument.isEmpty(), "tipul actului de identitate");
}

void missingContent(const ContractFacts &c, QStringList &missing)
{
    const auto need = [&](bool present, const char *field) {
        if (!present)
            missing.append(QString::fromUtf8(field));
    };
    need(!c.number.trimmed().isEmpty(), "numarul contractului");
    need(c.signedOn.isValid(), "data contractului");
    need(c.enteredOn.isValid(), "data consemnarii");
    need(c.start.isValid(), "data inceperii activitatii");
    need(c.corCode > 0, "codul COR");
    need(c.corEdition > 0, "editia clasificarii COR");
    need(c.salary > 0, "salariul de baza");
    need(!c.type.isEmpty(), "tipul contractului");
    need(!c.time.norm.isEmpty(), "norma de lucru");
    need(c.time.hours > 0, "durata timpului de munca");
    need(!c.time.distribution.isEmpty(), "repartizarea timpului de munca");
}

void element(QXmlStreamWriter &w, const char *name, const QString &text)
{
    w.writeTextElement(QLatin1String(name), text);
}

void optional(QXmlStreamWriter &w, const char *name, const QString &text)
{
    if (!text.isEmpty())
        element(w, name, text);
}

void reference(QXmlStreamWriter &w, const char *name, const QString &id)
{
    w.writeStartElement(QLatin1String(name));
    element(w, "Id", id);
    w.writeEndElement();
}

void country(QXmlStreamWriter &w, const char *name, const QString &text)
{
    w.writeStartElement(QLatin1String(name));
    element(w, "Nume", text);
    w.writeEndElement();
}

void locality(QXmlStreamWriter &w, const char *name, int siruta)
{
    w.writeStartElement(QLatin1String(name));
    element(w, "CodSiruta", QString::number(siruta));
    w.writeEndElement();
}

void writeHeader(QXmlStreamWriter &w, Operation op, const Header &h)
{
    w.writeStartElement(QStringLiteral("Header"));
    element(w, "MessageId", h.messageId);
    element(w, "ClientApplication", h.application);
    element(w, "Version", h.version);
    element(w, "Operation", operationName(op));
    element(w, "SessionId", h.sessionId);
    element(w, "User", h.user);
    element(w, "Timestamp", h.timestamp.toUTC().toString(Qt::ISODate));
    w.writeEndElement();
}

void writeEmployee(QXmlStreamWriter &w, const EmployeeFacts &e)
{
    w.writeStartElement(QStringLiteral("Info"));
    element(w, "Adresa", e.address.trimmed());
    element(w, "Cnp", e.cnp.trimmed());
    locality(w, "Localitate", e.siruta);
    country(w, "Nationalitate", e.citizenship);
    element(w, "Nume", e.surname.trimmed());
    element(w, "Prenume", e.firstNames.trimmed());
    if (e.birthDate.isValid())
        element(w, "DataNastere", dateTime(e.birthDate));
    country(w, "TaraDomiciliu", e.country);
    element(w, "TipActIdentitate", e.identityDocument);
    w.writeEndElement();
}

void writeWorkingTime(QXmlStreamWriter &w, const WorkingTime &t)
{
    w.writeStartElement(QStringLiteral("TimpMunca"));
    element(w, "Durata", hours(t.hours));
    optional(w, "IntervalTimp", t.interval);
    element(w, "Norma", t.norm);
    element(w, "Repartizare", t.distribution);
    optional(w, "RepartizareMunca", t.workPattern);
    w.writeEndElement();
}

void writeContent(QXmlStreamWriter &w, const QString &employeeRef, const ContractFacts &c)
{
    w.writeStartElement(QStringLiteral("Continut"));
    reference(w, "ReferintaSalariat", employeeRef);
    w.writeStartElement(QStringLiteral("Cor"));
    element(w, "Cod", QString::number(c.corCode));
    element(w, "Versiune", QString::number(c.corEdition));
    w.writeEndElement();
    element(w, "DataConsemnare", dateTime(c.enteredOn));
    element(w, "DataContract", dateTime(c.signedOn));
    element(w, "DataInceputContract", dateTime(c.start));
    if (c.end.isValid())
        element(w, "DataSfarsitContract", dateTime(c.end));
    element(w, "NumarContract", c.number.trimmed());
    element(w, "Radiat", QStringLiteral("false"));
    element(w, "Salariu", QString::number(c.salary));
    w.writeEmptyElement(QStringLiteral("StareCurenta"));
    writeWorkingTime(w, c.time);
    element(w, "TipContract", c.type);
    element(w, "TipDurata",
            c.end.isValid() ? QStringLiteral("Determinata") : QStringLiteral("Nedeterminata"));
    element(w, "TipNorma",
            c.time.norm == QLatin1String("TimpPartial") ? QStringLiteral("TimpPartial")
                                                        : QStringLiteral("NormaIntreaga"));
    optional(w, "TipLocMunca", c.placeKind);
    optional(w, "JudetLocMunca", c.placeCounty);
    if (c.placeSiruta > 0)
        locality(w, "LocalitateLocMunca", c.placeSiruta);
    w.writeEndElement();
}

void writeAction(QXmlStreamWriter &w, const MessageFacts &f)
{
    if (f.operation == Operation::SuspendareContract ||
        f.operation == Operation::IncetareSuspendareContract) {
        const SuspensionFacts &s = f.suspension;
        w.writeStartElement(QStringLiteral("Actiune"));
        w.writeAttribute(kXsi, QStringLiteral("type"), QStringLiteral("ActiuneSuspendare"));
        if (f.operation == Operation::IncetareSuspendareContract)
            element(w, "DataIncetareSuspendare", dateTime(s.ended));
        element(w, "DataInceput", dateTime(s.start));
        if (s.plannedEnd.isValid())
            element(w, "DataSfarsit", dateTime(s.plannedEnd));
        optional(w, "Explicatie", s.explanation.trimmed().left(1024));
        element(w, "TemeiLegal", s.ground);
        w.writeEndElement();
    } else if (f.operation == Operation::IncetareContract) {
        const TerminationFacts &t = f.termination;
        w.writeStartElement(QStringLiteral("Actiune"));
        w.writeAttribute(kXsi, QStringLiteral("type"), QStringLiteral("ActiuneIncetare"));
        element(w, "DataIncetare", dateTime(t.date));
        optional(w, "Explicatie", t.explanation.trimmed().left(1024));
        element(w, "TemeiLegal", t.ground);
        w.writeEndElement();
    }
}

void writeJustification(QXmlStreamWriter &w, const Justification &j)
{
    w.writeStartElement(QStringLiteral("DocumentJustificativ"));
    element(w, "TipDocumentJustificativ", j.kind);
    element(w, "NumarDocumentJustificativ", j.number.trimmed());
    element(w, "DataDocumentJustificativ", dateTime(j.date));
    w.writeEndElement();
}

} // namespace

Header headerNow(const QString &messageId, const QString &user, const QString &application,
                 const QString &version)
{
    return {messageId,   QUuid::createUuid().toString(QUuid::WithoutBraces),
            user,        QDateTime::currentDateTimeUtc(),
            application, version};
}

QStringList missingFields(const MessageFacts &f)
{
    QStringList missing;
    if (isEmployeeOperation(f.operation)) {
        if (f.operation == Operation::ModificareSalariat && f.employeeRef.isEmpty())
            missing.append(QStringLiteral("referinta salariatului in registru"));
        missingEmployee(f.employee, missing);
        return missing;
    }
    if (carriesContent(f.operation)) {
        if (f.employeeRef.isEmpty())
            missing.append(QStringLiteral("referinta salariatului in registru"));
        missingContent(f.contract, missing);
    }
    if (needsContractRef(f.operation) && f.contractRef.isEmpty())
        missing.append(QStringLiteral("referinta contractului in registru"));
    if (needsJustification(f.operation)) {
        if (f.justification.number.trimmed().isEmpty())
            missing.append(QStringLiteral("numarul actului"));
        if (!f.justification.date.isValid())
            missing.append(QStringLiteral("data actului"));
    }
    if (f.operation == Operation::SuspendareContract ||
        f.operation == Operation::IncetareSuspendareContract) {
        if (!f.suspension.start.isValid())
            missing.append(QStringLiteral("data inceperii suspendarii"));
        if (f.suspension.ground.isEmpty())
            missing.append(QStringLiteral("temeiul legal al suspendarii"));
        if (f.operation == Operation::IncetareSuspendareContract && !f.suspension.ended.isValid())
            missing.append(QStringLiteral("data incetarii suspendarii"));
    }
    if (f.operation == Operation::IncetareContract) {
        if (!f.termination.date.isValid())
            missing.append(QStringLiteral("data incetarii contractului"));
        if (f.termination.ground.isEmpty())
            missing.append(QStringLiteral("temeiul legal al incetarii"));
    }
    return missing;
}

QByteArray writeMessage(const MessageFacts &f)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(kNamespace);
    w.writeNamespace(kXsi, QStringLiteral("xsi"));
    w.writeStartElement(kNamespace, QStringLiteral("Message"));
    const bool employee = isEmployeeOperation(f.operation);
    w.writeAttribute(kXsi, QStringLiteral("type"),
                     employee ? QStringLiteral("Salariat") : QStringLiteral("Contract"));
    writeHeader(w, f.operation, f.header);
    if (employee) {
        if (f.operation == Operation::ModificareSalariat)
            reference(w, "ReferintaSalariat", f.employeeRef);
        writeEmployee(w, f.employee);
    } else {
        writeAction(w, f);
        if (needsContractRef(f.operation))
            reference(w, "ReferintaContract", f.contractRef);
        if (carriesContent(f.operation))
            writeContent(w, f.employeeRef, f.contract);
        if (needsJustification(f.operation))
            writeJustification(w, f.justification);
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

BuiltMessage buildMessage(const MessageFacts &facts)
{
    BuiltMessage built;
    built.missing = missingFields(facts);
    if (!built.missing.isEmpty())
        return built;
    built.xml = writeMessage(facts);
    built.schemaErrors = schemaErrors(built.xml);
    return built;
}

} // namespace reges
