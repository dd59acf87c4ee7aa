"""Writes the workbooks the workbook tests read: xlwt_fixture.py OUT.xls [long]
"long" adds a sheet of texts whose string table runs over several CONTINUE records."""
import datetime
import sys

import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Date")
bold = xlwt.easyxf("font: bold on; align: horiz center")
date = xlwt.easyxf(num_format_str="dd.mm.yyyy")
boxed = xlwt.easyxf("borders: left thin, right thin, top thin, bottom thin")

sheet.write_merge(0, 0, 0, 2, "Titlu [NUMEU]", bold)
sheet.write(1, 0, 3.5)
sheet.write(1, 1, 42)
sheet.write(1, 2, datetime.date(2024, 3, 15), date)
sheet.write(2, 0, True)
sheet.write(2, 1, "Țară șes ăî", boxed)
sheet.write(2, 2, xlwt.Formula("B2*2"))
sheet.write(3, 0, "#DBF", boxed)
sheet.write(3, 1, 7, boxed)
sheet.write(3, 2, xlwt.Formula("B4+A2"), boxed)
sheet.row(3).height_mismatch = True
sheet.row(3).height = 600
sheet.write(5, 1, xlwt.Formula("SUM(B2:B4)"))
sheet.write_merge(6, 6, 0, 1, "sub date")
sheet.col(0).width = 9 * 256
sheet.col(3).width = 20 * 256

other = book.add_sheet("Alta")
other.write(0, 0, "pe alta foaie")
other.write(1, 0, 12)
if sys.argv[2:] == ["long"]:
    texts = book.add_sheet("Texte")
    texts.write(0, 0, "Ș" + "ăâîșț0123456789" * 700)
    for i in range(1, 3001):
        texts.write(i, 0, "text %d ţ" % i)
        texts.write(i, 1, "x" * (i % 300))
book.save(sys.argv[1])
