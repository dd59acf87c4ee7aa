// Cell records that the peer writers do not produce (plain and rich labels, multiple RK and
// blank cells, error cells, formulas with a text result), spliced into a workbook of ours.
#include "ExpectedCells.h"
#include "Peers.h"

#include "xls/BiffRecords.h"
#include "xls/ByteWriter.h"
#include "xls/CompoundFile.h"
#include "xls/WorkbookBuilder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

using xls::ByteWriter;
using Kind = xls::Cell::Kind;

// Stored low byte first, so it appears in the stream as 99 09.
constexpr uint16_t unknownRecord = 0x0999;

// The six bytes that open a single-cell record: row, column and format index, 16 bits each. Row
// and column count from 0 here, while Workbook counts from 1, so cellStart(3, 1) is read back as
// cell 4,2.
ByteWriter cellStart(int row, int col)
{
    ByteWriter w;
    w.u16(unsigned(row));
    w.u16(unsigned(col));
    w.u16(15);
    return w;
}

QByteArray cellRecords()
{
    QByteArray out;
    {
        ByteWriter w = cellStart(0, 0);
        const QString text = QStringLiteral("etichetă");
        w.u16(unsigned(text.size()));
        // Flag 1 announces 16-bit characters, which the final ă (U+0103) needs; the length before
        // it counts characters (8), not bytes.
        w.u8(1);
        w.chars(text, true);
        xls::appendRecord(out, xls::rt::Label, w.data());
    }
    {
        ByteWriter w = cellStart(0, 1);
        w.u16(5);
        w.u8(0);
        w.chars(QStringLiteral("bogat"), false);
        w.u16(2); // two formatting runs
        // Each run is the character position where it starts, then a font index.
        for (unsigned at : {0u, 2u}) {
            w.u16(at);
            w.u16(0);
        }
        xls::appendRecord(out, xls::rt::RString, w.data());
    }
    {
        ByteWriter w;
        // One record for several cells of a row: the row, the first column, a format and value per
        // cell, and the last column at the end. Columns 0 to 2 need exactly three pairs.
        w.u16(1);
        w.u16(0);
        // Bit 1 of an RK value marks an integer in the upper 30 bits and bit 0 a division by 100,
        // so (125 << 2) | 3 is 125 / 100 = 1.25. With both bits clear the value is the top half of
        // a double: 0x40040000 followed by 32 zero bits is 2.5.
        for (uint32_t rk : {(5u << 2) | 2u, (125u << 2) | 3u, 0x40040000u}) { // 5, 1.25, 2.5
            w.u16(15);
            w.u32(rk);
        }
        w.u16(2);
        xls::appendRecord(out, xls::rt::MulRk, w.data());
    }
    {
        ByteWriter w;
        // Same layout as the multiple RK record but with formats only: row 2, columns 0 to 1.
        w.u16(2);
        w.u16(0);
        w.u16(15);
        w.u16(15);
        w.u16(1);
        xls::appendRecord(out, xls::rt::MulBlank, w.data());
    }
    {
        ByteWriter w = cellStart(3, 0);
        w.u8(0x07); // #DIV/0!
        // This second byte tells what the first one is: 1 for an error code, 0 for a Boolean.
        w.u8(1);
        xls::appendRecord(out, xls::rt::BoolErr, w.data());
        ByteWriter b = cellStart(3, 1);
        b.u8(0);
        b.u8(0);
        xls::appendRecord(out, xls::rt::BoolErr, b.data());
    }
    {
        ByteWriter w = cellStart(4, 0);
        // FFFF in the last two bytes says that the result is not a number, and the 00 in the first
        // that it is text.
        w.bytes(QByteArray::fromHex("000000000000ffff")); // a text result, in the STRING after
        w.u16(0);
        w.u32(0);
        // A string token (17), its length 3, the flag for 8-bit characters and the three letters:
        // six bytes, the size written before them.
        const QByteArray tokens = QByteArray::fromHex("1703"
                                                      "00"
                                                      "616263"); // ="abc"
        w.u16(unsigned(tokens.size()));
        w.bytes(tokens);
        xls::appendRecord(out, xls::rt::Formula, w.data());
        ByteWriter s;
        s.u16(3);
        s.u8(0);
        s.chars(QStringLiteral("abc"), false);
        xls::appendRecord(out, xls::rt::String, s.data());
    }
    xls::appendRecord(out, unknownRecord, QByteArray("carried", 7));
    return out;
}

