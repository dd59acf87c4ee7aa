#include "engine/dbf/DbfHeader.h"

#include "engine/dbf/EngineError.h"

#include <QSet>

namespace engine {
namespace {

constexpr int kBaseHeader = 32;
constexpr int kLevel7Header = 68; // base header, 32-byte driver name, 4 reserved
constexpr char kTerminator = 0x0D;
constexpr quint8 kLanguageCp1250 = 0xC8;
constexpr int kMaxNameLength = 10;
constexpr int kMaxNumericWidth = 20;
constexpr int kMaxTextWidth = 254;

// Goes from the highest byte down, so the bytes 0x21 0x01 give 0x0121, or 289. The caller makes
// sure that at + size lies inside b.
quint32 readLe(QByteArrayView b, int at, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Writes the low size bytes of v and drops the rest: 289 in two bytes becomes 0x21 0x01. b must
// already be long enough.
void writeLe(QByteArray &b, int at, quint32 v, int size)
{
    for (int i = 0; i < size; ++i, v >>= 8)
        b[at + i] = char(v & 0xFF);
}

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw EngineError(QStringLiteral("Damaged table file %1: %2").arg(path, why),
                      files::Failure::Damaged);
}

[[noreturn]] void badColumn(const QByteArray &name, const QString &why)
{
    throw EngineError(QStringLiteral("Bad column %1: %2").arg(QString::fromLatin1(name), why));
}

// What follows the first NUL is ignored, and a name that fills its field has no NUL and is taken
// whole. Upper case lets DbfTable::fieldIndex() compare names byte for byte.
QByteArray nameField(QByteArrayView raw)
{
    const qsizetype end = raw.indexOf('\0');
    return (end < 0 ? raw : raw.first(end)).trimmed().toByteArray().toUpper();
}

// A byte that is none of these types falls through the switch to false. parse() asks before it
// stores the type, so the fields it returns carry one of these five.
bool readable(char type)
{
    switch (FieldType(type)) {
    case FieldType::Numeric:
    case FieldType::Character:
    case FieldType::Date:
    case FieldType::Logical:
    case FieldType::Float:
        return true;
    }
    return false;
}

// A column as create() writes it: a date is 8 wide and a logical 1, whatever was given.
FieldDef checkedColumn(const FieldDef &f)
{
    FieldDef c = f;
    c.name = f.name.toUpper();
    if (c.name.isEmpty() || c.name.size() > kMaxNameLength)
        badColumn(c.name, QStringLiteral("a name has 1 to %1 characters").arg(kMaxNameLength));
    for (const char ch : c.name) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok)
            badColumn(c.name, QStringLiteral("a name has only letters, digits and '_'"));
    }
    if (c.name[0] < 'A' || c.name[0] > 'Z')
        badColumn(c.name, QStringLiteral("a name starts with a letter"));
    switch (c.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        if (c.width < 1 || c.width > kMaxNumericWidth)
            badColumn(c.name, QStringLiteral("a number is 1 to %1 wide").arg(kMaxNumericWidth));
        // The point and one digit before it take two places: width 5 allows up to 3 decimals, as
        // in 1.234, and width 1 or 2 allows none.
        if (c.decimals < 0 || (c.decimals > 0 && c.decimals > c.width - 2))
            badColumn(c.name, QStringLiteral("the decimals do not fit the width"));
        break;
    case FieldType::Character:
        if (c.width < 1 || c.width > kMaxTextWidth)
            badColumn(c.name, QStringLiteral("a text is 1 to %1 wide").arg(kMaxTextWidth));
        c.decimals = 0;
        break;
    case FieldType::Date:
        c.width = 8;
        c.decimals = 0;
        break;
    case FieldType::Logical:
        c.width = 1;
        c.decimals = 0;
        break;
    default:
        badColumn(c.name, QStringLiteral("unknown type"));
    }
    return c;
}

} // namespace

DbfHeader DbfHeader::parse(const QString &path, const QByteArray &file)
{
    // A whole image is both the header's source and the file, so its size serves as the file
    // length.
    return parse(path, QByteArrayView(file), file.size());
}

