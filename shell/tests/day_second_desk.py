#!/usr/bin/env python3
"""The day at the plant on PostgreSQL, with a second desk working the same hours.

The demo plant (scale 1) is built by demodata in a database of its own ("korvel_day") on the PostgreSQL server
the test run started (KORVEL_PG_CONN).  Each desk is a run folder of its own, as a second PC has its own
installation: korvel.exe, report.dll, the model and an INI whose [Network] names the data source "korvel" of
the folder's private ODBC configuration (ODBCSYSINI=<folder>/odbc: the drivers of the test run and a DSN for the
PostgreSQL Unicode driver with lazy fetch).  Both desks read the one walked clock file of the first desk and log
in through the login dialog as their own users.  The checks read the database through psycopg2 (Debian's
python3-psycopg2, so the test runs under Debian's /usr/bin/python3), with the same `?` markers as on SQLite.

Two desks, two screens.  Each desk is a korvel.exe on an Xvfb display of its own, in a wine prefix of its own
(build/xvfb-wine-pg and build/xvfb-wine-pg-desk2), so each has its own wine server.  One wine server routes a
key press to the window that is foreground on its one desktop, whichever X display the key came from: two desks
in one prefix would take each other's typing as soon as focus moved on one display only.  With a server and a
display per desk, xdotool's keys and clicks on a display reach that desk and no other, each desk's focus and
window order are its own, and neither waits for the other.  The SQLite day's prefix (build/xvfb-wine) is not
used, so this test runs beside it and the clerk's test.

The second desk (L CHEN, logged in as QC) receives a delivery of another material at 07:30 and counts that
material at 15:30, between the first desk's steps by the walked clock; the walked clock keeps both sessions in
use.  At the end each desk's rows are there once, under its own people and on its own material, both stock
takes hold order numbers of their own, and both materials' stock reconciles from the day's movements.

Run by ctest as ShellOnXvfb.ADayAtThePlantOnPostgres; the steps are the_day's (day_on_xvfb.py), which calls
the second desk's steps below in their place (they do nothing on a plant with one desk).

    day_second_desk.py --build <x86_64 build folder> --demo <demo source folder> --prefix <wine prefix>
                       --shots <screenshot folder> --dmdtool <host dmdtool> [--keep]
"""
import datetime
import os
import re
import shutil
import subprocess
import sys
import threading
import time
from decimal import Decimal

from day_on_xvfb import DAY, DayPlant, count_raw_material, login, reconcile, record_receipt, the_day
from xvfb_desk import (MAIN_TITLE, SCRIPTED_RUN, SKIPPED, Display, Failure, check, exit_korvel, log,
                       prepare_prefix, run, run_scenario)

DATABASE = "korvel_day"
DSN = "korvel"
# The second desk: the QC clerk (the demo plant lets QC store receipts) on another grain, kept in a bulk store
# and sold by another supplier than the first desk's (which of the grain traders, the plant's history says);
# another person counts it.
SECOND_DESK = {"user": "QC", "password": "QC1", "staff": "L CHEN", "person": "P KELLY", "material": "SORGHUM",
               "location": "BULK SHED", "qty": Decimal("1800.00"), "short": Decimal("25.00")}
FIRST_DESK_SUPPLIER = "GRAINCORP"


def connection_settings(text):
    """The keywords of an ODBC connection string, upper-cased: {"SERVER": "127.0.0.1", ...}."""
    settings = {}
    for part in text.split(";"):
        if "=" in part:
            key, value = part.split("=", 1)
            settings[key.strip().upper()] = value.strip()
    return settings


def postgres_markers(sql):
    """`?` markers as psycopg2 takes them (`%s`), a literal `%` doubled."""
    return sql.replace("%", "%%").replace("?", "%s")


def script_names(*scripts):
    """The identifiers of the scripts, by their lower-case form: PostgreSQL folds unquoted names to lower
    case, the checks use the scripts' spelling."""
    names = {}
    for script in scripts:
        with open(script, errors="replace") as text:
            for word in re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text.read()):
                names.setdefault(word.lower(), word)
    return names


def write_odbc(folder, server):
    """The folder's private ODBC configuration: the test run's drivers and the data source of the day."""
    odbc = os.path.join(folder, "odbc")
    os.makedirs(odbc, exist_ok=True)
    drivers = os.path.join(os.environ.get("ODBCSYSINI", ""), "odbcinst.ini")
    if os.path.exists(drivers):
        with open(drivers) as source, open(os.path.join(odbc, "odbcinst.ini"), "w") as ini:
            ini.write(source.read())
    else:
        with open(os.path.join(odbc, "odbcinst.ini"), "w") as ini:
            ini.write("[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n")
    # Lists fetch their rows as they are asked for, as the demo plant's data source does (README.md,
    # "Connection settings").
    with open(os.path.join(odbc, "odbc.ini"), "w") as ini:
        ini.write(f"[{DSN}]\nDriver=PostgreSQL Unicode\nServername={server['SERVER']}\nPort={server['PORT']}\n"
                  f"Database={DATABASE}\nUseDeclareFetch=1\nFetch=100\n")
    return odbc


