#pragma once

#include "reges/Operation.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One message of the online register, built from the facts of the register as the
// inspectorate's schema orders them (namespace kNamespace), and checked against that schema
// before it is offered for sending.
namespace reges {

inline const QString kNamespace = QStringLiteral("http://www.inspectiamuncii.ro/reges2025");

// The header every message carries. messageId is the entry's, fixed for its life.
struct Header
{
    QString messageId;
    QString sessionId; // one GUID per sending session
    QString user;      // who sends: the API user, or the workstation's user
    QDateTime timestamp;
    QString application; // the program's name and version, as the register records them
    QString version;
};

// A header for messageId, stamped now, with a new session id.
Header headerNow(const QString &messageId, const QString &user, const QString &application,
                 const QString &version);

struct EmployeeFacts
{
    QString surname;
    QString firstNames;
    QString cnp;
    QString address;
    int siruta = 0; // the locality's SIRUTA code, 0 when not chosen
    QString citizenship;
    QString country;          // of domicile
    QString identityDocument; // the schema's TipActIdentitate: "CarteIdentitate", ...
    QDate birthDate;          // optional
};

struct WorkingTime
{
    QString norm;         // NormaTimpMunca: "NormaIntreaga840", "TimpPartial", ...
    double hours = 0;     // the duration, in the unit below
    QString interval;     // RepartizareIntervalTimp: "OrePeZi", "OrePeSaptamana"
    QString distribution; // RepartizareTimpMunca: "OreDeZi", ...
    QString workPattern;  // RepartizareMunca: "Zilnic", ...; optional
};

struct ContractFacts
{
    QString number;
    QDate signedOn;  // DataContract
    QDate enteredOn; // DataConsemnare: when it was entered in the register
    QDate start;
    QDate end; // invalid for an indefinite contract
    int corCode = 0;
    int corEdition = 0;
    int salary = 0; // gross monthly base salary, whole lei
    QString type;   // TipContract: "ContractIndividualMunca", ...
    WorkingTime time;
    QString placeKind; // TipLocMunca: "Fix", "Mobil"; optional
    int placeSiruta = 0;
    QString placeCounty; // optional
};

// The act a change, suspension or termination rests on.
struct Justification
{
    QString kind; // TipDocumentJustificativ: "ActAditional", "Decizie", ...
    QString number;
    QDate date;
};

struct SuspensionFacts
{
    QDate start;
    QDate plannedEnd; // optional
    QDate ended;      // when it ended: only for IncetareSuspendareContract
    QString ground;   // TemeiSuspendare
    QString explanation;
};

struct TerminationFacts
{
    QDate date;
    QString ground; // TemeiIncetare
    QString explanation;
};

// Everything one message may need; each operation reads its own part.
struct MessageFacts
{
    Operation operation = Operation::InregistrareSalariat;
    Header header;
    QString employeeRef; // the register's ids, for every message after the first
    QString contractRef;
    EmployeeFacts employee;
    ContractFacts contract;
    Justification justification;
    SuspensionFacts suspension;
    TerminationFacts termination;
};

struct BuiltMessage
{
    QStringList missing;      // what the clerk must fill in first, in Romanian, by field
    QByteArray xml;           // empty while something is missing
    QStringList schemaErrors; // what the schema refused: a fault of ours, never the clerk's

    bool ready() const { return missing.isEmpty() && schemaErrors.isEmpty() && !xml.isEmpty(); }
};

// The fields the operation needs that facts lack, in Romanian ("lipseste prenumele").
QStringList missingFields(const MessageFacts &facts);

// The message as the schema orders it; facts are taken as they are (see missingFields).
QByteArray writeMessage(const MessageFacts &facts);

// missingFields, and when nothing is missing the message written and checked.
BuiltMessage buildMessage(const MessageFacts &facts);

} // namespace reges