// A workbook of ours with the records above in place of its (empty) cell block.
QByteArray splicedWorkbook()
{
    xls::WorkbookBuilder builder(QStringLiteral("Foaie"));
    xls::CompoundFile file = xls::CompoundFile::fromBytes(builder.build().toBytes());
    // This is a copy, so the container keeps its old stream until setRootStream puts the longer
    // one back.
    QByteArray stream = *file.rootStream("Workbook");
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const uint16_t type = qFromLittleEndian<uint16_t>(stream.constData() + at);
        const uint16_t length = qFromLittleEndian<uint16_t>(stream.constData() + at + 2);
        // Steps past the four header bytes and the body before the type is tested, so the
        // insertion lands right after the Dimensions record and splits nothing. The records in
        // front of it, including the one that holds the sheet's offset, stay where they were.
        at += 4 + length;
        if (type == xls::rt::Dimensions) {
            stream.insert(at, cellRecords());
            break;
        }
    }
    file.setRootStream("Workbook", stream);
    return file.toBytes();
}

TEST(CellRecords, EveryCellRecordReadsAndTravelsToOtherReaders)
{
    const xls::Workbook book = xls::Workbook::fromBytes(splicedWorkbook(), QStringLiteral("x.xls"));
    expectCells(book, {
                          {1, 1, Kind::Text, 0, QStringLiteral("etichetă")},
                          {1, 2, Kind::Text, 0, QStringLiteral("bogat")},
                          {2, 1, Kind::Number, 5},
                          {2, 2, Kind::Number, 1.25},
                          {2, 3, Kind::Number, 2.5},
                          {3, 1, Kind::Empty},
                          {4, 1, Kind::Empty}, // an error
                          {4, 2, Kind::Boolean},
                          {5, 1, Kind::Text, 0, QStringLiteral("abc")},
                      });
    EXPECT_EQ(book.usedRows(), 5);
    EXPECT_EQ(book.usedColumns(), 3);

    // Saving without an edit must keep even a record type the reader does not know.
    const QByteArray saved = book.toBytes();
    const QByteArray stream = *xls::CompoundFile::fromBytes(saved).rootStream("Workbook");
    // The whole record: type 0x0999, length 7 and seven bytes of text, 4 + 7 = 11. The length is
    // passed explicitly because the header contains a zero byte, which would otherwise end the
    // string.
    EXPECT_TRUE(stream.contains(QByteArray("\x99\x09\x07\x00"
                                           "carried",
                                           11)));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    // Closed first so that the buffered bytes are on disk when the other reader opens the path.
    file.close();
    const QJsonObject cells = peers::xlrdSheet(path)[QStringLiteral("cells")].toObject();
    const auto value = [&](const char *at) {
        return cells[QLatin1String(at)][QStringLiteral("value")];
    };
    EXPECT_EQ(value("1,1").toString(), QStringLiteral("etichetă"));
    EXPECT_EQ(value("1,2").toString(), QStringLiteral("bogat"));
    EXPECT_EQ(value("2,1").toDouble(), 5);
    EXPECT_EQ(value("2,2").toDouble(), 1.25);
    EXPECT_EQ(value("2,3").toDouble(), 2.5);
    EXPECT_EQ(cells[QStringLiteral("3,2")][QStringLiteral("kind")].toString(),
              QStringLiteral("blank"));
    EXPECT_EQ(cells[QStringLiteral("4,1")][QStringLiteral("kind")].toString(),
              QStringLiteral("error"));
    // The error code survives the save although our own reader shows this cell as empty.
    EXPECT_EQ(value("4,1").toInt(), 0x07);
    EXPECT_EQ(cells[QStringLiteral("4,2")][QStringLiteral("kind")].toString(),
              QStringLiteral("boolean"));
    EXPECT_EQ(value("5,1").toString(), QStringLiteral("abc"));
}

} // namespace
