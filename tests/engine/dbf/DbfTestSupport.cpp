/*
 * Gives the engine's tests a second source of truth: dBASE files put together byte by byte without
 * the engine, and scripts run by a Python interpreter. Around these stand plain file access and
 * control over modification times, which let a test damage a file or make a changed one look
 * untouched. Failures are reported through GoogleTest from inside the helpers.
 */
#include "DbfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

// GoogleTest finds this by the argument's namespace, so it must stay in engine for failed
// comparisons to print a readable value. The last branch takes whatever is left as a boolean; a
// new kind of value needs its own branch before it.
void PrintTo(const Value &v, std::ostream *os)
{
    if (v.isNull())
        *os << "Null";
    else if (v.isNumber())
        *os << "number " << v.toNumber();
    else if (v.isText())
        *os << "text \"" << v.toText().toStdString() << '"';
    else if (v.isDate())
        *os << "date " << v.toDate().toString(Qt::ISODate).toStdString();
    else
        *os << "boolean " << v.toBool();
}

} // namespace engine

namespace dbftest {
namespace {

void putLe(QByteArray &b, int at, quint32 v, int size)
{
    for (int i = 0; i < size; ++i, v >>= 8)
        b[at + i] = char(v & 0xFF);
}

} // namespace

// Nothing is checked here, so tests can describe tables that the engine must refuse. The record
// length comes from the widths and not from the cells: cells of another size give a file whose
// records do not match its header.
QByteArray RawTable::bytes() const
{
    const bool level7 = version == 0x04 || version == 0x8C;
    const int first = level7 ? 68 : 32;
    const int size = level7 ? 48 : 32;
    const int headerLength = first + size * int(fields.size()) + 1 + headerSlack;
    int recordLength = 1;
    for (const RawField &f : fields)
        recordLength += f.width;

    QByteArray h(headerLength, '\0');
    h[0] = char(version);
    // A fixed date, 17 May 2024 with the year counted from 1900, keeps the bytes the same from run
    // to run.
    h[1] = char(124);
    h[2] = char(5);
    h[3] = char(17);
    putLe(h, 4, quint32(records.size()), 4);
    putLe(h, 8, quint32(headerLength), 2);
    putLe(h, 10, quint32(recordLength), 2);
    h[29] = char(0xC8);
    if (level7)
        h.replace(32, languageDriver.size(), languageDriver);
    int at = first;
    for (const RawField &f : fields) {
        // Written over the zeros in place, so a shorter name stays zero-filled. It has to fit in
        // front of the type byte, at 11 or at 32 in level 7.
        h.replace(at, f.name.size(), f.name);
        const int typeAt = level7 ? 32 : 11;
        const int widthAt = level7 ? 33 : 16;
        h[at + typeAt] = f.type;
        h[at + widthAt] = char(f.width);
        h[at + widthAt + 1] = char(f.decimals);
        at += size;
    }
    // The loop leaves the offset just past the last descriptor; slack bytes after the terminator
    // remain zero.
    h[at] = 0x0D;
    for (const QByteArray &r : records)
        h += r;
    if (endMarker)
        h += char(0x1A);
    return h;
}

// Cells are joined without padding, so the caller supplies each at its full column width.
QByteArray RawTable::record(const QList<QByteArray> &cells, char flag)
{
    QByteArray r(1, flag);
    for (const QByteArray &c : cells)
        r += c;
    return r;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A fatal assertion needs a function returning void, so a failed open is recorded and the
    // caller goes on with an empty array.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

timespec modificationTime(const QString &path)
{
    struct stat st;
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mtim;
}

void setModificationTime(const QString &path, timespec mtime)
{
    // The first entry is the access time and the second the modification time. Both keep their
    // nanoseconds, so a time read earlier can be put back exactly.
    const timespec times[2] = {mtime, mtime};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

void age(const QString &path, int seconds)
{
    timespec t = modificationTime(path);
    t.tv_sec -= seconds;
    setModificationTime(path, t);
}

QByteArray runPython(const QByteArray &script, const QStringList &args)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/peer-XXXXXX.py"));
    if (!file.open() || file.write(script) != script.size()) {
        ADD_FAILURE() << "cannot write the script";
        return {};
    }
    // Python opens the script by name while this object still holds it open; bytes left in the
    // buffer would be missing from what it reads.
    file.flush();
    QProcess p;
    p.start(QStringLiteral(VEMORA_PYTHON), QStringList{file.fileName()} + args);
    // Waits up to 30 seconds. After a failure the output so far is still returned, and the
    // script's error text goes into the failure message.
    const bool finished = p.waitForFinished(30000);
    EXPECT_TRUE(finished) << "python did not finish";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

} // namespace dbftest
