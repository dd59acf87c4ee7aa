#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace xls {

struct Record
{
    uint16_t type = 0;
    QByteArray data;
};

// Record types the layer reads or writes itself; every other record travels as it came.
namespace rt {
constexpr uint16_t Formula = 0x0006, Eof = 0x000A, CalcCount = 0x000C, ExternSheet = 0x0017,
                   Name = 0x0018, FilePass = 0x002F, Continue = 0x003C, DefColWidth = 0x0055,
                   ColInfo = 0x007D, BoundSheet = 0x0085, MulRk = 0x00BD, MulBlank = 0x00BE,
                   Xf = 0x00E0, MergedCells = 0x00E5, Sst = 0x00FC, LabelSst = 0x00FD,
                   ExtSst = 0x00FF, CondFmt = 0x01B0, Cf = 0x01B1, Hlink = 0x01B8, SupBook = 0x01AE,
                   Dimensions = 0x0200, Blank = 0x0201, Number = 0x0203, Label = 0x0204,
                   BoolErr = 0x0205, String = 0x0207, Row = 0x0208, Index = 0x020B, Array = 0x0221,
                   DefaultRowHeight = 0x0225, Table = 0x0236, Window2 = 0x023E, Rk = 0x027E,
                   Style = 0x0293, Font = 0x0031, Format = 0x041E, ShrFmla = 0x04BC, Bof = 0x0809,
                   HlinkTooltip = 0x0800, Window1 = 0x003D, CodePage = 0x0042, DateMode = 0x0022,
                   DbCell = 0x00D7, RString = 0x00D6;
}

constexpr qsizetype maxRecordData = 8224;

// The records of the substream starting with the BOF at `start`, through its matching EOF
// (embedded substreams nest), each length checked against the stream.
std::vector<Record> readSubstream(const QByteArray &stream, qsizetype start);
void appendRecord(QByteArray &out, uint16_t type, const QByteArray &data);

} // namespace xls
