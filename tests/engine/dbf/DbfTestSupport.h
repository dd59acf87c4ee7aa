#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/dbf/Value.h"

#include <ctime>
#include <ostream>

namespace engine {
// Readable values in test failures.
void PrintTo(const Value &v, std::ostream *os);
} // namespace engine

namespace dbftest {

struct RawField
{
    QByteArray name;
    char type = 'C';
    int width = 1;
    int decimals = 0;
};

// A dBASE file assembled byte by byte, apart from the engine's own writer, in the older
// layout (32-byte descriptors) or, for versions 0x04 and 0x8C, the level 7 one.
struct RawTable
{
    quint8 version = 0x03;
    QList<RawField> fields;
    QList<QByteArray> records; // deletion flag included
    QByteArray languageDriver = "DBWINUS0";
    int headerSlack = 0; // bytes between the terminator and the first record
    bool endMarker = true;

    QByteArray bytes() const;
    // A record from its cells, each already as wide as its field.
    static QByteArray record(const QList<QByteArray> &cells, char flag = ' ');
};

QByteArray readFile(const QString &path);
// Modification times: as they are, put back to an earlier value (a change in the same clock
// tick), or moved into the past (a table nobody touched lately).
timespec modificationTime(const QString &path);
void setModificationTime(const QString &path, timespec mtime);
void age(const QString &path, int seconds);
void writeFile(const QString &path, const QByteArray &bytes);

// Runs a script with the interpreter that has the peer dBASE modules and returns what it
// printed; the calling test fails when the script does.
QByteArray runPython(const QByteArray &script, const QStringList &args);

} // namespace dbftest
