/*
 * Turns an act kind into its TIPACT text and back. The way back tries each entry of Kinds against
 * TipAct, so the texts stand in one place, and a kind absent from Kinds would never be recognised.
 */
#include "rules/ActRecord.h"

#include <array>

namespace {

constexpr std::array<ActKind, 4> Kinds = {ActKind::Cerere, ActKind::ActAditional, ActKind::Decizie,
                                          ActKind::Adeverinta};

} // namespace

QString TipAct(ActKind kind)
{
    switch (kind) {
    case ActKind::Cerere:
        return QStringLiteral("CERERE");
    case ActKind::ActAditional:
        return QStringLiteral("ACT ADITIONAL");
    case ActKind::Decizie:
        return QStringLiteral("DECIZIE");
    case ActKind::Adeverinta:
        return QStringLiteral("ADEVERINTA");
    }
    return QString();
}

std::optional<ActKind> KindOfTipAct(const QString &tipAct)
{
    // Only the ends are trimmed and letter case counts: " DECIZIE " is found, "Decizie" is not.
    const QString text = tipAct.trimmed();
    for (ActKind kind : Kinds)
        if (TipAct(kind) == text)
            return kind;
    return std::nullopt;
}
