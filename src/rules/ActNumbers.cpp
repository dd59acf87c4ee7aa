/*
 * Keeps, for each unit, the next act number to offer, stored as a setting in a section derived
 * from the unit's name. Reading and writing both go through ActNumberSection, so they meet in the
 * same section.
 */
#include "rules/ActNumbers.h"

#include "core/DataModule.h"
#include "core/FixedPoint.h"
#include "core/IniText.h"

namespace {

const QString NraKey = QStringLiteral("NRA");

} // namespace

QString ActNumberSection(const QString &unitName)
{
    if (core::IniText::canStore(unitName, NraKey, "1"))
        return unitName;
    // The leading quote sets the encoded form apart from the plain name.
    QString section = QStringLiteral("\"");
    for (const QChar c : unitName) {
        switch (c.unicode()) {
        // The percent sign is encoded too, so a literal "%5D" in the name becomes "%255D" and
        // differs from an encoded bracket.
        case u'%':
            section += QStringLiteral("%25");
            break;
        case u']':
            section += QStringLiteral("%5D");
            break;
        case u'\r':
            section += QStringLiteral("%0D");
            break;
        case u'\n':
            section += QStringLiteral("%0A");
            break;
        default:
            section += c;
        }
    }
    return section;
}

qint64 ProposedActNumber(const DataModule &dm, const QString &unitName)
{
    // The counter is a fixed-point value, and the division drops its fraction. A result below 1 is
    // offered as 1.
    const qint64 whole = dm.ReadCounter(ActNumberSection(unitName), NraKey) / core::fixedpoint::One;
    return whole < 1 ? 1 : whole;
}

void RememberActNumber(DataModule &dm, const QString &unitName, qint64 saved)
{
    // Stores the following number: after act 41 is saved, 42 is proposed.
    dm.WriteSetting(ActNumberSection(unitName), NraKey, QString::number(saved + 1));
}
