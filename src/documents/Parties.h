#pragma once

#include "documents/DocumentPairs.h"

#include <QString>

// The parties as a contract and its acts name them. GUI-free.
namespace documents::parties {

enum class LegalForm
{
    Company,     // SRL, SA and the other companies: a legal person in the trade register
    Individual,  // PFA, II, IF: in the trade register, without legal personality
    Association, // association or foundation: in the register of associations and foundations
    Institution, // a public institution
};

// The unit's legal form: its companion's FORMAJ, or, where that is blank, what its trade
// register number says (F... an authorised person, anything else a company).
LegalForm legalForm(const Row &unit, const Row &unitX);
// "SRL", "PFA", "asociație", ... as the clerk chose it, for the wording of the form itself.
QString formName(const Row &unit, const Row &unitX);

// The representative's capacity: the companion's, else the usual one of the form
// ("administrator", "titular", "președinte", "conducător").
QString capacity(const Row &unit, const Row &unitX);

// The employer as the contract's first party: name, form, seat with its street address,
// registration, fiscal code, telephone, representative and capacity; parts the register
// lacks left out.
QString employer(const Row &unit, const Row &unitX);

// The employee as the second party: name, domicile with its street address, identity
// document, CNP and, where there is one, the work permit; in the words that agree with the
// employee's sex.
QString employee(const Row &employee);

// "cărții de identitate" / "buletinului" / "pașaportului", and the participle that agrees with
// it ("eliberată" / "eliberat"); empty for another kind.
struct IdentityDocument
{
    QString name;
    QString issued;
};
IdentityDocument identityDocument(const QString &kind);

} // namespace documents::parties
