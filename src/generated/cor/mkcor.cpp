// mkcor COR.TSV COR.DBF DATA.CPP
// Writes the occupation table from its tab-separated source with the engine, checks that the
// file has the layout older programs expect of it, and writes the file's bytes as a C++ source
// so that the program carries them.
#include "EmbeddedSource.h"
#include "engine/dbf/Cp1250.h"
#include "engine/dbf/EngineError.h"
#include "engine/dbf/TableStore.h"
#include "files/Files.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int HeaderLength = 97;
constexpr int RecordLength = 176;

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path);
    return file.readAll();
}

// The rows of the source: code and name, the header line left out.
std::vector<std::vector<engine::Value>> readRows(const QString &path)
{
    const QList<QByteArray> lines = readFile(path).split('\n');
    if (lines.isEmpty() || lines.first() != "COR\tFUNCTIA")
        fail(path + ": the first line is not COR<TAB>FUNCTIA");
    std::vector<std::vector<engine::Value>> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;
        const QList<QByteArray> cells = lines[i].split('\t');
        bool isNumber = false;
        const qint64 code = cells.value(0).toLongLong(&isNumber);
        if (cells.size() != 2 || !isNumber || cells[0].size() > 10 || cells[1].size() > 165)
            fail(QStringLiteral("%1:%2: not a code of at most 10 digits and a name of at most "
                                "165 characters")
                     .arg(path)
                     .arg(i + 1));
        rows.push_back({engine::Value::number(double(code)),
                        engine::Value::text(cp1250::encode(QString::fromUtf8(cells[1])))});
    }
    return rows;
}

void writeTable(const QString &path, const std::vector<std::vector<engine::Value>> &rows)
{
    const QString temporary = path + ".new";
    files::removeFile(temporary);
    engine::TableStore store;
    const QList<engine::FieldDef> fields = {{"COR", engine::FieldType::Numeric, 10, 0},
                                            {"FUNCTIA", engine::FieldType::Character, 165, 0}};
    store.create(temporary, fields);
    {
        engine::TableWriter writer(store, temporary);
        for (const auto &row : rows)
            writer.append(engine::encodeRecord(fields, row));
    }
    files::renameFile(temporary, path);
}

quint32 le32(const QByteArray &bytes, int at)
{
    return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16 |
           quint32(quint8(bytes[at + 3])) << 24;
}

void checkLayout(const QByteArray &bytes, qsizetype rows)
{
    const qsizetype size = HeaderLength + rows * RecordLength + 1;
    if (bytes.size() != size || quint8(bytes[0]) != 0x03 || le32(bytes, 4) != quint32(rows) ||
        (quint8(bytes[8]) | quint8(bytes[9]) << 8) != HeaderLength ||
        (quint8(bytes[10]) | quint8(bytes[11]) << 8) != RecordLength ||
        bytes[HeaderLength - 1] != 0x0D || bytes[size - 1] != 0x1A)
        fail("the table written does not have the expected layout");
    for (qsizetype r = 0; r < rows; ++r) {
        if (bytes[HeaderLength + r * RecordLength] != ' ')
            fail("the table written holds a deleted record");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkcor COR.TSV COR.DBF DATA.CPP\n");
        return 2;
    }
    try {
        const auto rows = readRows(QString::fromLocal8Bit(argv[1]));
        const QString table = QString::fromLocal8Bit(argv[2]);
        writeTable(table, rows);
        const QByteArray bytes = readFile(table);
        checkLayout(bytes, qsizetype(rows.size()));
        files::replaceFile(QString::fromLocal8Bit(argv[3]),
                           EmbeddedSource(bytes, "mkcor from resources/cor/cor.tsv",
                                          "core::cortable", "data", "size"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "mkcor: %s\n", e.what());
        return 1;
    }
    return 0;
}
