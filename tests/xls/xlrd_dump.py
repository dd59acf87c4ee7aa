"""Prints what python3-xlrd reads from a workbook, as JSON: xlrd_dump.py FILE.xls"""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"sheets": []}
kinds = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
         xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "boolean", xlrd.XL_CELL_ERROR: "error",
         xlrd.XL_CELL_BLANK: "blank"}
for sheet in book.sheets():
    cells = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            entry = {"kind": kinds[cell.ctype], "value": cell.value,
                     "format": book.format_map[xf.format_key].format_str,
                     "bold": bool(font.bold), "points": font.height / 20,
                     "align": xf.alignment.hor_align, "valign": xf.alignment.vert_align,
                     "wrap": xf.alignment.text_wrapped,
                     "border": xf.border.left_line_style}
            if cell.ctype == xlrd.XL_CELL_DATE:
                entry["date"] = list(xlrd.xldate_as_tuple(cell.value, book.datemode)[:3])
            cells["%d,%d" % (r + 1, c + 1)] = entry
    heights = {str(r + 1): info.height / 20 for r, info in sheet.rowinfo_map.items()
               if info.has_default_height == 0}
    widths = {str(c + 1): info.width / 256 for c, info in sheet.colinfo_map.items()}
    out["sheets"].append({"name": sheet.name, "rows": sheet.nrows, "cols": sheet.ncols,
                          "cells": cells, "merged": sorted([r0 + 1, r1, c0 + 1, c1]
                                                           for r0, r1, c0, c1 in sheet.merged_cells),
                          "heights": heights, "widths": widths,
                          "frozen_rows": sheet.horz_split_pos if sheet.panes_are_frozen else 0})
print(json.dumps(out))
