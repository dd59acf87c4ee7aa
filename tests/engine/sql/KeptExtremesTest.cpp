// MAX and MIN kept between sessions: a fresh session answers from them without reading the
// table, and never with a value the table no longer has. A stale MAX gives duplicate ids.
#include "SqlFixture.h"

#include "engine/dbf/KeptExtremes.h"
#include "engine/dbf/TableStore.h"
#include "files/Hooks.h"

#include <QDateTime>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

// The table's largest and smallest ID and latest D over its live records, as python3-dbfread
// reads them.
QString peerExtremes(const QString &table)
{
    // Null ids and dates are dropped before max and min. With none left, Python raises an error
    // and the caller gets the failure text.
    return runPython("import dbfread,sys\n"
                     "rs = [r for r in dbfread.DBF(sys.argv[1])]\n"
                     "ids = [int(r['ID']) for r in rs if r['ID'] is not None]\n"
                     "ds = [r['D'] for r in rs if r['D'] is not None]\n"
                     "print(max(ids), min(ids), max(ds).strftime('%d.%m.%Y'), sep='\\t')",
                     {table});
}

// The encoded path that refuseTheTable turns away. It matters only while that hook is installed.
QByteArray g_unreadable;

// Fails as open() does, with -1 and errno set. Other paths go to the default hook, so the kept
// file can still be read while the table cannot.
int refuseTheTable(const char *path, int flags, mode_t mode)
{
    if (g_unreadable == path) {
        errno = EACCES;
        return -1;
    }
    return files::defaultHooks().open(path, flags, mode);
}

class KeptExtremesTest : public SqlFixture
{
protected:
    void SetUp() override
    {
        // A null array means the variable was not set; TearDown then removes it instead of leaving
        // it set to an empty value.
        m_savedCacheHome = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", m_cacheHome.path().toLocal8Bit());
        exec("CREATE TABLE {T} (ID DECIMAL(6,0), D DATE, NAME CHAR(10))");
        // The ids are out of order, so neither extreme is simply the first or last record. Each
        // date is day id + 10: ID 5 has 15.01.2020, which makes the expected answer 5, 1,
        // 15.01.2020.
        for (int id : {3, 1, 5, 2, 4})
            exec(QStringLiteral("INSERT INTO {T} (ID, D, NAME) VALUES (%1, \"%2.01.2020\", "
                                "\"n%1\")")
                     .arg(id)
                     .arg(id + 10));
        // Must come after the inserts, since each write would set a new modification time.
        age();
    }

