// Any byte string as a statement: refused with an EngineError or run, never a crash or a hang.
// SELECTs run over one small table whatever paths they name; other statements are only
// parsed, so the fuzzer writes no file.
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"
#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Parses each input as one statement and, for a SELECT with at most three joins, points its tables
// at one fixture table, runs it and reads the cells of the result. The table, its store and the
// picture cache are built on the first call and shared by the later ones. An EngineError ends a
// call normally, while any other exception leaves the function and stops the fuzzer.
struct Fixture
{
    Fixture()
    {
        path = dir.path() + QStringLiteral("/T.dbf");
        store.create(path, {{"N", engine::FieldType::Numeric, 6, 1},
                            {"C", engine::FieldType::Character, 6, 0},
                            {"D", engine::FieldType::Date, 8, 0}});
        engine::TableWriter writer(store, path);
        const QList<engine::FieldDef> fields = writer.current()->fields();
        using engine::Value;
        const std::vector<std::vector<Value>> rows = {
            {Value::number(1.5), Value::text("ab"), Value::date(QDate(2010, 3, 5))},
            {Value(), Value::text(""), Value()},
            {Value::number(-3), Value::text("ab "), Value::date(QDate(1999, 12, 31))},
            {Value::number(1.5), Value::text("Zz"), Value::date(QDate(2010, 3, 5))}};
        for (const auto &row : rows)
            writer.append(engine::encodeRecord(fields, row));
        writer.markDeleted(2);
    }

    // Declared first, so destroyed last: the store is gone before the folder is removed.
    QTemporaryDir dir;
    QString path;
    engine::TableStore store;
    engine::sql::PictureCache pictures;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture fixture;
    using namespace engine;
    try {
        sql::Statement statement =
            sql::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        auto *select = std::get_if<sql::Select>(&statement);
        if (!select || select->joins.size() > 3)
            return 0;
        select->from.path = fixture.path;
        for (sql::Join &j : select->joins)
            j.table.path = fixture.path;
        const auto result =
            sql::runSelect(*select, fixture.store, fixture.pictures, qint64(256) << 20);
        for (const auto row : result->rows) {
            for (int c = 0; c < row.size(); ++c)
                (void)row[c];
        }
    } catch (const EngineError &) {
    }
    return 0;
}
