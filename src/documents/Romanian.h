#pragma once

#include <QString>

// Romanian as the documents write it: words that agree with the employee's sex, counts with
// their nouns, places as an address names them. GUI-free.
namespace documents::romanian {

// A text compared as a clerk means it: letters without their accents, in capitals, blanks
// trimmed ("Brașov", "BRASOV" and " brasov" are one).
QString plain(const QString &text);

// "1 lună", "6 luni", "20 de luni": a count with its noun, "de" from twenty on as Romanian says
// it (and for 101-119, 120, ... alike: whatever ends in 00 or 20-99).
QString count(qint64 n, const QString &one, const QString &many);

bool isBucharest(const QString &locality, const QString &county);

// Where a locality lies: "Brașov, județul Brașov"; in the capital "municipiul București" and
// its sector when the locality names one ("Sector 3" gives ", sectorul 3"). Empty parts left
// out.
QString place(const QString &locality, const QString &county);

// The inspectorate of the county: "Inspectoratul Teritorial de Muncă Brașov", "... București".
QString inspectorate(const QString &locality, const QString &county);

// The court that hears the employee's complaints (that of the county of domicile):
// "Tribunalul Brașov", "Tribunalul București".
QString tribunal(const QString &locality, const QString &county);

// A word in its feminine or masculine form.
inline QString agreed(bool woman, const char *feminine, const char *masculine)
{
    return QString::fromUtf8(woman ? feminine : masculine);
}

} // namespace documents::romanian