def point_ini_at_dsn(folder, user):
    """The desk's korvel.ini connects through the data source, as the database's own user."""
    path = os.path.join(folder, "korvel.ini")
    with open(path) as ini:
        text = ini.read()
    with open(path, "w") as ini:
        ini.write(text.replace("[Network]\n", f"[Network]\nDSN={DSN}\nUsername={user}\n", 1))


class PostgresDayPlant(DayPlant):
    """The day's plant on PostgreSQL, with its second desk."""

    def __init__(self, build, demo, folder, dmdtool, prefix, shots):
        super().__init__(build, demo, folder, dmdtool)
        self.server = connection_settings(os.environ.get("KORVEL_PG_CONN", ""))
        self.connection = None
        self.names = {}
        self.second_desk = SecondDesk(self, os.path.join(os.path.dirname(folder), "day-pg-desk2"),
                                      prefix + "-desk2", shots)

    def connection_string(self):
        s = self.server
        return f"DRIVER={{PostgreSQL Unicode}};SERVER={s['SERVER']};PORT={s['PORT']};DATABASE={DATABASE};" \
               f"UID={s['UID']};"

    def connect(self, database):
        import psycopg2
        connection = psycopg2.connect(host=self.server["SERVER"], port=int(self.server["PORT"]),
                                      user=self.server["UID"], dbname=database)
        connection.autocommit = True
        return connection

    def prepare(self):
        admin = self.connect(self.server["DATABASE"])
        with admin.cursor() as cursor:
            cursor.execute(f"DROP DATABASE IF EXISTS {DATABASE}")
            cursor.execute(f"CREATE DATABASE {DATABASE}")
        admin.close()
        self.connection = self.connect(DATABASE)
        # The second desk's screen and prefix are made while demodata builds the plant.
        screen = threading.Thread(target=self.second_desk.prepare_screen)
        screen.start()
        try:
            super().prepare()
        finally:
            screen.join()
        self.names = script_names(os.path.join(self.folder, "korvel.sql"), os.path.join(self.folder, "utables.sql"))
        self.odbc = write_odbc(self.folder, self.server)
        point_ini_at_dsn(self.folder, self.server["UID"])
        self.second_desk.prepare()

    def query(self, sql, *values):
        with self.connection.cursor() as cursor:
            cursor.execute(postgres_markers(sql), values)
            if not cursor.description:
                return []
            # Dates and times as the text SQLite keeps them, so one check reads both databases.
            return [tuple(str(v) if isinstance(v, (datetime.date, datetime.time)) else v for v in row)
                    for row in cursor.fetchall()]

    def columns(self, table):
        with self.connection.cursor() as cursor:
            cursor.execute(f"SELECT * FROM {table} LIMIT 0")
            return [self.names.get(d[0], d[0]) for d in cursor.description]

    def start(self, env=None):
        super().start(dict(env or os.environ, ODBCSYSINI=self.odbc))

    def in_use(self, screen):
        super().in_use(screen)
        if self.second_desk.running():
            self.second_desk.screen.key("shift")

    def stop(self):
        for desk in (self, self.second_desk):
            said_ended(desk)
        if self.second_desk.running():
            # The day ends with the second desk closed: still open, it is pictured as a failure left it.
            try:
                self.second_desk.screen.screenshot("left-open")
            except Exception:  # the picture is a help, not a must
                pass
            # A desk that takes no input may be waiting for the database: what its sessions do.
            try:
                for row in self.query("SELECT pid, state, wait_event_type, wait_event, xact_start, query FROM "
                                      "pg_stat_activity WHERE datname = ?", DATABASE):
                    log(f"session: {row}")
            except Exception as failure:  # the list is a help, not a must
                log(f"the sessions could not be listed: {failure}")
            # Idle sessions leave the program itself: where its threads wait (a lock of the ODBC driver
            # manager taken and never given back has been seen here).
            native_stacks(os.path.dirname(self.folder))
        super().stop()
        self.second_desk.stop()
        if self.connection:
            self.connection.close()
            self.connection = None