    void TearDown() override
    {
        files::hooks() = files::defaultHooks();
        if (m_savedCacheHome.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", m_savedCacheHome);
    }

    QString table() const { return path("T.dbf"); }

    // As tables at rest are: their state alone then proves a value kept from them.
    void age() const
    {
        QFile f(table());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }

    // What a session that never read the table answers, as the start-up's re-seed asks it.
    QString freshExtremes()
    {
        // A new session for each call, so nothing an earlier one held in memory can answer.
        engine::Session fresh;
        engine::Query q(fresh);
        q.setSql({QStringLiteral("SELECT MAX(ID) AS M, MIN(ID), MAX(D)"),
                  QStringLiteral("FROM \"%1\"").arg(table())});
        q.open();
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << q.displayText(0, c);
        return cells.join(QLatin1Char('\t'));
    }

    // The same with the table unreadable: it can come only from kept values.
    QString keptExtremes()
    {
        g_unreadable = QFile::encodeName(table());
        files::hooks().open = &refuseTheTable;
        QString answer;
        try {
            answer = freshExtremes();
        } catch (const engine::EngineError &) {
            answer = QStringLiteral("not kept");
        }
        // Reached both after an answer and after an EngineError, so later calls can open the table
        // again.
        files::hooks() = files::defaultHooks();
        return answer;
    }

    // The kept values, checked against the table as the next session checks them.
    QString keptNow()
    {
        std::optional<engine::KeptExtremes> kept = engine::KeptExtremes::load(table());
        engine::TableStore store;
        // A new store compares the stamp with the table as it is now; values that load but no
        // longer match count as not kept.
        if (!kept || !store.stillHolds(table(), kept->stamp))
            return QStringLiteral("not kept");
        const auto shown = [&](const char *column, bool largest) -> QString {
            const engine::KeptExtremes::Extreme *e = kept->find(column, largest);
            if (!e)
                return QStringLiteral("none");
            // A date is kept as its Julian day number and must be turned back into a date to match
            // the other texts.
            return e->field.type == engine::FieldType::Date
                       ? QDate::fromJulianDay(qint64(e->value)).toString("dd.MM.yyyy")
                       : QString::number(e->value);
        };
        return shown("ID", true) + '\t' + shown("ID", false) + '\t' + shown("D", true);
    }

    QString keptFile() const
    {
        // Hidden files count too, so a temporary file left behind makes the result empty, as does
        // having no file or the files of two tables.
        const QStringList names = QDir(m_cacheHome.path() + QStringLiteral("/extremes"))
                                      .entryList(QDir::Files | QDir::Hidden);
        return names.size() == 1 ? m_cacheHome.path() + QStringLiteral("/extremes/") + names[0]
                                 : QString();
    }

    QTemporaryDir m_cacheHome;
    QByteArray m_savedCacheHome;
};

TEST_F(KeptExtremesTest, AFreshSessionAnswersFromKeptValuesWithoutReadingTheTable)
{
    // Nothing usable is kept at first; a normal query then reads the table and leaves its values,
    // and the same query succeeds while the table cannot be opened.
    EXPECT_EQ(keptExtremes(), "not kept");
    EXPECT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    EXPECT_EQ(keptExtremes(), "5\t1\t15.01.2020");

    // Kept for this user alone, and nothing beside the tables.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(m_cacheHome.path() + "/extremes").constData(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_FALSE(keptFile().isEmpty());
    ASSERT_EQ(::stat(QFile::encodeName(keptFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"T.dbf"});
}

// Another program changes the table after its values were kept; each change leaves the
// table with other extremes, which the next fresh session must give.
struct ForeignChange
{
    const char *name;
    const char *script; // python3-dbf, the table's path in sys.argv[1]
    const char *extremes;
};

// GoogleTest calls this to print the parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const ForeignChange &c, std::ostream *os)
{
    *os << c.name;
}

class ForeignChangeTest : public KeptExtremesTest,
                          public ::testing::WithParamInterface<ForeignChange>
{
};

TEST_P(ForeignChangeTest, KeptValuesAreNeverUsed)
{
    EXPECT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    // Without values kept at this point, the rest would pass without testing anything.
    ASSERT_EQ(keptExtremes(), "5\t1\t15.01.2020");
    EXPECT_EQ(runPython(QString::fromLatin1(GetParam().script), {table()}), "");
    // Checked through dbfread first, so a script that did not make its change is not mistaken for
    // a stale answer.
    EXPECT_EQ(peerExtremes(table()), GetParam().extremes);
    EXPECT_EQ(freshExtremes(), GetParam().extremes);
}

// The two byte edits swap one six-character ID for another, five blanks and a digit for b'    77'
// or b'    -6', so the size stays the same. The first moves the modification time by one
// nanosecond. The second puts a new file in place with the old time, so time and size alone could
// not reveal it.
const ForeignChange foreignChanges[] = {
    {"an append with a higher id",
     "import dbf,sys,datetime\n"
     "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_WRITE)\n"
     "t.append((9, datetime.date(2021, 3, 4), 'peer')); t.close()",
     "9\t1\t04.03.2021"},
    {"the highest id changed in place",
     "import dbf,sys\n"
     "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_WRITE)\n"
     "for r in t:\n"
     "    if r.id == 5:\n"
     "        with r: r.id = 0\n"
     "t.close()",
     "4\t0\t15.01.2020"},
    {"the file rewritten in place at its size, a nanosecond later",
     "import os,sys\n"
     "p = sys.argv[1]; st = os.stat(p)\n"
     "b = bytearray(open(p, 'rb').read())\n"
     "i = b.index(b'     5')\n"
     "b[i:i + 6] = b'    77'\n"
     "with open(p, 'r+b') as f: f.write(b)\n"
     "os.utime(p, ns=(st.st_atime_ns, st.st_mtime_ns + 1))",
     "77\t1\t15.01.2020"},
    {"replaced by a copy that keeps the time and the size",
     "import os,shutil,sys\n"
     "p = sys.argv[1]; st = os.stat(p)\n"
     "b = bytearray(open(p, 'rb').read())\n"
     "i = b.index(b'     1')\n"
     "b[i:i + 6] = b'    -6'\n"
     "open(p + '.new', 'wb').write(b)\n"
     "shutil.copystat(p, p + '.new'); os.replace(p + '.new', p)\n"
     "os.utime(p, ns=(st.st_atime_ns, st.st_mtime_ns))",
     "5\t-6\t15.01.2020"},
    {"deleted and made again with other records",
     "import dbf,os,sys,datetime\n"
     "os.remove(sys.argv[1])\n"
     "t = dbf.Table(sys.argv[1], 'ID N(6,0); D D; NAME C(10)', codepage='cp1250')\n"
     "t.open(dbf.READ_WRITE)\n"
     "for i in (2, 3): t.append((i, datetime.date(2019, 1, i), 'x'))\n"
     "t.close()",
     "3\t2\t03.01.2019"},
};

INSTANTIATE_TEST_SUITE_P(Peer, ForeignChangeTest, ::testing::ValuesIn(foreignChanges));

// Values kept by our own write are young: the file's state alone cannot prove them, as
// another workstation may change the table within the same clock tick. Its writer raises
// the write generation, which tells the change apart though time and size stay alike.
TEST_F(KeptExtremesTest, AChangeInTheSameTickIsNeverHidden)
{
    ASSERT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    exec("UPDATE {T} SET NAME=\"x\" WHERE ID=3");
    // The update touches only NAME, so the extremes stay the same, and age() is not called again,
    // so the table is still young.
    ASSERT_EQ(keptNow(), "5\t1\t15.01.2020");
    // The generation is a little-endian 32-bit number at byte 16 of the header. The script turns
    // ID 5 into 60 within its six bytes, adds one to the generation and puts the old modification
    // time back.
    EXPECT_EQ(runPython("import os,struct,sys\n"
                        "p = sys.argv[1]; st = os.stat(p)\n"
                        "b = bytearray(open(p, 'rb').read())\n"
                        "i = b.index(b'     5')\n"
                        "b[i:i + 6] = b'    60'\n"
                        "g = struct.unpack_from('<I', b, 16)[0]\n"
                        "struct.pack_into('<I', b, 16, g + 1)\n"
                        "with open(p, 'r+b') as f: f.write(b)\n"
                        "os.utime(p, ns=(st.st_atime_ns, st.st_mtime_ns))",
                        {table()}),
              "");
    EXPECT_EQ(freshExtremes(), "60\t1\t15.01.2020");
}

// A kept file that is not a sound one of this table is ignored, and the values are worked
// out from the table and kept again; the user sees no error.
struct BadKeptFile
{
    const char *name;
    // Gets the kept file of {T} to spoil, and the sound one of {U} to borrow from.
    std::function<void(const QString &file, const QString &otherTablesFile)> spoil;
};

void PrintTo(const BadKeptFile &c, std::ostream *os)
{
    *os << c.name;
}

class BadKeptFileTest : public KeptExtremesTest, public ::testing::WithParamInterface<BadKeptFile>
{
};

// Writes into the existing file, which keeps its permissions, so a spoilt file differs in content
// alone.
void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_P(BadKeptFileTest, IsIgnoredAndWrittenAgain)
{
    // Kept values of another table of the same shape, with other extremes.
    exec("CREATE TABLE {U} (ID DECIMAL(6,0), D DATE, NAME CHAR(10))");
    exec("INSERT INTO {U} (ID, D, NAME) VALUES (900, \"01.01.1990\", \"u\")");
    {
        engine::Session s;
        s.select(cp1250::encode(expand("SELECT MAX(ID) AS M, MIN(ID), MAX(D) FROM {U}")));
    }
    // Must be looked up before {T} has values kept, as keptFile() finds a name only while there is
    // a single file. Later the file of {T} is the one left once this name is taken out.
    const QString otherFile = keptFile();
    ASSERT_FALSE(otherFile.isEmpty());
    ASSERT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    QStringList files = QDir(m_cacheHome.path() + "/extremes").entryList(QDir::Files);
    files.removeOne(QFileInfo(otherFile).fileName());
    ASSERT_EQ(files.size(), 1);
    const QString file = m_cacheHome.path() + "/extremes/" + files[0];

    GetParam().spoil(file, otherFile);
    // The table cannot be read here, so a spoilt file that was believed would show up as an
    // answer.
    EXPECT_EQ(keptExtremes(), "not kept");
    EXPECT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    EXPECT_EQ(keptExtremes(), "5\t1\t15.01.2020");
}

const BadKeptFile badKeptFiles[] = {
    {"cut short", [](const QString &f, const QString &) { writeBytes(f, bytesOf(f).first(40)); }},
    {"empty", [](const QString &f, const QString &) { writeBytes(f, {}); }},
    {"random bytes",
     [](const QString &f, const QString &) { writeBytes(f, QByteArray(300, '\x9c')); }},
    {"a value changed without its check",
     [](const QString &f, const QString &) {
         // The new text is as long as the old, so the length gives nothing away. If the line were
         // not in the file, nothing would change and the test would fail at its "not kept" check.
         writeBytes(f, bytesOf(f).replace("ID N 6 0 max 5\n", "ID N 6 0 max 4\n"));
     }},
    {"another table's values under this table's name",
     [](const QString &f, const QString &other) { writeBytes(f, bytesOf(other)); }},
    {"writable by others",
     [](const QString &f, const QString &) { ::chmod(QFile::encodeName(f).constData(), 0666); }},
    {"a link to another table's values",
     [](const QString &f, const QString &other) {
         // QFile::link does not replace an existing name, so the old file has to go first.
         QFile::remove(f);
         ASSERT_TRUE(QFile::link(other, f));
     }},
};

INSTANTIATE_TEST_SUITE_P(Spoilt, BadKeptFileTest, ::testing::ValuesIn(badKeptFiles));

TEST_F(KeptExtremesTest, NoUsableCacheFolderIsNoError)
{
    // A regular file where the cache folder should be: no folder can be made below it, whatever
    // rights the user has.
    const QString blocker = m_cacheHome.path() + "/file";
    writeBytes(blocker, "x");
    qputenv("XDG_CACHE_HOME", blocker.toLocal8Bit());
    EXPECT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    exec("INSERT INTO {T} (ID) VALUES (6)");
    EXPECT_EQ(freshExtremes(), "6\t1\t15.01.2020");
    // Values that cannot be kept in the cache folder must not end up beside the table instead.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"T.dbf"});
}

// After each change of ours, the values kept for the table are those a fresh reading of it
// finds; the changes that cannot take an extreme away keep them without a pass.
using SqlOf = std::function<QByteArray(const char *)>;

struct OwnChange
{
    const char *name;
    // Gets the session, the table's path and a function that fills in the table names and encodes
    // the statement in cp1250.
    std::function<void(engine::Session &, const QString &table, const SqlOf &sql)> run;
    // True asks for right values as soon as the change is done. False makes no demand at that
    // point, not even that nothing is kept.
    bool keptWithoutPass;
};

void PrintTo(const OwnChange &c, std::ostream *os)
{
    *os << c.name;
}

class OwnChangeTest : public KeptExtremesTest, public ::testing::WithParamInterface<OwnChange>
{
};

TEST_P(OwnChangeTest, KeepsWhatAFreshReadingFinds)
{
    ASSERT_EQ(freshExtremes(), "5\t1\t15.01.2020");
    {
        engine::Session session;
        GetParam().run(session, table(), [this](const char *s) {
            return cp1250::encode(expand(QString::fromLatin1(s)));
        });
    }
    const QString peer = peerExtremes(table());
    if (GetParam().keptWithoutPass) {
        // Must run before freshExtremes(), which may read the table and keep the values itself,
        // hiding a change that left none.
        EXPECT_EQ(keptNow(), peer);
    }
    EXPECT_EQ(freshExtremes(), peer);
    EXPECT_EQ(keptNow(), peer);
}

const OwnChange ownChanges[] = {
    {"insert of a higher id",
     [](engine::Session &s, const QString &, const SqlOf &sql) {
         s.execute(sql("INSERT INTO {T} (ID, D) VALUES (8, \"01.02.2020\")"));
     },
     true},
    {"insert of an id inside the range, and of no date",
     [](engine::Session &s, const QString &, const SqlOf &sql) {
         s.execute(sql("INSERT INTO {T} (ID) VALUES (3)"));
     },
     true},
    {"update of the highest id to a higher one",
     [](engine::Session &s, const QString &, const SqlOf &sql) {
         s.execute(sql("UPDATE {T} SET ID=50 WHERE ID=5"));
     },
     true},
    {"update of the highest id to a lower one",
     [](engine::Session &s, const QString &, const SqlOf &sql) {
         // The next largest ID, 4, is not among the kept values, so only a pass over the table can
         // find it; 0 becomes the smallest.
         s.execute(sql("UPDATE {T} SET ID=0 WHERE ID=5"));
     },
     false},
    {"delete of records holding no extreme",
     [](engine::Session &s, const QString &, const SqlOf &sql) {
         s.execute(sql("DELETE FROM {T} WHERE ID=2 OR ID=3"));
     },
     true},
    {"delete of the highest and the lowest",
     [](engine::Session &s, const QString &, const SqlOf &sql) {
         // Dates grow with the ids, so deleting ID 5 takes the latest date away too: 4, 2 and
         // 14.01.2020 remain.
         s.execute(sql("DELETE FROM {T} WHERE ID=5 OR ID=1"));
     },
     false},
    {"a delete, then a pack",
     [](engine::Session &s, const QString &table, const SqlOf &sql) {
         s.execute(sql("DELETE FROM {T} WHERE ID=2"));
         // The extremes stay at 5 and 1, as the record packed away held neither.
         s.tables().pack(table);
     },
     true},
    {"a transaction's inserts, committed",
     [](engine::Session &s, const QString &table, const SqlOf &sql) {
         s.begin({table});
         s.execute(sql("INSERT INTO {T} (ID) VALUES (11)"));
         // With the insert before it, both ends and the date move: 11, -2 and 05.05.2025 once
         // committed.
         s.execute(sql("INSERT INTO {T} (ID, D) VALUES (-2, \"05.05.2025\")"));
         s.commit();
     },
     true},
    {"a transaction's insert, rolled back",
     [](engine::Session &s, const QString &table, const SqlOf &sql) {
         s.begin({table});
         s.execute(sql("INSERT INTO {T} (ID) VALUES (12)"));
         // The 12 must not survive as a kept maximum; the answer is 5 again.
         s.rollback();
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Ours, OwnChangeTest, ::testing::ValuesIn(ownChanges));

} // namespace
