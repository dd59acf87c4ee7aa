#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {

// One INI file on disk, opened for every single access and never held. Several processes,
// on this machine or on workstations sharing the folder, may use it at once:
// - a read sees the file either before or after any write, never half of one: writes go
//   through files::replaceFile (a kill or a power loss leaves the old file or the new);
// - writes are serialised by an exclusive lock on the file, so an update (read, change,
//   write) is never interleaved with another write.
// The file is created by its first write, private to its user unless the folder is shared;
// a replaced file keeps its mode. A write the system refuses throws SettingsError "Unable to
// write to <path>: <reason>"; a missing file reads as empty, one that is there but cannot be
// read (a FIFO or a device included) throws SettingsError "Unable to read <path>: <reason>".
// A write also removes stale copies that killed writes left in the folder.
class IniFile
{
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    std::optional<QByteArray> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QByteArray &value);

    // Calls change with the current value (nullopt when absent) under the lock and stores
    // what it returns before the lock is released. An exception from change writes nothing.
    void update(const QString &section, const QString &key,
                const std::function<QByteArray(const std::optional<QByteArray> &)> &change);
    // The same over several keys of one section, in their order, with one lock and one write
    // for them all (a repeated key sees what its first change stored).
    void update(const QString &section, const QStringList &keys,
                const std::function<QByteArray(const QString &key,
                                               const std::optional<QByteArray> &)> &change);

private:
    QString m_path;
};

} // namespace core
