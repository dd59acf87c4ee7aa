"""Reads the occupation table with dbfread and compares it with its source, row by row.

usage: check_cor.py COR.DBF COR.TSV; prints what differs, exits 1 when anything does."""
import sys

import dbfread


def main(dbf_path, tsv_path):
    table = dbfread.DBF(dbf_path, encoding="cp1250", char_decode_errors="strict")
    problems = []
    fields = [(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
    if fields != [("COR", "N", 10, 0), ("FUNCTIA", "C", 165, 0)]:
        problems.append(f"fields {fields}")
    if (table.header.dbversion, table.header.headerlen, table.header.recordlen) != (3, 97, 176):
        problems.append(f"header {table.header}")
    if len(list(table.deleted)) != 0:
        problems.append("deleted records present")
    with open(tsv_path, encoding="utf-8") as source:
        lines = source.read().splitlines()
    expected = [(int(code), name) for code, name in (line.split("\t") for line in lines[1:])]
    rows = [(record["COR"], record["FUNCTIA"]) for record in table]
    if len(rows) != len(expected):
        problems.append(f"{len(rows)} rows, the source has {len(expected)}")
    for number, (got, want) in enumerate(zip(rows, expected), start=1):
        if got != want:
            problems.append(f"row {number}: {got!r}, the source has {want!r}")
            break
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
