#!/usr/bin/env python3
"""Several workstations on one database folder, for a while, through the command-line tools:
writers that insert, change and delete units and write log entries, loops that pack the tables,
loops that back the folder up, and a loop that restores an earlier archive every few seconds.
A restore puts the folder back as the archive has it: a writer holds what it was told against
that from then on, and a change that overlapped a restore is not counted either way. Afterwards
it holds the folder and every archive against what the writers were told, and prints one line
per figure:

  rows-lost N         rows a writer was told are there (with its last change) and are not
  rows-resurrected N  rows that are there although their writer was told they were deleted
  ids-repeated N      ids handed out more than once between two restores
  ids-duplicated N    rows of the folder whose id another row has too
  log-lost N          log entries reported written and not in the log
  writes-failed N     statements or log entries that failed
  packs-failed N
  backups-failed N
  archives-unrestorable N  archives whose unpacked tables cannot all be read
  restores-failed N
  changes-uncounted N  changes that overlapped a restore (neither lost nor kept is wrong)

usage: shared_folder_soak.py BIN_DIR [SECONDS] [WRITERS] [RESTORE_EVERY_SECONDS]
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
RESTORE_EVERY = float(sys.argv[4]) if len(sys.argv) > 4 else 4.0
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


class Restores:
    """The restores so far: a count that moves at the start and at the end of each (odd while
    one is under way), and what the folder held when the last one ended."""

    def __init__(self):
        self.lock = threading.Lock()
        self.epoch = 0
        self.units = {}  # id -> name, as the last restored archive has them
        self.logged = collections.Counter()
        self.restored = 0  # the count when the folder was last put back

    def now(self):
        with self.lock:
            return self.epoch

    def begin(self):
        with self.lock:
            self.epoch += 1

    def end(self, units=None, logged=None):
        """units None: the restore failed and the folder is as it was."""
        with self.lock:
            if units is not None:
                self.units, self.logged = units, logged
                self.restored = self.epoch + 1
            self.epoch += 1

    def settled(self):
        """The count once no restore is under way, the count at which the folder was last put
        back, and what it held then."""
        while True:
            with self.lock:
                if self.epoch % 2 == 0:
                    return self.epoch, self.restored, self.units, self.logged
            time.sleep(0.05)


restores = Restores()


class Writer(threading.Thread):
    def __init__(self, number):
        super().__init__()
        self.number = number
        self.live = {}  # id -> last change the writer was told succeeded
        self.deleted = set()
        self.ids = []
        self.drawn = []  # (restore count, id): a restore puts the counter back too
        self.logged = 0  # entries written, each with its own number
        self.logs = []  # the numbers of those the log is to hold
        self.random = random.Random(number)

    def name_of(self, unit, change):
        return f"W{self.number}-{unit}-{change}"

    def run(self):
        self.epoch = restores.now()
        while time.monotonic() < deadline:
            if restores.now() != self.epoch:
                self.after_restore()
            action = self.random.random()
            before = restores.now()
            if action < 0.4 or not self.live:
                unit = self.insert()
            elif action < 0.7:
                unit = self.update()
            elif action < 0.85:
                unit = self.delete()
            else:
                unit = self.log()
            # A change during a restore may have gone into the old files or the new ones.
            if before != self.epoch or restores.now() != before:
                self.uncount(unit)

    def after_restore(self):
        """Once a restore is over, the folder holds what its archive held."""
        epoch, restored, units, logged = restores.settled()
        if restored <= self.epoch:  # the restores since failed: nothing changed
            self.epoch = epoch
            return
        self.live, self.deleted = {}, set()
        for unit in self.ids:
            name = units.get(unit)
            if name is not None and name.startswith(f"W{self.number}-{unit}-"):
                self.live[unit] = int(name.rsplit("-", 1)[1])
        self.logs = [k for k in self.logs if logged[f"soak W{self.number} {k}"]]
        self.epoch = epoch

    def uncount(self, unit):
        count("changes-uncounted")
        if unit is None:
            return
        if isinstance(unit, str):
            if int(unit) in self.logs:
                self.logs.remove(int(unit))
            return
        self.live.pop(unit, None)
        self.deleted.discard(unit)

    def insert(self):
        before = restores.now()
        result = run([ADMIN, "next-id", data, "IDUNIT"])
        if result.returncode != 0:
            count("writes-failed")
            return None
        unit = int(result.stdout.strip())
        self.ids.append(unit)
        self.drawn.append((before, unit))
        if statement(f'INSERT INTO "{units}" (IDUNIT, NUMEU) '
                     f'VALUES ({unit}, "{self.name_of(unit, 0)}")'):
            self.live[unit] = 0
        else:
            count("writes-failed")
        return unit

    def update(self):
        unit = self.random.choice(list(self.live))
        change = self.live[unit] + 1
        if statement(f'UPDATE "{units}" SET NUMEU = "{self.name_of(unit, change)}" '
                     f"WHERE IDUNIT = {unit}"):
            self.live[unit] = change
        else:
            count("writes-failed")
        return unit

    def delete(self):
        unit = self.random.choice(list(self.live))
        if statement(f'DELETE FROM "{units}" WHERE IDUNIT = {unit}'):
            del self.live[unit]
            self.deleted.add(unit)
        else:
            count("writes-failed")
        return unit

    def log(self):
        k = self.logged
        self.logged += 1
        if run([ADMIN, "log", data, f"soak W{self.number} {k}"]).returncode == 0:
            self.logs.append(k)
        else:
            count("writes-failed")
        return str(k)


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


def rows(table, columns, folder=data):
    result = run([SQL, "-e", f'SELECT {columns} FROM "{os.path.join(folder, table)}"'])
    result.check_returncode()
    return [line.split("\t") for line in result.stdout.splitlines()[1:]]


def held(folder):
    """The units and the log entries of a database folder."""
    units = {int(float(unit)): name for unit, name in rows("Unitati.dbf", "IDUNIT, NUMEU", folder)}
    return units, collections.Counter(text for (text,) in rows("Log.dbf", "ACTIUNE", folder))


def restore_loop():
    """Every few seconds, the folder put back as an earlier archive has it."""
    n = 0
    while time.monotonic() + RESTORE_EVERY < deadline:
        time.sleep(RESTORE_EVERY)
        if len(archives) < 2:
            continue
        archive = random.Random(n).choice(archives[:-1])
        expected = os.path.join(root, f"restore-{n}.d")
        if run([ADMIN, "unpack", archive, expected]).returncode != 0:
            count("restores-failed")
            continue
        units, logged = held(expected)
        restores.begin()
        result = run([ADMIN, "restore", data, archive])
        if result.returncode != 0:
            count("restores-failed")
            print(result.stderr.strip(), file=sys.stderr)
            restores.end()
            continue
        restores.end(units, logged)
        n += 1
        count("restores")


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
loops.append(threading.Thread(target=restore_loop))
for thread in writers + loops:
    thread.start()
for thread in writers + loops:
    thread.join()

stored, logged = held(data)
for writer in writers:
    if restores.now() != writer.epoch:
        writer.after_restore()
    for unit, change in writer.live.items():
        if stored.get(unit) != writer.name_of(unit, change):
            count("rows-lost")
    for unit in writer.deleted:
        if unit in stored:
            count("rows-resurrected")
    for k in writer.logs:
        if logged[f"soak W{writer.number} {k}"] != 1:
            count("log-lost")
handed = collections.Counter(unit for writer in writers for unit in writer.ids)
# Between two restores no id is handed out twice; across one, an id whose row went with the
# restore may be; two rows with one id are never in the folder.
between = collections.Counter(drawn for writer in writers for drawn in writer.drawn
                              if drawn[0] % 2 == 0)
count("ids-repeated", sum(n - 1 for n in between.values() if n > 1))
in_folder = collections.Counter(unit for (unit,) in rows("Unitati.dbf", "IDUNIT"))
count("ids-duplicated", sum(n - 1 for n in in_folder.values() if n > 1))
for archive in archives:
    folder = archive + ".d"
    if run([ADMIN, "unpack", archive, folder]).returncode != 0 or not readable(folder):
        count("archives-unrestorable")

print(f"seconds {SECONDS:g} writers {WRITERS} rows {len(stored)} "
      f"ids {sum(handed.values())} packs {counts['packs']} backups {counts['backups']} "
      f"restores {counts['restores']} archives-checked {len(archives)}")
for name in ("rows-lost", "rows-resurrected", "ids-repeated", "ids-duplicated", "log-lost",
             "writes-failed",
             "packs-failed", "backups-failed", "archives-unrestorable", "restores-failed",
             "changes-uncounted"):
    print(name, counts[name])
print("folder", root)
