#pragma once

#include <QStringList>

// The 48 counties offered by the unit and employee dialogs, in the order users know them.
const QStringList &Judete();
