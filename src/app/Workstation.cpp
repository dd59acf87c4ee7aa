/*
 * Derives both paths from Qt's AppDataLocation, which contains the application name; creates no
 * folder.
 */
#include "app/Workstation.h"

#include <QStandardPaths>

namespace app {

QString windowsFolder()
{
    return programFolder() + QStringLiteral("/Work");
}

QString programFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace app
