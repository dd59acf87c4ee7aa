"""What other programs make of our workbooks, for the report tests.

  xls_peer.py templates DIR   writes the test templates with xlwt, one .xls per case
  xls_peer.py dump FILE       prints the first sheet as JSON, as xlrd reads it
  xls_peer.py rows N FILE     writes N rows of a correspondence register with xlwt (the peer
                              of the benchmark)
"""
import datetime
import json
import os
import sys

import xlrd
import xlwt

DATE = xlwt.easyxf(num_format_str="dd.mm.yyyy")
BOLD = xlwt.easyxf("font: bold on; align: horiz centre, wrap on")


def correspondence_like(sheet, marker="#DBF", title="Societatea comerciala: [NUMEU]"):
    sheet.write(0, 0, title)
    for col, text in enumerate(["Numar", "Data", "Felul", "Numele"]):
        sheet.write(2, col, text, BOLD)
    sheet.write(3, 0, "#NRA")
    sheet.write(3, 1, "#DATAA", DATE)
    sheet.write(3, 2, "#TIPACT")
    sheet.write(3, 3, "#NUME")
    sheet.write(3, 4, marker)


def basic(sheet):
    correspondence_like(sheet)
    sheet.write(5, 0, "Intocmit")


def lower_marker(sheet):
    correspondence_like(sheet, marker="  #dbf ")
    sheet.write(5, 0, "Intocmit")


def two_markers(sheet):
    correspondence_like(sheet)
    sheet.write(1, 4, "#DBF")
    sheet.write(5, 0, "Intocmit")


def formulas_below(sheet):
    correspondence_like(sheet)
    sheet.write(5, 0, xlwt.Formula("SUM(A3:A5)"))
    sheet.write(5, 2, xlwt.Formula("D7*2"))
    sheet.write(6, 3, 21)


def merged_below(sheet):
    correspondence_like(sheet)
    sheet.write_merge(5, 5, 0, 3, "Intocmit de serviciul personal")
    sheet.row(5).height_mismatch = True
    sheet.row(5).height = 600


def running_number(sheet):
    sheet.write(0, 0, "Nr. crt.")
    sheet.write(1, 0, "%nrcrt")
    sheet.write(1, 1, " #nra ")
    sheet.write(1, 2, "#LIPSA")
    sheet.write(1, 3, "#dbf")
    sheet.write(2, 0, "Sfarsit")


def last_row(sheet):
    # The data row is the sheet's last, its marker in the last column: no copy has room.
    sheet.write(0, 0, "Registru")
    sheet.write(65535, 0, "#nra")
    sheet.write(65535, 255, "#DBF")


CASES = {
    "basic": basic,
    "lower_marker": lower_marker,
    "two_markers": two_markers,
    "formulas_below": formulas_below,
    "merged_below": merged_below,
    "running_number": running_number,
    "last_row": last_row,
}


def templates(folder):
    for name, build in CASES.items():
        book = xlwt.Workbook()
        sheet = book.add_sheet("Coresp")
        build(sheet)
        book.save(os.path.join(folder, name + ".xls"))


def cell_json(book, cell):
    if cell.ctype == xlrd.XL_CELL_DATE:
        value = xlrd.xldate_as_datetime(cell.value, book.datemode).strftime("%d.%m.%Y")
        return ["date", value]
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return ["number", cell.value]
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return ["text", cell.value]
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return ["boolean", bool(cell.value)]
    return None


def dump(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    cells = {}
    formats = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            value = cell_json(book, cell)
            name = xlrd.formula.cellname(r, c)
            if value is not None:
                cells[name] = value
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            if fmt != "General":
                formats[name] = fmt
    fonts = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            font = book.font_list[book.xf_list[sheet.cell_xf_index(r, c)].font_index]
            if font.bold:
                fonts[xlrd.formula.cellname(r, c)] = "bold %g" % (font.height / 20)
    json.dump({
        "sheets": book.sheet_names(),
        "cells": cells,
        "formats": formats,
        "bold": fonts,
        "merged": sorted("%s:%s" % (xlrd.formula.cellname(r0, c0),
                                    xlrd.formula.cellname(r1 - 1, c1 - 1))
                         for r0, r1, c0, c1 in sheet.merged_cells),
        "widths": {xlrd.formula.colname(c): info.width / 256.0
                   for c, info in sheet.colinfo_map.items() if c < sheet.ncols},
        "heights": {str(r + 1): info.height / 20.0
                    for r, info in sheet.rowinfo_map.items()
                    if info.height_mismatch},
    }, sys.stdout, sort_keys=True)


def rows(count, path):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Coresp")
    sheet.write(0, 0, "Societatea comerciala: ALFA SRL")
    start = datetime.date(2024, 1, 1)
    for i in range(count):
        sheet.write(3 + i, 0, i + 1)
        sheet.write(3 + i, 1, start + datetime.timedelta(days=i % 365), DATE)
        sheet.write(3 + i, 2, "CERERE")
        sheet.write(3 + i, 3, "POPESCU ION %d" % (i % 100))
    book.save(path)


if __name__ == "__main__":
    if sys.argv[1] == "templates":
        templates(sys.argv[2])
    elif sys.argv[1] == "dump":
        dump(sys.argv[2])
    elif sys.argv[1] == "rows":
        rows(int(sys.argv[2]), sys.argv[3])
    else:
        sys.exit("unknown command " + sys.argv[1])
