#include "engine/dbf/KeptOrders.h"

#include "files/Bookkeeping.h"
#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"
#include "files/Hooks.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace engine {

namespace {

constexpr QByteArrayView kMagic = "VMKEPT01";
constexpr QByteArrayView kSuffix = "-kept";
constexpr qsizetype kFrame = 8 + 8; // magic and body length
constexpr qsizetype kNameBytes = 1024;

// Far more than a good file of a table of `records` takes: the names and the stamp, and each
// record once in the live list and once in every order.
qint64 mostBytesFor(qint64 records)
{
    return 64 * 1024 + 4 * records * qint64(1 + KeptOrders::kMaxOrders);
}

// Fast over megabytes and enough to find a torn or crossed write; an adversary who can write
// this file can write the table too.
quint64 checksumOf(QByteArrayView bytes)
{
    constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15ull;
    quint64 h = 0x243F6A8885A308D3ull ^ quint64(bytes.size());
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    for (; left >= 8; p += 8, left -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ qFromLittleEndian(word)) * kMultiplier;
        h ^= h >> 31;
    }
    for (; left > 0; ++p, --left)
        h = (h ^ quint8(*p)) * kMultiplier;
    return h ^ (h >> 29);
}

class Writer
{
public:
    void u8(quint8 v) { m_out.append(char(v)); }
    void u32(quint32 v) { put(qToLittleEndian(v)); }
    void u64(quint64 v) { put(qToLittleEndian(v)); }
    void bytes32(QByteArrayView b)
    {
        u32(quint32(b.size()));
        m_out.append(b);
    }
    void ints(const std::vector<int> &v)
    {
        const qsizetype at = m_out.size();
        m_out.resize(at + qsizetype(v.size()) * 4);
        qToLittleEndian<qint32>(v.data(), qsizetype(v.size()), m_out.data() + at);
    }
    QByteArray &out() { return m_out; }

private:
    template <typename T> void put(T v)
    {
        m_out.append(reinterpret_cast<const char *>(&v), sizeof v);
    }
    QByteArray m_out;
};

// Reads the body; every read is bounded by what is left, and a failed one ends the parse.
class Reader
{
public:
    explicit Reader(QByteArrayView body) : m_body(body) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_body.size(); }

    quint64 u(int bytes)
    {
        if (!take(bytes))
            return 0;
        quint64 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(m_body[m_at - bytes + i]);
        return v;
    }
    QByteArrayView bytes(qsizetype length)
    {
        if (length > kNameBytes || !take(length))
            return {};
        return m_body.sliced(m_at - length, length);
    }
    // count record numbers, each below records.
    std::vector<int> records(quint64 count, qint64 records)
    {
        if (count > quint64(records) || !take(qsizetype(count) * 4))
            return {};
        std::vector<int> out(count);
        qFromLittleEndian<qint32>(m_body.data() + m_at - qsizetype(count) * 4, qsizetype(count),
                                  out.data());
        for (const int r : out) {
            if (r < 0 || r >= records) {
                m_ok = false;
                break;
            }
        }
        return out;
    }
    void fail() { m_ok = false; }

private:
    bool take(qsizetype n)
    {
        m_ok = m_ok && n >= 0 && n <= m_body.size() - m_at;
        if (m_ok)
            m_at += n;
        return m_ok;
    }
    QByteArrayView m_body;
    qsizetype m_at = 0;
    bool m_ok = true;
};

QByteArray fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8();
}

bool ascending(const std::vector<int> &v)
{
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i - 1] >= v[i])
            return false;
    }
    return true;
}

// Each live record exactly once; seen is cleared again for the next order.
bool placesEachLiveOnce(const std::vector<int> &places, const std::vector<int> &live,
                        std::vector<char> &seen)
{
    bool ok = places.size() == live.size();
    for (const int r : live)
        seen[size_t(r)] = 1;
    for (size_t i = 0; ok && i < places.size(); ++i) {
        ok = seen[size_t(places[i])] == 1;
        seen[size_t(places[i])] = 2;
    }
    for (const int r : live)
        seen[size_t(r)] = 0;
    for (const int r : places)
        seen[size_t(r)] = 0;
    return ok;
}

std::optional<KeptOrders> parse(QByteArrayView body, const QString &path, const DbfHeader &header)
{
    Reader in(body);
    if (in.bytes(qsizetype(in.u(4))) != fileNameOf(path))
        return std::nullopt;
    std::optional<FileStamp> stamp = FileStamp::from(in.bytes(qsizetype(in.u(4))));
    const qint64 records = header.recordCount;
    if (!in.ok() || !stamp || in.u(4) != quint64(records))
        return std::nullopt;
    KeptOrders kept{std::move(*stamp), int(records), {}, {}};
    kept.live = in.records(in.u(4), records);
    const quint64 orders = in.u(4);
    if (!in.ok() || !ascending(kept.live) || orders > KeptOrders::kMaxOrders)
        return std::nullopt;
    std::vector<char> seen(size_t(records), 0);
    for (quint64 o = 0; o < orders && in.ok(); ++o) {
        KeptOrders::Order order;
        const quint64 keys = in.u(4);
        if (keys == 0 || keys > quint64(header.fields.size()))
            in.fail();
        for (quint64 k = 0; k < keys && in.ok(); ++k) {
            const quint64 descending = in.u(1);
            const QByteArrayView name = in.bytes(qsizetype(in.u(1)));
            if (descending > 1 || name.isEmpty())
                in.fail();
            order.keys.emplace_back(name.toByteArray(), descending == 1);
        }
        order.places = in.records(kept.live.size(), records);
        if (in.ok() && !placesEachLiveOnce(order.places, kept.live, seen))
            in.fail();
        kept.orders.push_back(std::move(order));
    }
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return kept;
}

