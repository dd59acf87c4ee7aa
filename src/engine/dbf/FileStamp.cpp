/*
 * Decides whether what was learnt from a table file still holds, by the file's state and its first
 * 32 bytes. of() makes a stamp or refuses one, proves() and holdsFor() compare it with a later
 * state, and text() and from() carry it through a line of text. A stamp is settled once its
 * modification time lies more than two seconds before the check; until then holdsFor() also
 * compares the first bytes, and may settle it.
 */
#include "engine/dbf/FileStamp.h"

#include "engine/dbf/DbfHeader.h"
#include "files/File.h"

#include <QList>

#include <ctime>

namespace engine {

namespace {

constexpr qint64 kSettledNs = 2'000'000'000;

qint64 mtimeOf(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

} // namespace

qint64 FileStamp::now()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::optional<FileStamp> FileStamp::of(const struct stat &st, QByteArrayView head, qint64 checkedAt)
{
    if (head.size() < DbfHeader::kFixedLength)
        return std::nullopt;
    FileStamp s;
    s.m_dev = st.st_dev;
    s.m_ino = st.st_ino;
    s.m_size = st.st_size;
    s.m_mtimeNs = mtimeOf(st);
    s.m_head = head.first(DbfHeader::kFixedLength).toByteArray();
    // A time of 10 s is settled when checked at 12.5 s but not at 12 s, as the comparison is
    // strict.
    s.m_settled = s.m_mtimeNs < checkedAt - kSettledNs;
    // A fine clock can also hit a whole second by chance; the cost is only a stamp not made.
    const bool keepsFractions = s.m_mtimeNs % 1'000'000'000 != 0;
    if (!s.m_settled && (DbfHeader::generation(s.m_head) == 0 || !keepsFractions))
        return std::nullopt;
    return s;
}

bool FileStamp::sameState(const FileStamp &o) const
{
    return m_dev == o.m_dev && m_ino == o.m_ino && m_size == o.m_size && m_mtimeNs == o.m_mtimeNs &&
           m_head == o.m_head;
}

bool FileStamp::proves(const struct stat &st) const
{
    return m_settled && m_dev == st.st_dev && m_ino == st.st_ino && m_size == st.st_size &&
           m_mtimeNs == mtimeOf(st);
}

bool FileStamp::holdsFor(const struct stat &st, QByteArrayView head, qint64 checkedAt)
{
    if (m_dev != st.st_dev || m_ino != st.st_ino || m_size != st.st_size ||
        m_mtimeNs != mtimeOf(st))
        return false;
    if (m_settled)
        return true;
    // A file now shorter than 32 bytes gives a shorter view, which cannot equal the bytes kept.
    if (head.first(std::min<qsizetype>(head.size(), DbfHeader::kFixedLength)) != m_head)
        return false;
    m_settled = m_mtimeNs < checkedAt - kSettledNs;
    return true;
}

bool FileStamp::holdsFor(const files::File &file, const struct stat &st)
{
    // The empty head and the zero time go unread, because a settled stamp returns before they are
    // needed.
    if (m_settled)
        return holdsFor(st, {}, 0);
    const qint64 checkedAt = now(); // before the read, like a load's
    return holdsFor(st, file.readAt(0, DbfHeader::kFixedLength), checkedAt);
}

QByteArray FileStamp::text() const
{
    return QByteArray::number(qulonglong(m_dev)) + ' ' + QByteArray::number(qulonglong(m_ino)) +
           ' ' + QByteArray::number(qlonglong(m_size)) + ' ' + QByteArray::number(m_mtimeNs) + ' ' +
           (m_settled ? '1' : '0') + ' ' + m_head.toHex();
}

std::optional<FileStamp> FileStamp::from(QByteArrayView text)
{
    const QList<QByteArray> parts = text.toByteArray().split(' ');
    if (parts.size() != 6)
        return std::nullopt;
    bool ok[4] = {};
    FileStamp s;
    s.m_dev = dev_t(parts[0].toULongLong(&ok[0]));
    s.m_ino = ino_t(parts[1].toULongLong(&ok[1]));
    s.m_size = off_t(parts[2].toLongLong(&ok[2]));
    s.m_mtimeNs = parts[3].toLongLong(&ok[3]);
    s.m_settled = parts[4] == "1";
    s.m_head = QByteArray::fromHex(parts[5]);
    // fromHex() skips characters that are not hex digits, so encoding back and comparing is what
    // exposes them.
    if (!(ok[0] && ok[1] && ok[2] && ok[3]) || (parts[4] != "0" && parts[4] != "1") ||
        s.m_head.size() != DbfHeader::kFixedLength || s.m_head.toHex() != parts[5])
        return std::nullopt;
    return s;
}

} // namespace engine
