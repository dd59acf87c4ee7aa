/*
 * Gives table tests a temporary folder, an engine session and a DataModule whose two folder
 * settings both point there. Rows go in through TableWriter and come back through SQL on the same
 * session, so tests can prepare and inspect tables without DataModule's own methods. No tables are
 * created here; append takes its field list from a table that must already exist.
 */
#pragma once

#include "core/DataModule.h"

#include "engine/dbf/TableStore.h"
#include "engine/sql/Session.h"

#include <QTemporaryDir>

#include <map>
#include <vector>

// A database folder with the five tables, filled directly through the table files.
class TableFixture
{
public:
    using Row = std::map<QByteArray, engine::Value>;

    TableFixture()
    {
        data.DataFolder = data.LocalDataFolder = dir.path();
        data.WorkstationUser = "PC1 - ana";
    }

    QString path(const QString &fileName) const { return dir.path() + "/" + fileName; }

    // Appends rows; columns not named are blank.
    void append(const QString &fileName, const std::vector<Row> &rows)
    {
        engine::TableWriter writer(session.tables(), session.tables().resolve(path(fileName)));
        const QList<engine::FieldDef> fields = writer.current()->fields();
        for (const Row &row : rows) {
            std::vector<engine::Value> values;
            for (const engine::FieldDef &field : fields) {
                // The lookup is by exact field name, so a row key that matches no field is ignored
                // without an error.
                const auto it = row.find(field.name);
                values.push_back(it == row.end() ? engine::Value() : it->second);
            }
            writer.append(engine::encodeRecord(fields, values));
        }
    }

    std::shared_ptr<const engine::ResultSet> select(const QString &columns, const QString &fileName)
    {
        return session.select("SELECT " + columns.toLatin1() + " FROM \"" +
                              path(fileName).toUtf8() + "\"");
    }

    static engine::Value number(double v) { return engine::Value::number(v); }
    static engine::Value text(const char *v) { return engine::Value::text(v); }
    static engine::Value date(int y, int m, int d) { return engine::Value::date(QDate(y, m, d)); }

    // The order matters: data is built on session, and destruction runs in reverse, so the folder
    // is removed after both are gone.
    QTemporaryDir dir;
    engine::Session session;
    DataModule data{session};
};