QByteArray contentOf(const QString &path, const KeptOrders &kept)
{
    Writer body;
    body.bytes32(fileNameOf(path));
    body.bytes32(kept.stamp.text());
    body.u32(quint32(kept.records));
    body.u32(quint32(kept.live.size()));
    body.ints(kept.live);
    body.u32(quint32(kept.orders.size()));
    for (const KeptOrders::Order &order : kept.orders) {
        body.u32(quint32(order.keys.size()));
        for (const auto &[name, descending] : order.keys) {
            body.u8(descending ? 1 : 0);
            body.u8(quint8(name.size()));
            body.out().append(name);
        }
        body.ints(order.places);
    }
    Writer file;
    file.out() = kMagic.toByteArray();
    file.u64(quint64(body.out().size()));
    file.out().append(body.out());
    file.u64(checksumOf(body.out()));
    return file.out();
}

} // namespace

QString KeptOrders::pathFor(const QString &table)
{
    return table + QLatin1StringView(kSuffix);
}

bool KeptOrders::isKeptName(const QString &fileName)
{
    return fileName.endsWith(QLatin1StringView(kSuffix), Qt::CaseInsensitive);
}

std::optional<KeptOrders> KeptOrders::load(const QString &path, const struct stat &st,
                                           const DbfHeader &header, QByteArrayView head,
                                           qint64 checkedAt) noexcept
{
    const QString name = pathFor(path);
    try {
        const files::File f = files::openBookkeeping(name, O_RDONLY | O_CLOEXEC);
        if (!f.isOpen()) {
            if (errno == ELOOP)
                files::setAside(name, QStringLiteral("it is not a file this program wrote"));
            return std::nullopt;
        }
        // Being written by another reader: this statement works the orders out itself.
        if (!f.tryLock(false))
            return std::nullopt;
        const struct stat found = f.status();
        if (!files::writtenOnlyByWritersOf(found, st)) {
            files::setAside(name,
                            QStringLiteral("users who may not change the table may write it"));
            return std::nullopt;
        }
        const auto refuse = [&] {
            files::setAside(name, QStringLiteral("it is no kept file of this table"));
            return std::nullopt;
        };
        if (found.st_size < kFrame + 8 || found.st_size > mostBytesFor(header.recordCount))
            return refuse();
        const QByteArray bytes = f.readAt(0, qsizetype(found.st_size));
        f.unlock();
        const QByteArrayView all(bytes);
        const quint64 length = qFromLittleEndian<quint64>(all.data() + 8);
        if (all.size() != found.st_size || all.first(8) != kMagic ||
            length > quint64(all.size() - kFrame - 8))
            return refuse();
        const QByteArrayView body = all.sliced(kFrame, qsizetype(length));
        if (qFromLittleEndian<quint64>(all.data() + kFrame + qsizetype(length)) != checksumOf(body))
            return refuse();
        std::optional<KeptOrders> kept = parse(body, path, header);
        if (!kept)
            return refuse();
        // Worked out from another state of the table: stale, not bad; the next reader
        // writes over it.
        if (!kept->stamp.holdsFor(st, head, checkedAt))
            return std::nullopt;
        return kept;
    } catch (...) {
        // A file that cannot be read (or not in memory) is no kept file.
        return std::nullopt;
    }
}

void KeptOrders::keep(const QString &path, const KeptOrders &kept) noexcept
{
    try {
        const QString file = pathFor(path);
        const QByteArray content = contentOf(path, kept);
        const auto open = [&](int exclusive) {
            return files::File::open(
                file, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | exclusive,
                files::newFileMode(file, files::Permissions::FolderDefault));
        };
        files::File f = open(0);
        struct stat table;
        if (f.isOpen() && (!S_ISREG(f.status().st_mode) ||
                           ::stat(files::encodeName(path).constData(), &table) != 0 ||
                           !files::writtenOnlyByWritersOf(f.status(), table))) {
            f = files::File();
            files::setAside(file, QStringLiteral("it is not a file this program wrote"));
            f = open(O_EXCL);
        } else if (!f.isOpen() && errno == ELOOP) {
            files::setAside(file, QStringLiteral("it is not a file this program wrote"));
            f = open(O_EXCL);
        }
        if (!f.isOpen() || !f.tryLock(true))
            return;
        // A tail far longer than what it now holds would fail the size check next time.
        if (f.status().st_size > 2 * content.size() + kFrame) {
            f = files::File();
            files::removeFile(file);
            f = open(O_EXCL);
            if (!f.isOpen() || !f.tryLock(true))
                return;
        }
        f.writeAt(0, content);
        f.unlock();
    } catch (...) {
        // not kept: the next reader works them out and tries again
    }
}

} // namespace engine
