#!/usr/bin/env python3
"""Several workstations on one database folder, for a while, through the command-line tools:
writers that insert, change and delete units and write log entries, loops that pack the tables
and loops that back the folder up. Afterwards it holds the folder and every archive against what
the writers were told, and prints one line per figure:

  rows-lost N         rows a writer was told are there (with its last change) and are not
  rows-resurrected N  rows that are there although their writer was told they were deleted
  ids-repeated N      ids handed out more than once
  log-lost N          log entries reported written and not in the log
  writes-failed N     statements or log entries that failed
  packs-failed N
  backups-failed N
  archives-unrestorable N  archives whose unpacked tables cannot all be read

usage: shared_folder_soak.py BIN_DIR [SECONDS] [WRITERS]
"""
import collections
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

BIN = sys.argv[1]
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 300.0
WRITERS = int(sys.argv[3]) if len(sys.argv) > 3 else 16
ADMIN = os.path.join(BIN, "vemora-admin")
SQL = os.path.join(BIN, "vemora-sql")
TABLES = ("Unitati.dbf", "Salariati.dbf", "CIM.dbf", "Acte.dbf", "Log.dbf")

root = tempfile.mkdtemp(prefix="vemora-soak-")
data = os.path.join(root, "Data")
units = os.path.join(data, "Unitati.dbf")
deadline = time.monotonic() + SECONDS
counts = collections.Counter()
counts_lock = threading.Lock()


def run(args):
    return subprocess.run(args, capture_output=True, text=True)


def count(name, n=1):
    with counts_lock:
        counts[name] += n


def statement(text):
    return run([SQL, "-e", text]).returncode == 0


class Writer(threading.Thread):
    def __init__(self, number):
        super().__init__()
        self.number = number
        self.live = {}  # id -> last change the writer was told succeeded
        self.deleted = set()
        self.ids = []
        self.logged = 0
        self.random = random.Random(number)

    def name_of(self, unit, change):
        return f"W{self.number}-{unit}-{change}"

    def run(self):
        while time.monotonic() < deadline:
            action = self.random.random()
            if action < 0.4 or not self.live:
                self.insert()
            elif action < 0.7:
                self.update()
            elif action < 0.85:
                self.delete()
            else:
                self.log()

    def insert(self):
        result = run([ADMIN, "next-id", data, "IDUNIT"])
        if result.returncode != 0:
            count("writes-failed")
            return
        unit = int(result.stdout.strip())
        self.ids.append(unit)
        if statement(f'INSERT INTO "{units}" (IDUNIT, NUMEU) '
                     f'VALUES ({unit}, "{self.name_of(unit, 0)}")'):
            self.live[unit] = 0
        else:
            count("writes-failed")

    def update(self):
        unit = self.random.choice(list(self.live))
        change = self.live[unit] + 1
        if statement(f'UPDATE "{units}" SET NUMEU = "{self.name_of(unit, change)}" '
                     f"WHERE IDUNIT = {unit}"):
            self.live[unit] = change
        else:
            count("writes-failed")

    def delete(self):
        unit = self.random.choice(list(self.live))
        if statement(f'DELETE FROM "{units}" WHERE IDUNIT = {unit}'):
            del self.live[unit]
            self.deleted.add(unit)
        else:
            count("writes-failed")

    def log(self):
        if run([ADMIN, "log", data, f"soak W{self.number} {self.logged}"]).returncode == 0:
            self.logged += 1
        else:
            count("writes-failed")


def loop(kind, number):
    n = 0
    while time.monotonic() < deadline:
        if kind == "pack":
            if run([ADMIN, "pack", data]).returncode != 0:
                count("packs-failed")
        else:
            archive = os.path.join(root, f"backup-{number}-{n}.slr")
            result = run([ADMIN, "backup", data, archive])
            if result.returncode != 0:
                count("backups-failed")
                print(result.stderr.strip(), file=sys.stderr)
            else:
                archives.append(archive)
        n += 1
        count(kind + "s")


def rows(table, columns):
    result = run([SQL, "-e", f'SELECT {columns} FROM "{os.path.join(data, table)}"'])
    result.check_returncode()
    return [line.split("\t") for line in result.stdout.splitlines()[1:]]


def readable(folder):
    for table in TABLES:
        if run([SQL, "-e", f'SELECT * FROM "{os.path.join(folder, table)}"']).returncode != 0:
            return False
    return True


run([ADMIN, "init", data]).check_returncode()
archives = []
writers = [Writer(n) for n in range(WRITERS)]
loops = [threading.Thread(target=loop, args=(kind, n))
         for kind in ("pack", "backup") for n in range(2)]
for thread in writers + loops:
    thread.start()
for thread in writers + loops:
    thread.join()

stored = {int(float(unit)): name for unit, name in rows("Unitati.dbf", "IDUNIT, NUMEU")}
logged = collections.Counter(text for (text,) in rows("Log.dbf", "ACTIUNE"))
for writer in writers:
    for unit, change in writer.live.items():
        if stored.get(unit) != writer.name_of(unit, change):
            count("rows-lost")
    for unit in writer.deleted:
        if unit in stored:
            count("rows-resurrected")
    for k in range(writer.logged):
        if logged[f"soak W{writer.number} {k}"] != 1:
            count("log-lost")
handed = collections.Counter(unit for writer in writers for unit in writer.ids)
count("ids-repeated", sum(n - 1 for n in handed.values() if n > 1))
for archive in archives:
    folder = archive + ".d"
    if run([ADMIN, "unpack", archive, folder]).returncode != 0 or not readable(folder):
        count("archives-unrestorable")

print(f"seconds {SECONDS:g} writers {WRITERS} rows {len(stored)} "
      f"ids {sum(handed.values())} packs {counts['packs']} backups {counts['backups']} "
      f"archives-checked {len(archives)}")
for name in ("rows-lost", "rows-resurrected", "ids-repeated", "log-lost", "writes-failed",
             "packs-failed", "backups-failed", "archives-unrestorable"):
    print(name, counts[name])
print("folder", root)
