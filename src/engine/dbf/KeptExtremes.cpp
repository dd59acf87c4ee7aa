/*
 * Keeps the largest and smallest values of table columns in one small text file per table, reads
 * them back, and carries them across record changes. keep() writes the entry under a name hashed
 * from the table's absolute path, and load() returns nothing unless the file's owner, table path,
 * line forms and checksum all hold. The stamp is read back but not compared with the table here;
 * that is left to the caller. afterChanges() works from the changed records alone and never reads
 * the table.
 */
#include "engine/dbf/KeptExtremes.h"

#include "engine/dbf/DbfTable.h"
#include "files/File.h"
#include "files/FileError.h"
#include "files/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr QByteArrayView kMagic = "vemora-extremes 1";
constexpr QByteArrayView kCheck = "check ";
// Far more than any table's columns take; a larger file is not one of ours.
constexpr qsizetype kMaxFileBytes = 64 * 1024;

// Spellings of one path share an entry: from /data, "x/../a.dbf" and "a.dbf" both give
// /data/a.dbf. Links are not resolved, so a linked name has its own entry.
QString absoluteOf(const QString &tablePath)
{
    return QDir::cleanPath(QFileInfo(tablePath).absoluteFilePath());
}

// The hash gives a flat name of fixed length whatever the path holds. It cannot be turned back
// into the path, so the path is also stored inside the file, where parse() compares it.
QString fileFor(const QString &folder, const QString &table)
{
    return folder + QLatin1Char('/') +
           QString::fromLatin1(
               QCryptographicHash::hash(table.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QByteArray checksumOf(QByteArrayView body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex();
}

// Seventeen significant digits bring a double back exactly, which matters because afterChanges()
// compares values with ==.
QByteArray valueText(double v)
{
    return std::isnan(v) ? QByteArray("null") : QByteArray::number(v, 'g', 17);
}

// Reads one line of six parts parted by single spaces. A refused line makes parse() refuse the
// whole file, not just that column.
std::optional<KeptExtremes::Extreme> extremeOf(const QByteArray &line)
{
    const QList<QByteArray> p = line.split(' ');
    if (p.size() != 6 || p[0].isEmpty() || p[1].size() != 1)
        return std::nullopt;
    KeptExtremes::Extreme e;
    e.field.name = p[0];
    e.field.type = FieldType(p[1][0]);
    if (e.field.type != FieldType::Numeric && e.field.type != FieldType::Float &&
        e.field.type != FieldType::Date)
        return std::nullopt;
    bool widthOk = false;
    bool decimalsOk = false;
    // Starts true because "null" skips the number conversion that would set it.
    bool valueOk = true;
    e.field.width = p[2].toInt(&widthOk);
    e.field.decimals = p[3].toInt(&decimalsOk);
    if (p[4] != "max" && p[4] != "min")
        return std::nullopt;
    e.largest = p[4] == "max";
    e.value = p[5] == "null" ? std::nan("") : p[5].toDouble(&valueOk);
    if (!widthOk || !decimalsOk || !valueOk || std::isinf(e.value))
        return std::nullopt;
    return e;
}

// The file is written in place, as a rename over it costs a file system more than the
// whole change of a table: whatever follows the check line is the tail of a longer earlier
// content, and a write cut short or crossed by another fails the check.
QByteArray textOf(const QString &table, const KeptExtremes &kept)
{
    QByteArray body =
        kMagic.toByteArray() + '\n' + table.toUtf8() + '\n' + kept.stamp.text() + '\n';
    for (const KeptExtremes::Extreme &e : kept.extremes)
        body += e.field.name + ' ' + char(e.field.type) + ' ' + QByteArray::number(e.field.width) +
                ' ' + QByteArray::number(e.field.decimals) + ' ' + (e.largest ? "max" : "min") +
                ' ' + valueText(e.value) + '\n';
    return body + kCheck.toByteArray() + checksumOf(body) + '\n';
}

std::optional<KeptExtremes> parse(const QString &table, const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 4 || lines[0] != kMagic || QString::fromUtf8(lines[1]) != table)
        return std::nullopt;
    std::optional<FileStamp> stamp = FileStamp::from(lines[2]);
    if (!stamp)
        return std::nullopt;
    KeptExtremes kept{std::move(*stamp), {}};
    // The three counts the line ends that split() removed: lines of 17, 10 and 20 bytes make a
    // body of 50.
    qsizetype bodyLength = lines[0].size() + lines[1].size() + lines[2].size() + 3;
    // The last part has no line end after it, so a check line cut off just before its own is not
    // accepted.
    for (qsizetype i = 3; i + 1 < lines.size(); ++i) {
        if (lines[i].startsWith(kCheck)) {
            if (lines[i].sliced(kCheck.size()) !=
                checksumOf(QByteArrayView(text).first(bodyLength)))
                return std::nullopt;
            return kept;
        }
        std::optional<KeptExtremes::Extreme> e = extremeOf(lines[i]);
        if (!e)
            return std::nullopt;
        kept.extremes.push_back(std::move(*e));
        bodyLength += lines[i].size() + 1;
    }
    return std::nullopt;
}

// The user's own file, not shared with anyone by its mode or by another name.
bool isOwnFile(const struct stat &st)
{
    // Mode 0600 passes; 0640 fails, since 0640 & 077 leaves 040.
    return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 && st.st_nlink == 1;
}

void write(const QString &file, const QByteArray &text)
{
    const auto open = [&](int exclusive) {
        return files::File::openRegular(file, O_RDWR | O_CREAT | O_NOFOLLOW | exclusive, 0600);
    };
    files::File f = open(0);
    // The folder is made only after an open has failed for want of it, so the usual write skips
    // that step.
    if (!f.isOpen() && errno == ENOENT) {
        files::makePrivateFolder(files::folderOf(file));
        f = open(0);
    }
    // Anything else in its place (a link, a file others may write) is replaced, never
    // written through.
    if (!f.isOpen() || !isOwnFile(f.status())) {
        f = files::File();
        files::removeFile(file);
        // Exclusive, so a file that appears under the name after the removal is not opened; the
        // entry then goes unwritten.
        f = open(O_EXCL);
    }
    if (f.isOpen())
        f.writeAt(0, text);
}

bool sameField(const FieldDef &a, const FieldDef &b)
{
    return a.name == b.name && a.type == b.type && a.width == b.width && a.decimals == b.decimals;
}

} // namespace

double extremeValueOf(const FieldDef &f, const char *fieldBytes)
{
    if (f.type != FieldType::Numeric && f.type != FieldType::Float && f.type != FieldType::Date)
        return std::nan("");
    const Value v = decodeField(f, fieldBytes);
    if (v.isNumber())
        return v.toNumber();
    // Day numbers order dates as plain numbers: 1 January 2000 is 2451545, the next day 2451546.
    return v.isDate() ? double(v.toDate().toJulianDay()) : std::nan("");
}

// An equal value does not beat, and any number beats a NaN best, so a search can start from NaN.
bool beats(double v, double best, bool largest)
{
    return !std::isnan(v) && (std::isnan(best) || (largest ? v > best : v < best));
}

// The pointer leads into extremes and is no longer valid once that vector grows.
const KeptExtremes::Extreme *KeptExtremes::find(const QByteArray &column, bool largest) const
{
    for (const Extreme &e : extremes) {
        if (e.field.name == column && e.largest == largest)
            return &e;
    }
    return nullptr;
}

void KeptExtremes::addFrom(const KeptExtremes &other)
{
    for (const Extreme &e : other.extremes) {
        if (!find(e.field.name, e.largest))
            extremes.push_back(e);
    }
}

// With a kept maximum of 50, changing a record from 50 to 60 gives 60, and appending 30 leaves 50.
// Changing 50 to 40 drops the entry, as an untouched record might hold 45. Each after must be a
// whole record in header's layout, as must each before that is not empty.
KeptExtremes KeptExtremes::afterChanges(
    const DbfHeader &header,
    const std::vector<std::pair<QByteArrayView, QByteArrayView>> &changes) const
{
    KeptExtremes out{stamp, {}};
    for (const Extreme &e : extremes) {
        int field = -1;
        for (int f = 0; f < header.fields.size(); ++f) {
            // A column whose type, width or decimals differ no longer matches, and its extreme is
            // dropped.
            if (sameField(header.fields[f], e.field))
                field = f;
        }
        if (field < 0)
            continue;
        const int at = header.offsets[size_t(field)];
        // The records left alone hold nothing beyond the kept value; a changed record that
        // held it may have been its only holder.
        bool heldLost = false;
        double best = std::nan("");
        for (const auto &[before, after] : changes) {
            // A deleted record never counted towards the extreme, so changing it loses nothing. A
            // kept NaN equals nothing, so it is never lost either.
            if (!before.isEmpty() && before[0] != '*' &&
                extremeValueOf(e.field, before.data() + at) == e.value)
                heldLost = true;
            if (after[0] != '*') {
                const double v = extremeValueOf(e.field, after.data() + at);
                if (beats(v, best, e.largest))
                    best = v;
            }
        }
        Extreme next = e;
        // The holder is gone, and only a written value at least as good proves what the extreme is
        // now.
        if (heldLost && !(best == e.value || beats(best, e.value, e.largest)))
            continue;
        // No holder changed, so the old value stands unless a written one beats it. If both are
        // NaN, the result stays NaN.
        if (!heldLost && !beats(best, e.value, e.largest))
            best = e.value;
        next.value = best;
        out.extremes.push_back(next);
    }
    return out;
}

QString KeptExtremes::folder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/extremes");
}

std::optional<KeptExtremes> KeptExtremes::load(const QString &tablePath)
{
    const QString folder = KeptExtremes::folder();
    if (folder.isEmpty())
        return std::nullopt;
    const QString table = absoluteOf(tablePath);
    try {
        const files::File f =
            files::File::openRegular(fileFor(folder, table), O_RDONLY | O_NOFOLLOW);
        if (!f.isOpen())
            return std::nullopt;
        // Only the user's own file: nobody else may plant values.
        const struct stat st = f.status();
        if (!isOwnFile(st) || st.st_size > kMaxFileBytes)
            return std::nullopt;
        return parse(table, f.readAt(0, kMaxFileBytes));
    } catch (const files::FileError &) {
        return std::nullopt;
    }
}

void KeptExtremes::keep(const QString &tablePath, const KeptExtremes &kept) noexcept
{
    // Everything is caught, not just file errors, because an exception leaving a noexcept function
    // would end the program.
    try {
        const QString folder = KeptExtremes::folder();
        if (folder.isEmpty())
            return;
        const QString table = absoluteOf(tablePath);
        write(fileFor(folder, table), textOf(table, kept));
    } catch (...) {
        // A value not kept is worked out again from the table next time.
    }
}

} // namespace engine
