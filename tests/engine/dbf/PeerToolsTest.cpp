// Files we write are read by the peer reader exactly; files the peer writer makes are read by us.
#include "DbfTestSupport.h"

#include "engine/dbf/Cp1250.h"
#include "engine/dbf/TableStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

using namespace engine;

namespace {

TEST(PeerTools, PeerReaderSeesWhatWeWrite)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Salariati.DBF");
    const QList<FieldDef> fields = {{"IDSAL", FieldType::Numeric, 10},
                                    {"NUME", FieldType::Character, 40},
                                    {"CIDATA", FieldType::Date, 8},
                                    {"SALAR", FieldType::Numeric, 10, 2}};
    TableStore store;
    store.create(path, fields);
    {
        TableWriter w(store, path);
        // cp1250 has only the cedilla forms of these letters, so S and T with a comma below
        // (U+0218, U+021A) are expected back from the peer as U+015E and U+0162.
        w.append(encodeRecord(
            fields, {Value::number(1),
                     Value::text(cp1250::encode(QStringLiteral("\u0218tefan \u021Aic\u0103"))),
                     Value::date(QDate(1980, 12, 31)), Value::number(2500.5)}));
        w.append(encodeRecord(fields, {Value::number(2), Value::text("Sters"), Value(), Value()}));
        // The null text here comes back from the peer as an empty string; the null number and date
        // of the row before come back as null.
        w.append(encodeRecord(fields, {Value::number(-3), Value(), Value::date(QDate(2024, 2, 29)),
                                       Value::number(-0.01)}));
        // dbfread lists a deleted record under deleted, not records, so row 1 is expected there.
        w.markDeleted(1);
    }
    ASSERT_NE(dbftest::readFile(path).mid(16, 4), QByteArray(4, '\0')); // stamped by the writer
    // JSON has no dates, so cell turns them into ISO text; everything else passes as it is.
    const QByteArray out = dbftest::runPython(R"(
import json, sys
from dbfread import DBF
t = DBF(sys.argv[1], load=True)
def cell(v):
    return v.isoformat() if hasattr(v, 'isoformat') else v
print(json.dumps({
    'encoding': t.encoding,
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
    'records': [[cell(v) for v in r.values()] for r in t.records],
    'deleted': [[cell(v) for v in r.values()] for r in t.deleted],
}))
)",
                                              {path});
    // Comparing parsed objects leaves key order and spacing out of it. Output that is not JSON
    // parses to an empty object and fails, with the raw text printed.
    const QJsonObject got = QJsonDocument::fromJson(out).object();
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "encoding": "cp1250",
        "fields": [["IDSAL","N",10,0], ["NUME","C",40,0], ["CIDATA","D",8,0], ["SALAR","N",10,2]],
        "records": [[1, "\u015etefan \u0162ic\u0103", "1980-12-31", 2500.5],
                    [-3, "", "2024-02-29", -0.01]],
        "deleted": [[2, "Sters", null, null]]
    })")
                                     .object();
    EXPECT_EQ(got, expected) << out.toStdString();
}

TEST(PeerTools, WeReadWhatThePeerWriterMakes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/peer.dbf");
    dbftest::runPython(R"(
import dbf, datetime, sys
t = dbf.Table(sys.argv[1], 'NUME C(20); SUMA N(8,2); ZI D; DA L; RATA F(12,3)',
              dbf_type='db3', codepage='cp1250')
t.open(mode=dbf.READ_WRITE)
t.append(('\u015etiin\u0163\u0103', 12.5, datetime.date(2024, 2, 29), True, 1.25))
t.append(('', None, None, None, None))
t.append(('x', -3, datetime.date(1999, 12, 31), False, -0.5))
dbf.delete(t[2])
t.close()
)",
                       {path});
    const TablePtr t = TableStore().read(path);
    const struct
    {
        QByteArray name;
        FieldType type;
        int width, decimals;
    } fields[] = {{"NUME", FieldType::Character, 20, 0},
                  {"SUMA", FieldType::Numeric, 8, 2},
                  {"ZI", FieldType::Date, 8, 0},
                  {"DA", FieldType::Logical, 1, 0},
                  {"RATA", FieldType::Float, 12, 3}};
    // Asserted because the loop below indexes five fields.
    ASSERT_EQ(t->fields().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t->fields()[i].name, fields[i].name);
        EXPECT_EQ(t->fields()[i].type, fields[i].type);
        EXPECT_EQ(t->fields()[i].width, fields[i].width);
        EXPECT_EQ(t->fields()[i].decimals, fields[i].decimals);
    }
    // Text is compared as cp1250 bytes: AA, FE and E3 are the three accented letters. The empty
    // character field reads as empty text, whereas the fields given None read as null.
    const std::vector<std::vector<Value>> rows = {
        {Value::text("\xAAtiin\xFE\xE3"), Value::number(12.5), Value::date(QDate(2024, 2, 29)),
         Value::boolean(true), Value::number(1.25)},
        {Value::text(""), Value(), Value(), Value(), Value()},
        {Value::text("x"), Value::number(-3), Value::date(QDate(1999, 12, 31)),
         Value::boolean(false), Value::number(-0.5)},
    };
    // The deleted record still counts towards the three and its cells are still readable; only its
    // flag differs.
    ASSERT_EQ(t->recordCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(t->isDeleted(r), r == 2);
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(t->value(r, f), rows[size_t(r)][size_t(f)]) << r << "," << f;
    }
}

