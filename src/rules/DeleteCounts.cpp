#include "rules/DeleteCounts.h"

#include <QStringList>

namespace {

QString counted(int n, const char *one, const char *many)
{
    const int lastTwo = n % 100;
    const bool de = n >= 20 && (lastTwo == 0 || lastTwo >= 20);
    return QString::number(n) + (de ? QStringLiteral(" de ") : QStringLiteral(" ")) +
           QLatin1String(n == 1 ? one : many);
}

} // namespace

QString WhatGoesWith(const DeleteCounts &counts)
{
    QStringList parts;
    if (counts.employees > 0)
        parts << counted(counts.employees, "salariat", "salariati");
    if (counts.contracts > 0)
        parts << counted(counts.contracts, "contract", "contracte");
    if (counts.acts > 0)
        parts << counted(counts.acts, "act", "acte");
    if (parts.isEmpty())
        return {};
    const QString last = parts.takeLast();
    const QString list =
        parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" si ") + last;
    return QStringLiteral("Se vor sterge si ") + list + QLatin1Char('.');
}
