// Bookkeeping files as a hostile user of a shared folder may plant them: a table journal with
// every field chosen and its checksums sealed (anyone can), or a replacement stage with any
// journal, previous and incoming files. Whatever is planted, the next program on the folder
// never crashes, never writes outside the folder and its DataBAK, never grows or reshapes the
// table, and leaves the victim's files beside it alone.
#include "../engine/dbf/ForgedJournal.h"

#include "backup/FolderReplacement.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/Journal.h"
#include "engine/dbf/TableStore.h"
#include "files/Bookkeeping.h"
#include "files/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

using namespace engine;

class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    quint8 byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    quint32 u32()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(byte()) << (8 * i);
        return v;
    }
    QByteArray bytes(qsizetype n)
    {
        QByteArray out;
        while (out.size() < n)
            out.append(char(byte()));
        return out;
    }
    QByteArray rest()
    {
        const QByteArray out(reinterpret_cast<const char *>(m_data + m_at),
                             qsizetype(m_size - m_at));
        m_at = m_size;
        return out;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

// A planted file, beside what is there: a name the input makes up that is taken or cannot be
// made is left out.
void plant(const QString &path, const QByteArray &bytes)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) < 0)
        std::abort();
    ::close(fd);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

std::map<QString, QByteArray> tree(const QString &folder)
{
    std::map<QString, QByteArray> out;
    for (const QFileInfo &e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot)) {
        out[e.fileName()] = e.isSymLink() ? QByteArray("link")
                            : e.isDir()   ? "dir"
                                          : read(e.filePath());
        if (e.isDir() && !e.isSymLink())
            for (const auto &[name, bytes] : tree(e.filePath()))
                out[e.fileName() + '/' + name] = bytes;
    }
    return out;
}

struct World
{
    // In memory where it can be: every recovery flushes.
    QTemporaryDir root{QFileInfo(QStringLiteral("/dev/shm")).isDir()
                           ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                           : QDir::tempPath() + "/fuzz-XXXXXX"};
    QString office = root.filePath(QStringLiteral("office"));
    QString data = office + QStringLiteral("/Data");
    QString home = root.filePath(QStringLiteral("home"));
    QString table = data + QStringLiteral("/Acte.dbf");
    QByteArray tableBytes;

    World()
    {
        QDir().mkpath(home + QStringLiteral("/Documents"));
        write(home + QStringLiteral("/.bashrc"), "the victim's");
        write(home + QStringLiteral("/Documents/cv.odt"), "the victim's");
        QDir().mkpath(data);
        TableStore store;
        store.create(table, {{"ID", FieldType::Numeric, 6}, {"TXT", FieldType::Character, 20}});
        {
            TableWriter w(store, table);
            for (int r = 0; r < 8; ++r)
                w.append(
                    encodeRecord({{"ID", FieldType::Numeric, 6}, {"TXT", FieldType::Character, 20}},
                                 {Value::number(r), Value::text("row")}));
        }
        tableBytes = read(table);
    }

    void reset()
    {
        QDir(office).removeRecursively();
        QDir().mkpath(data);
        write(table, tableBytes);
        write(data + QStringLiteral("/Vemora.set"), "[INDEX]\nIDUNIT=3\n");
    }

    // Nothing outside the office's folder and its DataBAK changed.
    void check(const std::map<QString, QByteArray> &victim) const
    {
        if (tree(home) != victim)
            std::abort();
        QStringList top =
            QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        top.sort();
        if (top != QStringList({QStringLiteral("home"), QStringLiteral("office")}))
            std::abort();
        for (const QString &name :
             QDir(office).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (name != QLatin1String("Data") && name != QLatin1String("DataBAK"))
                std::abort();
    }
};

void plantJournal(World &w, Input &in)
{
    dbftest::ForgedJournal j = dbftest::ForgedJournal::of(w.table);
    const quint8 flags = in.byte();
    if (flags & 1)
        j.device = in.u32(), j.inode = in.u32();
    if (flags & 2)
        j.head = in.bytes(32);
    else
        j.head[in.byte() % 32] = char(j.head[in.byte() % 32] ^ in.byte());
    if (flags & 4)
        j.recordLength = in.u32() % 4096 + (flags & 8 ? 0x7FFFF000u : 0u);
    if (flags & 16)
        j.setName = in.bytes(in.byte());
    const int frames = in.byte() % 64;
    for (int f = 0; f < frames; ++f) {
        const quint32 record = flags & 32 ? in.u32() : in.byte() % 16;
        j.frames.emplace_back(record, in.bytes(qsizetype(std::min<quint32>(j.recordLength, 512))));
    }
    write(Journal::pathFor(w.table), j.bytes() + in.rest());
    const QString marker = QString::fromLatin1(j.setName);
    if ((flags & 64) && !marker.isEmpty() && !marker.contains(u'/') && marker != u'.' &&
        marker != QLatin1String(".."))
        plant(w.data + u'/' + marker, {});
}

void checkTable(const World &w)
{
    const QByteArray now = read(w.table);
    // A journal that passes its checks puts back records inside the table, of its shape.
    if (now.size() != w.tableBytes.size() || now[0] != w.tableBytes[0] ||
        now.mid(8, 4) != w.tableBytes.mid(8, 4))
        std::abort();
}

void plantStage(World &w, Input &in)
{
    const QString stage = w.data + QStringLiteral("/.vemora-replace");
    QDir().mkpath(stage + QStringLiteral("/new"));
    const quint8 flags = in.byte();
    if (flags & 1)
        QDir().mkpath(stage + QStringLiteral("/old"));
    const int names = in.byte() % 8;
    for (int n = 0; n < names; ++n) {
        const QString name = QString::fromLatin1(in.bytes(in.byte() % 24));
        const quint8 kind = in.byte();
        if (name.isEmpty() || name.contains(u'/') || name == u'.' || name == QLatin1String(".."))
            continue;
        const QString where =
            (kind & 1 ? stage + QStringLiteral("/old/") : stage + QStringLiteral("/new/")) + name;
        QDir().mkpath(QFileInfo(where).absolutePath());
        if (kind & 2)
            QFile::link(kind & 4 ? w.home : w.home + QStringLiteral("/.bashrc"), where);
        else
            plant(where, in.bytes(in.byte()));
    }
    const quint8 previous = in.byte() % 4;
    const QByteArray previousText =
        previous == 0   ? QByteArray()
        : previous == 1 ? QFile::encodeName(w.office + QStringLiteral("/DataBAK"))
        : previous == 2 ? QFile::encodeName(w.home + QStringLiteral("/Documents"))
                        : in.bytes(in.byte());
    if (previous != 0)
        plant(stage + QStringLiteral("/previous"), previousText);
    if (flags & 2)
        plant(stage + QStringLiteral("/journal"), in.rest());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static World world;
    Input in(data, size);
    world.reset();
    const auto victim = tree(world.home);
    const bool journal = (in.byte() & 1) == 0;
    if (journal)
        plantJournal(world, in);
    else
        plantStage(world, in);
    try {
        if (journal)
            (void)TableStore().read(world.table);
        else
            (void)backup::FinishInterruptedReplacement(world.data);
    } catch (const EngineError &) {
    } catch (const files::FileError &) {
    }
    files::takeSetAside();
    world.check(victim);
    if (journal)
        checkTable(world);
    return 0;
}
