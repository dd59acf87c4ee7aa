#pragma once

#include "DbfHeader.h"
#include "TableStore.h"

#include <QByteArray>

namespace engine {

// A table held as the bytes of its file. Values are decoded from the record bytes when asked
// for, so opening a large table costs one read and a header check.
class DbfTable final : public Table
{
public:
    // Checks the header (see DbfHeader::parse) and keeps the image; throws EngineError
    // naming path when the file cannot be trusted. Any byte string is safe to pass.
    static std::shared_ptr<const DbfTable> parse(const QString &path, QByteArray file);

    const QString &path() const override { return m_path; }
    const QList<FieldDef> &fields() const override { return m_header.fields; }
    int fieldIndex(const QByteArray &upperName) const override;
    int recordCount() const override { return int(m_header.recordCount); }
    bool isDeleted(int record) const override;
    Value value(int record, int field) const override;

    const DbfHeader &header() const { return m_header; }
    QByteArrayView headerBytes() const
    {
        return QByteArrayView(m_file).first(m_header.headerLength);
    }
    // The bytes of one record, deletion flag first.
    QByteArrayView record(int record) const;

private:
    DbfTable(const QString &path, DbfHeader header, QByteArray file);
    const char *recordData(int record) const;

    QString m_path;
    DbfHeader m_header;
    QByteArray m_file;
};

} // namespace engine
