/*
 * Builds document rows from a table's schema, so that a test names just the values it cares about,
 * and reads or writes whole files, the templates of the source tree among them.
 */
#include "TestRows.h"

#include "core/TableSchemas.h"

#include <QFile>

#include <gtest/gtest.h>

documents::Row tableRow(const QString &table, const QMap<QString, QString> &values)
{
    QStringList names;
    QStringList texts;
    for (const QString &column : core::tables::byName(table).columns) {
        // A column entry begins with its name; what follows the first blank is dropped.
        names << column.section(u' ', 0, 0);
        texts << values.value(names.last());
    }
    // The loop above looks up schema names only, so a misspelt column would otherwise vanish
    // unnoticed.
    for (const QString &given : values.keys())
        EXPECT_TRUE(names.contains(given))
            << table.toStdString() << " has no " << given.toStdString();
    return documents::Row(names, texts);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray templateBytes(const QString &fileName)
{
    return readAll(QStringLiteral(VEMORA_TEMPLATES "/") + fileName);
}