// The peer writer changes records in place and keeps its own copy of the header, so our
// write generation does not move; the cache must not hide such a change however close it
// comes to the picture: a file never stamped by us, or one on a share that keeps whole
// seconds, is trusted on its state only once that state is old.
TEST(PeerTools, ChangesByThePeerWriterAreSeen)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/peer.dbf");
    dbftest::runPython(R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'ID N(6,0); NUME C(10)', dbf_type='db3', codepage='cp1250')
t.open(mode=dbf.READ_WRITE)
for i in range(3):
    t.append((i + 1, 'peer'))
t.close()
)",
                       {path});
    ASSERT_EQ(dbftest::readFile(path).mid(16, 4), QByteArray(4, '\0')); // never stamped
    const QByteArray change = R"(
import dbf, sys
t = dbf.Table(sys.argv[1])
t.open(mode=dbf.READ_WRITE)
dbf.write(t[int(sys.argv[2])], id=int(sys.argv[3]))
t.close()
)";
    // One store serves all the cases, since what it keeps between reads is what is under test.
    TableStore store;
    {
        SCOPED_TRACE("settled, never stamped");
        // A minute of age makes the state old enough to trust, so the second read must return the
        // very same picture.
        dbftest::age(path, 60);
        const TablePtr t = store.read(path);
        EXPECT_EQ(store.read(path), t); // served from memory
        ASSERT_EQ(t->recordCount(), 3);
        EXPECT_EQ(t->value(2, 0), Value::number(3));
        EXPECT_EQ(t->value(2, 1), Value::text("peer"));
    }
    const struct
    {
        const char *what;
        bool stamp;       // a writer of ours changed the file first
        bool wholeSecond; // times without fractions
    } cases[] = {{"young, never stamped", false, false}, {"young, whole seconds", true, true}};
    int next = 100;
    // The never-stamped case has to come first, because the second case stamps the file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stamp) {
            {
                TableWriter w(store, path);
                // Row 1 is ours to change and row 0 the peer's, so neither hides the other.
                w.overwrite(1, encodeRecord(w.current()->fields(),
                                            {Value::number(20), Value::text("ours")}));
            }
            ASSERT_NE(dbftest::readFile(path).mid(16, 4), QByteArray(4, '\0'));
        }
        timespec tick;
        clock_gettime(CLOCK_REALTIME, &tick);
        // At least 1 ns keeps the first case off a whole second; 0 makes the second case look like
        // a share without fractions.
        tick.tv_nsec = c.wholeSecond ? 0 : std::max(tick.tv_nsec, 1L);
        dbftest::setModificationTime(path, tick); // just now
        // This read gives the store a picture that the peer's change then makes stale.
        const TablePtr before = store.read(path);
        ASSERT_EQ(before->recordCount(), 3);
        // 101, then 102: a value of its own for each case, so an older picture cannot pass.
        const int id = ++next;
        dbftest::runPython(change, {path, QStringLiteral("0"), QString::number(id)});
        // The time is put back to what the store saw, so it does not give the change away.
        dbftest::setModificationTime(path, tick);
        // If only the first check fails, the cache was stale; if both fail, the cache is not to
        // blame.
        EXPECT_EQ(store.read(path)->value(0, 0), Value::number(id));
        EXPECT_EQ(TableStore().read(path)->value(0, 0), Value::number(id));
    }
}

} // namespace
