#pragma once

#include "VemoraVersion.h"

#include <QString>

// The program's fixed identity: title, version, product number and backup extension.
namespace app {

inline const QString kTitle = QStringLiteral("Vemora");
// Version as fixed-point ten-thousandths, and as text in the "0.0000" form.
inline constexpr qint64 kVersion = VEMORA_VERSION_FIXED;
inline const QString kVersionText = QStringLiteral(VEMORA_VERSION);
// Section name of both settings files for the program's own keys.
inline const QString kProduct = QStringLiteral("77");
inline const QString kBackupExtension = QStringLiteral("slr");

inline QString mainCaption()
{
    return kTitle + QStringLiteral("  ver.") + kVersionText;
}
inline QString versionLabel()
{
    return QStringLiteral("ver. ") + kVersionText;
}

} // namespace app