class SecondDesk:
    """The second desk: its run folder, screen, prefix and program; the database, the clock and the day's
    movements are the plant's (what it does not have itself it takes from the plant)."""

    def __init__(self, plant, folder, prefix, shots):
        self.plant = plant
        self.folder = folder
        self.prefix = prefix
        self.screen = Display(shots, "pgday-desk2")
        self.program = None
        self.failure = None

    def __getattr__(self, name):
        return getattr(self.plant, name)

    def env(self):
        return dict(self.screen.env, WINEPREFIX=self.prefix, ODBCSYSINI=os.path.join(self.folder, "odbc"),
                    KORVEL_CLOCK_FILE="Z:" + self.plant.clock,
                    KORVEL_BROWSER_LOG=os.path.join(self.folder, "browser.log"),
                    KORVEL_BROWSER_OPTIONS=(f"--user-data-dir={self.folder}/chromium --no-first-run "
                                            "--no-default-browser-check --disable-gpu --window-position=40,40 "
                                            "--window-size=1000,800"))

    def prepare_screen(self):
        """The desk's display and wine prefix (the prefix is made on the first run)."""
        try:
            self.screen.start(default=False)
            prepare_prefix(self.prefix, self.env())
        except Exception as failure:  # said by prepare, in the scenario's thread
            self.failure = failure

    def prepare(self):
        """The second installation: the first desk's files (the database is the same)."""
        if self.failure:
            raise Failure(f"the second desk's screen: {self.failure}")
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.copytree(self.plant.folder, self.folder,
                        ignore=shutil.ignore_patterns("*.log", "clock.txt", "chromium*", "odbc"))
        write_odbc(self.folder, self.plant.server)
        register = [os.path.join(self.plant.demo, "korvel-browser.sh"), "--register"]
        result = run(register, env=self.env())
        if result.returncode:
            # Seen once on a busy machine's first run: the registry write of a prefix made moments before
            # failed, and the same write passed when run again once the prefix's wine server had ended.
            log(f"korvel-browser.sh --register failed for the second desk (status {result.returncode}): "
                f"{result.stdout.strip()}; once more")
            run(["wineserver", "-w"], env=self.env())
            result = run(register, env=self.env())
        if result.returncode:
            raise Failure(f"korvel-browser.sh --register failed for the second desk:\n{result.stdout}")

    def start_desk(self):
        self.program = subprocess.Popen(["wine", "korvel.exe", SCRIPTED_RUN], cwd=self.folder, stdout=open(
            os.path.join(self.folder, "korvel-stdout.log"), "w"), stderr=subprocess.STDOUT, env=self.env())

    def running(self):
        return self.program is not None and self.program.poll() is None

    def stop(self):
        if self.running():
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
        if self.screen.server:
            run(["wineserver", "-k"], env=self.env())
            self.screen.stop()
            self.screen.server = None


def native_stacks(build):
    """The native stack of every korvel.exe whose wine prefix lies under the build folder, by gdb (when it is
    there): a desk that takes no input while the database is idle waits in the program."""
    if not shutil.which("gdb"):
        return
    for pid in (name for name in os.listdir("/proc") if name.isdigit()):
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() != "korvel.exe":
                    continue
            with open(f"/proc/{pid}/environ", "rb") as environ:
                prefixes = [v[len(b"WINEPREFIX="):].decode(errors="replace") for v in environ.read().split(b"\0")
                            if v.startswith(b"WINEPREFIX=")]
        except OSError:
            continue
        if not prefixes or not prefixes[0].startswith(build):
            continue
        result = run(["timeout", "60", "gdb", "-p", pid, "-batch", "-ex", "thread apply all bt 12"])
        frames = [line for line in result.stdout.splitlines() if line.startswith(("#", "Thread"))]
        log(f"korvel.exe {pid} of {prefixes[0]}:\n" + "\n".join(frames))


def said_ended(desk):
    """A desk's program that failed before the scenario ended says so, with the end of its output (what a
    failure to find its window needs)."""
    if desk.program is None or desk.program.poll() in (None, 0):
        return
    log(f"korvel.exe of {desk.folder} had ended with status {desk.program.returncode}")
    try:
        with open(os.path.join(desk.folder, "korvel-stdout.log"), errors="replace") as output:
            log(output.read()[-2000:])
    except FileNotFoundError:
        pass


def material_on_hand(plant, material):
    return plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ?",
                         material)


def second_desk_records(plant):
    """The second desk's records, checked against the demo plant's data: the material is kept at that
    location, and the supplier is one that sells it."""
    desk = dict(SECOND_DESK)
    material = desk["material"]
    rows = plant.query("SELECT Location_Name FROM Raw_Material_Location WHERE Raw_Material_Name = ?", material)
    check((desk["location"],) in rows, f"{material} is kept at {desk['location']}: {rows}")
    # Another supplier than the first desk's where the material has one.
    rows = plant.query("SELECT DISTINCT p.Supplier_Name FROM Supplier_Raw_Material p JOIN Supplier s ON "
                       "s.Supplier_Name = p.Supplier_Name WHERE p.Raw_Material_Name = ? ORDER BY p.Supplier_Name",
                       material)
    suppliers = [name for (name,) in rows if name != FIRST_DESK_SUPPLIER] + [name for (name,) in rows]
    check(bool(suppliers), f"a supplier sells {material}")
    desk["supplier"] = suppliers[0]
    return desk


