#pragma once

#include <QByteArray>
#include <QStringList>

// The inspectorate's schema of the online register's messages, carried by the program, and
// the check of a message against it (libxml2's validator, the schema parsed once).
namespace reges {

QByteArray schemaBytes();

// What the schema refuses in xml, one text per error with its line; empty when it is valid.
// Safe to call from several threads.
QStringList schemaErrors(const QByteArray &xml);

} // namespace reges

namespace reges {

// The values the schema allows for one of its simple types ("TemeiIncetare"), in its order.
QStringList schemaEnumeration(const QString &typeName);

} // namespace reges
