#include "rules/ActNumbers.h"

#include "core/DataModule.h"
#include "core/FixedPoint.h"

namespace {

const QString NraKey = QStringLiteral("NRA");

} // namespace

qint64 ProposedActNumber(const DataModule &dm, const QString &unitName)
{
    const qint64 whole = dm.ReadCounter(unitName, NraKey) / core::fixedpoint::One;
    return whole < 1 ? 1 : whole;
}

void RememberActNumber(DataModule &dm, const QString &unitName, qint64 saved)
{
    dm.WriteSetting(unitName, NraKey, QString::number(saved + 1));
}