def step9_second_desk_receives(screen, plant, day):
    """07:30 (PostgreSQL) a second desk starts korvel.exe, its clerk logs in as himself and records a delivery
    of another material through the raw material form, while the first desk is logged in."""
    desk = getattr(plant, "second_desk", None)
    if desk is None:
        return  # one desk on SQLite
    records = second_desk_records(plant)
    day["second desk"] = records
    day["second desk opening"] = {records["material"]: material_on_hand(plant, records["material"])}
    plant.walk_clock(screen, "07:30")
    desk.start_desk()
    login(desk.screen, records["user"], records["password"])
    desk.screen.wait_window(MAIN_TITLE, 60)
    time.sleep(3)  # the splash window closes itself after 2 s
    desk.screen.screenshot("main-window")
    record_receipt(desk.screen, desk, records["material"], records["location"], records["qty"],
                   records["supplier"], records["staff"])
    check(screen.windows(MAIN_TITLE) and not screen.windows("User Authentication"),
          "the first desk's session goes on meanwhile")


def step9_second_desk_counts(screen, plant, day):
    """15:30 (PostgreSQL) the second desk counts its material with the stock take wizard and ends korvel,
    before the manager's reports."""
    desk = getattr(plant, "second_desk", None)
    if desk is None:
        return
    records = day["second desk"]
    plant.walk_clock(screen, "15:30")
    desk.screen.screenshot("afternoon")
    check(desk.screen.windows(MAIN_TITLE) and not desk.screen.windows("User Authentication"),
          "the second desk's session went on through the day")
    count_raw_material(desk.screen, desk, records["material"], records["location"], records["person"],
                       records["short"])
    exit_korvel(desk.screen, desk)


def step9_both_desks_kept(screen, plant, day):
    """At the end (PostgreSQL): nothing of either desk lost or mixed."""
    desk = getattr(plant, "second_desk", None)
    if desk is None:
        return
    records = day["second desk"]
    reconcile(plant, day["second desk opening"], day)
    first_people, second_people = {"B WILSON", "A NGUYEN"}, {records["staff"], records["person"]}
    # The desks' receipts and counts; the day's other steps' rows (production's draws) have other suppliers.
    rows = plant.query("SELECT Raw_Material_Name, Received_By, Received_Time, Supplier, Reference_Number FROM "
                       "Raw_Material_Received WHERE Received_Date = ? AND Raw_Material_Name IN (?, ?) AND "
                       "Received_By IN (?, ?, ?, ?) AND Supplier IN (?, ?, ?) ORDER BY Received_Time", DAY,
                       "BARLEY", records["material"], *sorted(first_people | second_people),
                       FIRST_DESK_SUPPLIER, records["supplier"], "STOCKTAKE")
    kept = [(material, by, when) for material, by, when, _, _ in rows]
    check(kept == [("BARLEY", "B WILSON", "07:00:00"), (records["material"], records["staff"], "07:30:00"),
                   (records["material"], records["person"], "15:30:00"), ("BARLEY", "A NGUYEN", "18:05:00")],
          f"each desk's receipt and count is there once, on its own material under its own people: {kept}")
    counts = [reference for _, _, _, supplier, reference in rows if supplier == "STOCKTAKE"]
    check(len(set(counts)) == 2 and all(counts), f"the two stock takes hold order numbers of their own: {counts}")
    orders = plant.query("SELECT Order_No FROM Raw_Material_Order WHERE Order_No IN (?, ?)", *counts)
    check(len(orders) == 2, f"both stock takes' pseudo orders are there: {orders}")


def main():
    if not os.environ.get("KORVEL_PG_CONN"):
        log("PostgreSQL was not started for this run (KORVEL_PG_CONN is not set): skipped")
        return SKIPPED
    try:
        import psycopg2  # noqa: F401
    except ImportError:
        log(f"psycopg2 is missing for {sys.executable} (Debian package python3-psycopg2; ./korvel test installs "
            "it)")
        return 1
    return run_scenario("pgday", lambda options: PostgresDayPlant(
        options.build, options.demo, os.path.join(options.build, "day-pg-run"), options.dmdtool, options.prefix,
        options.shots), the_day, ("--dmdtool",))


if __name__ == "__main__":
    sys.exit(main())
