#pragma once

#include <QByteArray>
#include <QString>

// The one request a suggestion leaves the machine as: a GET of the endpoint's "sugestii.php"
// whose query carries the five fields and nothing else.
namespace suggestions {

// The window's five fields as typed; the request cleans them itself.
struct SuggestionFields
{
    QString nume;
    QString comuna;
    QString telefon_fax;
    QString mail;
    QString produs;
};

// HTML form encoding: A-Z, a-z, 0-9, "-", "." and "_" stay, a blank becomes "+", every other
// byte "%XX" with capital hexadecimal digits.
QByteArray FormEncode(const QByteArray &bytes);

// nume=..&comuna=..&telefon_fax=..&mail=..&produs=.. in this order, each value cleaned with
// CleanText and form-encoded from its code page 1250 bytes. The suggestion goes as
// "Vemora: " + text + a line break; every line break goes as CR LF, as the endpoint expects
// whatever system typed it.
QByteArray SuggestionQuery(const SuggestionFields &fields);

// base + "sugestii.php?" + the query, already fully encoded; a "/" is put between when base
// does not end in one, so a base given without it still names its folder.
QByteArray SuggestionAddress(const QString &base, const SuggestionFields &fields);

} // namespace suggestions
