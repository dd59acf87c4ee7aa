#pragma once

#include "documents/DocumentPairs.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// A row of the named table with the given column values; every other column empty.
documents::Row tableRow(const QString &table, const QMap<QString, QString> &values);

QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);

// One carried template's bytes, from the source tree.
QByteArray templateBytes(const QString &fileName);
