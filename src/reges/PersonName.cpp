#include "reges/PersonName.h"

#include <QStringList>

namespace reges {

PersonName splitName(const QString &fullName)
{
    QStringList words = fullName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString surname = words.takeFirst();
    return {surname, words.join(QLatin1Char(' '))};
}

} // namespace reges
