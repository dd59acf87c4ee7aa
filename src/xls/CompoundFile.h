#pragma once

#include <QByteArray>

#include <vector>

namespace xls {

// One entry of a compound file: a storage with children or a stream with data.
struct CompoundEntry
{
    QByteArray name; // UTF-8, as the container library gives it
    bool storage = false;
    QByteArray data;
    QByteArray classId; // 16 bytes for storages, empty when unknown
    std::vector<CompoundEntry> children;
};

// The whole tree of an OLE2 compound file in memory, so that every stream we do not touch is
// written back unchanged.
class CompoundFile
{
public:
    static CompoundFile fromBytes(const QByteArray &bytes); // throws Malformed
    QByteArray toBytes() const;

    const CompoundEntry &root() const { return m_root; }
    // A stream directly under the root, its name compared without regard to case.
    QByteArray *rootStream(const QByteArray &name);
    const QByteArray *rootStream(const QByteArray &name) const;
    void setRootStream(const QByteArray &name, const QByteArray &data);
    void setRootClassId(const QByteArray &classId) { m_root.classId = classId; }

private:
    CompoundEntry m_root{QByteArrayLiteral("Root Entry"), true, {}, {}, {}};
};

} // namespace xls
