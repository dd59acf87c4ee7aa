#pragma once

#include <QString>
#include <QStringList>

// Splits a script into statements at each ';' outside double quotes; blank pieces are dropped.
QStringList splitStatements(const QString &script);
