// Reading and writing the dBASE layout: header bytes, values of every type, the older and the
// level 7 layouts, and files that cannot be trusted.
#include "DbfTestSupport.h"

#include "engine/dbf/DbfTable.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using dbftest::RawField;
using dbftest::RawTable;

namespace {

// Unsigned number of up to four bytes stored lowest byte first. It walks from the highest byte
// down: A1 00 at offset 8 gives 0x00, then 0x00A1, which is 161.
quint32 le(const QByteArray &b, int at, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

FieldDef field(const char *name, FieldType type, int width, int decimals = 0)
{
    return FieldDef{name, type, width, decimals};
}

// A temporary directory and a store for one test. The store is declared after the directory, so it
// is destroyed before the directory is removed.
class DbfFormat : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_dir;
    TableStore m_store;
};

TEST_F(DbfFormat, CreatedFileHasTheDbaseIIIHeader)
{
    const QString path = file(QStringLiteral("CIM.dbf"));
    m_store.create(
        path, {field("IDCIM", FieldType::Numeric, 10), field("FUNCTIA", FieldType::Character, 50),
               field("DATAC", FieldType::Date, 8), field("SALAR", FieldType::Numeric, 10, 2)});
    const QByteArray b = dbftest::readFile(path);
    const QDate today = QDate::currentDate();

    // Fixed header, four descriptors of 32 bytes, the terminator and the end mark make 162 bytes;
    // there are no records yet.
    ASSERT_EQ(b.size(), 32 + 4 * 32 + 1 + 1);
    EXPECT_EQ(quint8(b[0]), 0x03);
    // The year is one byte counted from 1900, so 2024 is stored as 124.
    EXPECT_EQ(quint8(b[1]), today.year() - 1900);
    EXPECT_EQ(quint8(b[2]), today.month());
    EXPECT_EQ(quint8(b[3]), today.day());
    EXPECT_EQ(le(b, 4, 4), 0u);
    // The header length includes the terminator but not the end mark: 32 + 128 + 1.
    EXPECT_EQ(le(b, 8, 2), 161u);
    // The leading 1 is the deletion flag in front of the columns, which makes 79 bytes per record.
    EXPECT_EQ(le(b, 10, 2), 1u + 10 + 50 + 8 + 10);
    EXPECT_EQ(quint8(b[28]), 0x00);
    EXPECT_EQ(quint8(b[29]), 0xC8);
    EXPECT_EQ(b.mid(12, 16), QByteArray(16, '\0'));

    const struct
    {
        QByteArray name;
        char type;
        int width, decimals;
    } expected[] = {{"IDCIM", 'N', 10, 0},
                    {"FUNCTIA", 'C', 50, 0},
                    {"DATAC", 'D', 8, 0},
                    {"SALAR", 'N', 10, 2}};
    for (int i = 0; i < 4; ++i) {
        const QByteArray d = b.mid(32 + 32 * i, 32);
        // The name slot is 11 bytes filled up with zeros, so leftovers after a short name would
        // show here.
        EXPECT_EQ(d.left(11), expected[i].name.leftJustified(11, '\0'));
        EXPECT_EQ(d[11], expected[i].type);
        EXPECT_EQ(quint8(d[16]), expected[i].width);
        EXPECT_EQ(quint8(d[17]), expected[i].decimals);
        EXPECT_EQ(d.mid(18), QByteArray(14, '\0'));
    }
    // The descriptors end at 32 + 4 * 32 = 160, which is where the terminator belongs; the end
    // mark follows at once in an empty table.
    EXPECT_EQ(b[160], char(0x0D));
    EXPECT_EQ(b[161], char(0x1A));
}

TEST_F(DbfFormat, EveryTypeSurvivesAppendAndRead)
{
    const QString path = file(QStringLiteral("Types.dbf"));
    const QList<FieldDef> fields = {
        field("ID", FieldType::Numeric, 10),     field("SUMA", FieldType::Numeric, 10, 2),
        field("NUME", FieldType::Character, 12), field("ZI", FieldType::Date, 8),
        field("DA", FieldType::Logical, 1),      field("RATA", FieldType::Float, 12, 3)};
    m_store.create(path, fields);
    // The first text is split in two literals because a hex escape takes all hex digits after it,
    // and the c of coala is one. Two values fill their columns exactly: the second text has 12
    // characters, and 12345678.5 with three decimals is 12345678.500, also 12.
    const std::vector<std::vector<Value>> rows = {
        {Value::number(1), Value::number(1234.56),
         Value::text("\xAA"
                     "coala 1"),
         Value::date(QDate(2024, 2, 29)), Value::boolean(true), Value::number(-0.125)},
        {Value::number(-9999999), Value(), Value::text("exact width!"), Value(),
         Value::boolean(false), Value::number(12345678.5)},
        {Value(), Value::number(-0.5), Value(), Value::date(QDate(1, 1, 1)), Value(), Value()},
    };
    // A blank text reads back as an empty text, not as Null.
    const Value emptyText = Value::text("");
    {
        // The block ends the writer's life before the table is read back.
        TableWriter w(m_store, path);
        for (const auto &row : rows)
            w.append(encodeRecord(fields, row));
    }
    // A new store has no picture of this table, so the values must come from the file and not from
    // what the writing store kept.
    const TablePtr t = TableStore().read(path);
    ASSERT_EQ(t->recordCount(), 3);
    EXPECT_EQ(t->fields().size(), fields.size());
    for (int r = 0; r < 3; ++r) {
        EXPECT_FALSE(t->isDeleted(r));
        for (int f = 0; f < int(fields.size()); ++f) {
            const Value &given = rows[size_t(r)][size_t(f)];
            // A Null text is written as blanks, which cannot be told from an empty text; in the
            // other column types blanks read back as Null.
            const bool blankText = fields[f].type == FieldType::Character && given.isNull();
            EXPECT_EQ(t->value(r, f), blankText ? emptyText : given)
                << "record " << r << " field " << f;
        }
    }
    EXPECT_EQ(t->fieldIndex("NUME"), 2);
    EXPECT_EQ(t->fieldIndex("MISSING"), -1);
}

// The same two records in every layout the engine reads.
TEST_F(DbfFormat, ReadsOlderAndLevel7Layouts)
{
    for (const quint8 version : {0x03, 0x83, 0x8B, 0x04, 0x8C}) {
        SCOPED_TRACE(version);
        RawTable raw;
        raw.version = version;
        const bool level7 = version == 0x04 || version == 0x8C;
        // The older descriptor has 11 bytes for a name and level 7 has 32, so the name of 28
        // characters can be tried with level 7 alone.
        const QByteArray longName = level7 ? "DENUMIRE_COMPLETA_A_UNITATII" : "DENUMIRE";
        raw.fields = {{"COD", 'N', 6, 0}, {longName, 'C', 8}, {"DATA", 'D', 8}};
        // The second record carries the deletion flag. It still counts as a record and its values
        // stay readable, as the checks below expect.
        raw.records = {RawTable::record({"    42", "Alfa    ", "20240131"}),
                       RawTable::record({"  -7.5", "Beta    ", "        "}, '*')};
        // Set for all versions, but RawTable writes it to the file for level 7 only.
        raw.languageDriver = "DBWINEE0";
        // The slack lies between the terminator and the first record, so records must be found by
        // the stored header length. In the older layout that is 32 + 3 * 32 + 1 + 1 = 130, in
        // level 7 it is 68 + 3 * 48 + 1 + 40 = 253.
        raw.headerSlack = level7 ? 40 : 1; // field properties, or a writer's stray byte
        const QByteArray bytes = raw.bytes();
        const auto t = DbfTable::parse(QStringLiteral("old.dbf"), bytes);
        ASSERT_EQ(t->recordCount(), 2);
        EXPECT_EQ(t->fields()[1].name, longName);
        EXPECT_EQ(t->fields()[0].width, 6);
        EXPECT_EQ(t->value(0, 0), Value::number(42));
        EXPECT_EQ(t->value(0, 1), Value::text("Alfa"));
        EXPECT_EQ(t->value(0, 2), Value::date(QDate(2024, 1, 31)));
        EXPECT_TRUE(t->isDeleted(1));
        EXPECT_EQ(t->value(1, 0), Value::number(-7.5));
        EXPECT_TRUE(t->value(1, 2).isNull());
        if (level7) {
            EXPECT_EQ(t->header().languageDriver, "DBWINEE0");
        }
    }
}

// Field bytes as older writers leave them, and what each reads as.
TEST_F(DbfFormat, FieldBytesDecode)
{
    // Cells are given eight bytes wide. The text with zero bytes passes its length explicitly,
    // since a QByteArray made from a plain literal would stop at the first zero.
    const struct
    {
        char type;
        QByteArray bytes;
        Value expected;
    } cases[] = {
        {'N', "   12.50", Value::number(12.5)},
        {'N', "      +7", Value::number(7)},
        {'N', "-0003   ", Value::number(-3)},
        {'N', "        ", Value()},
        {'N', QByteArray(8, '\0'), Value()},
        {'N', "********", Value()}, // a too-wide value marked by its writer
        {'N', "  1,5   ", Value()},
        {'N', "     .25", Value::number(0.25)},
        {'N', "     -5.", Value::number(-5)},
        // what the number parser would take but no writer of these fields puts there
        {'F', "  1.5e+3", Value()},
        {'N', "   1e308", Value()},
        {'N', "     inf", Value()},
        {'N', "    -INF", Value()},
        {'F', "     nan", Value()},
        {'N', "    0x1A", Value()},
        {'N', "       -", Value()},
        {'N', "       .", Value()},
        {'N', "   1.2.3", Value()},
        {'C', "  a b   ", Value::text("  a b")},
        {'C', QByteArray("ab\0\0\0\0\0\0", 8), Value::text("ab")},
        {'D', "20240229", Value::date(QDate(2024, 2, 29))},
        {'D', "        ", Value()},
        {'D', "00000000", Value()},
        {'D', "20230229", Value()},
        {'D', "2024-1-1", Value()},
        {'L', "T       ", Value::boolean(true)},
        {'L', "t       ", Value::boolean(true)},
        {'L', "Y       ", Value::boolean(true)},
        {'L', "y       ", Value::boolean(true)},
        {'L', "F       ", Value::boolean(false)},
        {'L', "f       ", Value::boolean(false)},
        {'L', "N       ", Value::boolean(false)},
        {'L', "n       ", Value::boolean(false)},
        {'L', "?       ", Value()},
        {'L', "        ", Value()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        // A logical column is one byte wide, so just the first byte of its cell goes into the
        // record; the blanks after it keep the list aligned.
        const int width = c.type == 'L' ? 1 : 8;
        RawTable raw;
        // Numeric columns declare two decimals, yet -0003 must read as -3 and not as -0.03: the
        // decimals do not scale digits written without a point.
        raw.fields = {{"X", c.type, width, c.type == 'N' ? 2 : 0}};
        raw.records = {RawTable::record({c.bytes.left(width)})};
        EXPECT_EQ(DbfTable::parse(QStringLiteral("t.dbf"), raw.bytes())->value(0, 0), c.expected);
    }
}

// Two undamaged records that the tests below spoil or extend. Their offsets and lengths are
// written out for these two columns, so a change of width or number here means changing those
// figures too.
RawTable sample()
{
    RawTable raw;
    raw.fields = {{"ID", 'N', 4}, {"NUME", 'C', 6}};
    raw.records = {RawTable::record({"   1", "Ana   "}), RawTable::record({"   2", "Ion   "})};
    return raw;
}

// Overwrites a header number in place, lowest byte first, leaving the array's size as it was: 4000
// is 0x0FA0 and becomes A0 0F.
void setLe(QByteArray &b, int at, quint32 v, int size)
{
    for (int i = 0; i < size; ++i, v >>= 8)
        b[at + i] = char(v & 0xFF);
}

// Files the engine must refuse with a message naming them, never read wrongly.
TEST_F(DbfFormat, DamagedFilesAreRefused)
{
    // With its end mark the file has 97 + 2 * 11 + 1 = 120 bytes. Each case below damages a fresh
    // copy or builds its own table, so no damage carries over to the next.
    const QByteArray good = sample().bytes(); // header 97, records of 11 bytes
    const struct
    {
        const char *what;
        std::function<QByteArray()> make;
    } cases[] = {
        {"empty file", [] { return QByteArray(); }},
        {"shorter than a header", [&] { return good.left(20); }},
        {"unknown version",
         [&] {
             QByteArray b = good;
             b[0] = char(0x30);
             return b;
         }},
        {"header longer than the file",
         [&] {
             QByteArray b = good;
             setLe(b, 8, 4000, 2);
             return b;
         }},
        {"header cut inside the descriptors",
         [&] {
             QByteArray b = good;
             // The second descriptor covers bytes 64 to 95, so a header of 80 bytes ends in the
             // middle of it.
             setLe(b, 8, 80, 2);
             return b;
         }},
        {"header without room for the terminator",
         [&] {
             QByteArray b = good;
             // Both descriptors fit in 96 bytes exactly, which leaves the terminator at offset 96
             // outside the header.
             setLe(b, 8, 96, 2);
             return b;
         }},
        {"terminator overwritten",
         [&] {
             QByteArray b = good;
             b[96] = 'Z';
             return b;
         }},
        {"record length too long",
         [&] {
             QByteArray b = good;
             // The flag and the columns of 4 and 6 add up to 11. One byte more or less, as here
             // and in the next case, would shift all records after the first.
             setLe(b, 10, 12, 2);
             return b;
         }},
        {"record length too short",
         [&] {
             QByteArray b = good;
             setLe(b, 10, 10, 2);
             return b;
         }},
        {"zero-width column",
         [] {
             RawTable r = sample();
             r.fields[1].width = 0;
             // The prepared records still hold six bytes for this column; without them the zero
             // width is the one thing wrong with the file.
             r.records = {};
             return r.bytes();
         }},
        {"memo column",
         [] {
             RawTable r = sample();
             // Width and record length still agree, so the refusal has to come from the type.
             r.fields[1].type = 'M';
             return r.bytes();
         }},
        {"date not 8 wide",
         [] {
             RawTable r = sample();
             // The column keeps its width of 6, which cannot hold the eight digits of a date.
             r.fields[1].type = 'D';
             return r.bytes();
         }},
        {"column without a name",
         [] {
             RawTable r = sample();
             // The name slot then holds nothing but zeros.
             r.fields[0].name = "";
             return r.bytes();
         }},
        {"no columns",
         [] {
             // A default table gives a header with its terminator and no descriptor at all.
             RawTable r;
             return r.bytes();
         }},
        {"count past the end",
         [&] {
             QByteArray b = good;
             // Three records would need 97 + 33 = 130 bytes and the file has 120.
             setLe(b, 4, 3, 4);
             return b;
         }},
        {"huge count",
         [&] {
             QByteArray b = good;
             // Multiplied by the record length of 11 this count exceeds 32 bits, so a size worked
             // out in 32 bits would wrap round to a smaller number.
             setLe(b, 4, 0xFFFFFFFF, 4);
             return b;
         }},
        {"last record cut short", [&] { return good.left(good.size() - 4); }},
        {"level 7 header without its driver block",
         [] {
             RawTable r = sample();
             r.version = 0x04;
             QByteArray b = r.bytes();
             // Level 7 descriptors begin at offset 68, so a header of 60 bytes stops before the
             // first of them.
             setLe(b, 8, 60, 2);
             return b;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("Stricat.dbf"));
        dbftest::writeFile(path, c.make());
        // All cases share one path, so a new store makes sure that no picture of an earlier case
        // can answer for this one.
        TableStore store;
        try {
            store.read(path);
            // Reached when the read did not throw. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "read a damaged file";
        } catch (const EngineError &e) {
            EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        }
    }
}

// What older writers and an interrupted append leave: every counted record is there.
TEST_F(DbfFormat, HarmlessIrregularitiesAreRead)
{
    // The header's count stays at 2 in all these cases. It decides what is read, and whatever lies
    // beyond the second record must neither add a record nor cause a refusal.
    const QByteArray good = sample().bytes();
    const QByteArray third = RawTable::record({"   3", "Dan   "});
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"no end marker", good.chopped(1)},
        {"one record not yet counted", good.chopped(1) + third + char(0x1A)},
        {"half a record not yet counted", good.chopped(1) + third.left(5)},
        {"bytes after the end marker", good + QByteArray(7, 'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = DbfTable::parse(QStringLiteral("t.dbf"), c.bytes);
        ASSERT_EQ(t->recordCount(), 2);
        EXPECT_EQ(t->value(1, 1), Value::text("Ion"));
    }
}

TEST_F(DbfFormat, CreateRefusesColumnsItCannotWrite)
{
    // The repeated name differs in case, so names are compared without regard to it. In the last
    // case the point and three decimals use up all four places and leave none for a digit before
    // the point.
    const struct
    {
        const char *what;
        QList<FieldDef> fields;
    } cases[] = {
        {"no columns", {}},
        {"empty name", {field("", FieldType::Character, 5)}},
        {"name too long", {field("PREALUNGNUME", FieldType::Character, 5)}},
        {"name with a blank", {field("A B", FieldType::Character, 5)}},
        {"name starting with a digit", {field("1A", FieldType::Character, 5)}},
        {"name twice", {field("A", FieldType::Character, 5), field("a", FieldType::Numeric, 5)}},
        {"zero-width text", {field("A", FieldType::Character, 0)}},
        {"text too wide", {field("A", FieldType::Character, 255)}},
        {"number too wide", {field("A", FieldType::Numeric, 21)}},
        {"decimals without room", {field("A", FieldType::Numeric, 4, 3)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("Nou.dbf"));
        EXPECT_THROW(m_store.create(path, c.fields), EngineError);
        // The columns have to be refused before anything appears under the table's name.
        EXPECT_FALSE(QFile::exists(path));
    }
    // The cases share the directory, so one look after the loop finds anything they left, hidden
    // or temporary files included.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

} // namespace
