"""Prints the live records of an Acte table, read with dbfread, as a JSON list of rows.

usage: read_acts.py ACTE.DBF; each row holds IDACT, IDUNIT, IDSAL, IDCIM, NRA, DATAA, TIPACT,
OBS1..OBS4, TIPDEC, DATASTOP as texts: numbers as digits, dates as dd.MM.yyyy, texts without
their padding."""
import json
import sys

import dbfread

COLUMNS = ["IDACT", "IDUNIT", "IDSAL", "IDCIM", "NRA", "DATAA", "TIPACT",
           "OBS1", "OBS2", "OBS3", "OBS4", "TIPDEC", "DATASTOP"]


def text(value):
    if value is None:
        return ""
    if hasattr(value, "strftime"):
        return value.strftime("%d.%m.%Y")
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value).rstrip(" ")


def main(path):
    table = dbfread.DBF(path, encoding="cp1250", char_decode_errors="strict")
    rows = [[text(record[c]) for c in COLUMNS] for record in table]
    rows.sort(key=lambda row: int(row[0]))
    json.dump(rows, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