DbfHeader DbfHeader::parse(const QString &path, QByteArrayView file, qint64 fileLength)
{
    // The reads at fixed offsets below, up to byte 29, need these 32 bytes.
    if (file.size() < kBaseHeader)
        damaged(path, QStringLiteral("too short for a table header"));
    DbfHeader h;
    h.version = quint8(file[0]);
    switch (h.version) {
    case 0x03:
    case 0x83:
    case 0x8B:
    case 0x04:
    case 0x8C:
        break;
    default:
        damaged(
            path,
            QStringLiteral("unknown file version 0x%1").arg(h.version, 2, 16, QLatin1Char('0')));
    }
    h.recordCount = readLe(file, 4, 4);
    h.headerLength = int(readLe(file, 8, 2));
    h.recordLength = int(readLe(file, 10, 2));
    h.languageId = quint8(file[29]);
    // DbfTable narrows the count to int, so it must fit 31 bits.
    if (h.recordCount > 0x7FFFFFFF)
        damaged(path, QStringLiteral("the record count is past any table's size"));
    if (h.headerLength > file.size())
        damaged(path, QStringLiteral("the header is longer than the file"));
    // From here on no read can stray into the records. In the older layout a stated length of 32
    // or less fails the first test of the loop below.
    file = file.first(h.headerLength);

    const int descriptorSize = h.isLevel7() ? 48 : 32;
    const int nameSize = h.isLevel7() ? 32 : 11;
    // Type, width and decimals follow the name in both layouts, after a 4-byte address in
    // the older one.
    const int typeAt = nameSize;
    // Level 7 has a 32-byte name and the type before the width, 33 bytes; the older layout has 11
    // + 1 + 4 = 16.
    const int widthAt = h.isLevel7() ? 33 : 16;
    const int firstDescriptor = h.isLevel7() ? kLevel7Header : kBaseHeader;
    if (h.isLevel7()) {
        if (h.headerLength < kLevel7Header)
            damaged(path, QStringLiteral("the header has no room for its language driver"));
        h.languageDriver = nameField(file.sliced(kBaseHeader, 32));
    }

    int at = firstDescriptor;
    // Byte 0 of a record is the deletion flag. Columns 4 and 10 wide get offsets 1 and 5, and the
    // record length must be 15.
    int offset = 1;
    for (;;) {
        if (at >= h.headerLength)
            damaged(path, QStringLiteral("the column list has no terminator"));
        // Looked for before the descriptor's size is tested, because the terminator is one byte
        // and may be the last of the header.
        if (file[at] == kTerminator)
            break;
        if (at + descriptorSize > h.headerLength)
            damaged(path, QStringLiteral("a column descriptor runs past the header"));
        FieldDef f;
        f.name = nameField(file.sliced(at, nameSize));
        const char type = file[at + typeAt];
        // Through quint8, or a width above 127 would come out negative where char is signed.
        f.width = quint8(file[at + widthAt]);
        f.decimals = quint8(file[at + widthAt + 1]);
        if (f.name.isEmpty())
            damaged(path, QStringLiteral("column %1 has no name").arg(h.fields.size() + 1));
        const QString name = QString::fromLatin1(f.name);
        if (!readable(type))
            damaged(path, QStringLiteral("column %1 has the unsupported type '%2'")
                              .arg(name, QString::fromLatin1(&type, 1)));
        f.type = FieldType(type);
        if (f.width == 0)
            damaged(path, QStringLiteral("column %1 has zero width").arg(name));
        // decodeDate() reads eight bytes whatever the width, so a narrower column would let it run
        // into the next field or past the record.
        if (f.type == FieldType::Date && f.width != 8)
            damaged(path, QStringLiteral("date column %1 is not 8 wide").arg(name));
        h.fields.append(f);
        h.offsets.push_back(offset);
        offset += f.width;
        at += descriptorSize;
    }
    if (h.fields.isEmpty())
        damaged(path, QStringLiteral("the table has no columns"));
    // Field reads rely on the offsets without testing them again. With at least one column of
    // nonzero width the record length is 2 or more, so the division below is never by zero.
    if (offset != h.recordLength)
        damaged(path, QStringLiteral("the record length %1 is not that of the columns (%2)")
                          .arg(h.recordLength)
                          .arg(offset));
    const qint64 end = qint64(h.headerLength) + h.recordCount * h.recordLength;
    if (end > fileLength)
        damaged(path, QStringLiteral("it counts %1 records but holds %2")
                          .arg(h.recordCount)
                          .arg((fileLength - h.headerLength) / h.recordLength));
    return h;
}

QByteArray DbfHeader::create(const QList<FieldDef> &fields, QDate today)
{
    if (fields.isEmpty())
        throw EngineError(QStringLiteral("A table needs at least one column"));
    QList<FieldDef> columns;
    QSet<QByteArray> names;
    int recordLength = 1;
    for (const FieldDef &f : fields) {
        columns.append(checkedColumn(f));
        // The name is in upper case by now, so names that differ only in case count as the same.
        if (names.contains(columns.last().name))
            badColumn(columns.last().name, QStringLiteral("the name is used twice"));
        names.insert(columns.last().name);
        recordLength += columns.last().width;
    }
    // Two columns give 32 + 64 + 1 = 97 bytes. Both lengths are stored in two bytes, hence the
    // limit of 0xFFFF.
    const qint64 headerLength = kBaseHeader + 32 * qint64(columns.size()) + 1;
    if (headerLength > 0xFFFF || recordLength > 0xFFFF)
        throw EngineError(QStringLiteral("Too many columns for one table"));

    // The zero fill pads short names with NULs and leaves the write generation at 0.
    QByteArray h(int(headerLength), '\0');
    h[0] = char(0x03);
    h.replace(kStampOffset, 7, stamp(today, 0));
    writeLe(h, 8, quint32(headerLength), 2);
    writeLe(h, 10, quint32(recordLength), 2);
    h[29] = char(kLanguageCp1250);
    int at = kBaseHeader;
    for (const FieldDef &c : columns) {
        // The name has at most 10 bytes, so the eleventh stays NUL. Replacing as many bytes as are
        // put in keeps the later offsets in place.
        h.replace(at, c.name.size(), c.name);
        h[at + 11] = char(c.type);
        h[at + 16] = char(c.width);
        h[at + 17] = char(c.decimals);
        at += 32;
    }
    h[at] = kTerminator;
    return h;
}

QByteArray DbfHeader::stamp(QDate date, qint64 count)
{
    QByteArray b(7, '\0');
    // One byte counted from 1900 and clamped: 2024 becomes 124, and years past 2155 stay at 255.
    b[0] = char(qBound(0, date.year() - 1900, 255));
    b[1] = char(date.month());
    b[2] = char(date.day());
    writeLe(b, 3, quint32(count), 4);
    return b;
}

// A header fresh from create() gives 0, which FileStamp::of() takes as not yet stamped by a
// writer.
quint32 DbfHeader::generation(QByteArrayView header)
{
    return readLe(header, kGenerationOffset, 4);
}

QByteArray DbfHeader::generationBytes(quint32 g)
{
    QByteArray b(4, '\0');
    writeLe(b, 0, g, 4);
    return b;
}

} // namespace engine
