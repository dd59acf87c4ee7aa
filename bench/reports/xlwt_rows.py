"""The peer of the correspondence register benchmark: xlwt writes COUNT rows of act number,
date (dd.mm.yyyy), kind and name under the template's headings to FILE, and prints how long
that took in milliseconds.

  xlwt_rows.py COUNT FILE
"""
import datetime
import sys
import time

import xlwt

count, path = int(sys.argv[1]), sys.argv[2]
names = ["POPESCU ION %d" % i for i in range(100)]
kinds = ["CERERE", "ACT ADITIONAL", "DECIZIE", "ADEVERINTA"]
start = time.perf_counter()
book = xlwt.Workbook()
sheet = book.add_sheet("Coresp")
date_style = xlwt.easyxf(num_format_str="dd.mm.yyyy")
sheet.write_merge(0, 0, 0, 3, "Societatea comerciala: UNITATEA MARE SRL")
for col, text in enumerate(["Numar inreg.", "Data emitere act", "Felul documentului",
                            "Numele si prenumele salariatului"]):
    sheet.write(2, col, text)
first = datetime.date(2024, 1, 1)
for i in range(count):
    row = sheet.row(3 + i)
    row.write(0, i + 1)
    row.write(1, first + datetime.timedelta(days=i % 366), date_style)
    row.write(2, kinds[i % 4])
    row.write(3, names[i % 100])
book.save(path)
print("%.3f" % ((time.perf_counter() - start) * 1000.0))
