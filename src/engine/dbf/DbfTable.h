#pragma once

#include "engine/dbf/DbfHeader.h"
#include "engine/dbf/RecordPages.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace engine {

// A read-only picture of one dBASE file as it was when read, live and deleted records alike,
// held as the bytes of its file. Values are decoded from the record bytes when asked
// for, so opening a large table costs one read and a header check. A picture made from
// another by a writer's changes shares the records that stayed as they were.
class DbfTable final
{
public:
    // Checks the header (see DbfHeader::parse) and keeps the image; throws EngineError
    // naming path when the file cannot be trusted. Any byte string is safe to pass.
    static std::shared_ptr<const DbfTable> parse(const QString &path, QByteArray file);

    // The table as from after changes that left its columns alone: header is the new
    // header, count the new number of records, and placed maps each record written to the
    // offset of its bytes in fresh. Every record past from's count must be placed.
    static std::shared_ptr<const DbfTable> changed(const DbfTable &from, QByteArray header,
                                                   int count, const QByteArray &fresh,
                                                   const QHash<int, qsizetype> &placed);

    // Tells pictures apart for as long as the program runs, even once one is let go.
    quint64 serial() const { return m_serial; }
    // For a picture made by changed(): the serial of the one it was made from, and the
    // records that differ from it (rewritten, marked deleted or appended), ascending. What
    // was read from a file descends from nothing (origin 0).
    quint64 origin() const { return m_origin; }
    const std::vector<int> &changedRecords() const { return m_changed; }

    const QString &path() const { return m_path; }
    const QList<FieldDef> &fields() const { return m_header.fields; }
    int fieldIndex(const QByteArray &upperName) const; // -1 when absent
    int recordCount() const { return int(m_header.recordCount); }
    bool isDeleted(int record) const;
    Value value(int record, int field) const;
    // The bytes value() holds for a text field, read in place.
    QByteArrayView textBytes(int record, int field) const;

    const DbfHeader &header() const { return m_header; }
    QByteArrayView headerBytes() const { return m_headerBytes; }
    // The bytes of one record, deletion flag first.
    QByteArrayView record(int record) const;
    // A pass over a large table waits on memory, not on decoding: asks for the bytes at offset
    // of the record a few past record while record is read. Past the last record, nothing.
    void prefetchAhead(int record, int offset) const;

private:
    DbfTable(const QString &path, DbfHeader header, QByteArray headerBytes);
    const char *recordData(int record) const;
    const char *fieldData(int record, int field) const;

    QString m_path;
    DbfHeader m_header;
    QByteArray m_headerBytes;
    RecordPages m_records; // never changed while this picture lives
    quint64 m_serial;
    quint64 m_origin = 0;
    std::vector<int> m_changed;
};

// The value of field f whose bytes start at p.
Value decodeField(const FieldDef &f, const char *p);
// The width bytes from p without the padding (blanks, NULs) at either end.
QByteArrayView trimmedField(const char *p, int width);

} // namespace engine
