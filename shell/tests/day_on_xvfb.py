#!/usr/bin/env python3
"""A day at the plant, through korvel's own windows on an X display.

korvel.exe runs in its own process on Xvfb (the X11 wine prefix of the clerk's test) on the demo plant (scale 1)
with the login on, and the day's people work it through real key presses and clicks (xdotool).  The program's
clock (and report.dll's) is read from a file that this script walks through one working day
(KORVEL_CLOCK_FILE, foundation/clockfile.h).  After each step the tables the step touches are compared with a
snapshot taken before it: the rows it must write are there and nothing else changed.  A picture of the screen
is saved at each window as build/screenshots/day-NN-<step>.png.  Exit 77 (skipped) without Xvfb.

    day_on_xvfb.py --build <x86_64 build folder> --demo <demo source folder> --prefix <wine prefix>
                   --shots <screenshot folder> --dmdtool <host dmdtool> [--keep]
"""
import html
import os
import re
import signal
import subprocess
import sys
import time
from decimal import Decimal

from day_production import production_materials, step2_estimate, step3_qc
import day_despatch
from xvfb_desk import MAIN_TITLE, Failure, Plant, check, close_browser, exit_korvel, log, menu, run, run_scenario

# The walked day is today, as the clock file gives it to both modules (the wizards' date pickers start at it
# too); the database's own clock, which some statements read, is the system's.
DAY = time.strftime("%Y-%m-%d")
DAY_SHOWN = time.strftime("%d/%m/%Y")
LOGIN_TITLE = "User Authentication"
RAW_FORM = "Raw Material"
RECEIPT_FORM = "Raw Material Received"


class DayPlant(Plant):
    """The demo plant's run folder with the login on and the clock in a file."""

    def __init__(self, build, demo, folder, dmdtool):
        super().__init__(build, demo, folder)
        self.dmdtool = dmdtool
        self.clock = os.path.join(folder, "clock.txt")
        self.printed = os.path.join(folder, "printed.emf")  # what korvel prints: no printer on the display
        self.movements = []  # the day's stock movements: (kind, item, location, quantity)

    def prepare(self):
        super().prepare()
        # The demo model with the login on: the day's people log in as themselves.
        text = os.path.join(self.folder, "korvel.txt")
        with open(os.path.join(self.demo, "korvel.txt")) as source, open(text, "w") as model:
            model.write(source.read().rstrip("\n") + "\noption ODBC_LOGIN\nvalue = Yes\n")
        result = run([self.dmdtool, text, os.path.join(self.folder, "korvel.dmd")])
        if result.returncode:
            raise Failure(f"dmdtool failed:\n{result.stdout}")
        self.set_clock("06:30")

    def set_clock(self, hhmm):
        with open(self.clock, "w") as clock:
            clock.write(f"{DAY} {hhmm}:00\n")
        self.now = hhmm
        log(f"the clock: {DAY} {hhmm}")

    def walk_clock(self, screen, hhmm):
        """The hours pass with someone at the desk: the clock moves half an hour at a time, each followed by a
        key press (Shift, which no window takes as input), so the idle time-out sees the desk in use."""
        def minutes(text):
            return int(text[:2]) * 60 + int(text[3:])
        at, to = minutes(self.now), minutes(hhmm)
        while at < to:
            at = min(at + 30, to)
            self.set_clock(f"{at // 60:02d}:{at % 60:02d}")
            self.in_use(screen)

    def in_use(self, screen):
        """Someone is at the desk: a key press the idle time-out counts."""
        screen.key("shift")

    def start_desk(self):
        env = dict(os.environ, KORVEL_CLOCK_FILE="Z:" + self.clock, KORVEL_PRINT_METAFILE="Z:" + self.printed)
        self.start(env)

    def decimal(self, sql, *values):
        rows = self.query(sql, *values)
        return Decimal(str(rows[0][0] if rows and rows[0][0] is not None else 0)).quantize(Decimal("0.01"))

    def snapshot(self, tables):
        """Every row of the tables, as sets of tuples (texts, so that the two snapshots compare exactly)."""
        taken = {}
        for table in tables:
            rows = self.query(f"SELECT * FROM {table}")
            taken[table] = sorted(tuple("" if v is None else str(v) for v in row) for row in rows)
        return taken


def changes(before, after):
    """Per table, the rows that came and the rows that went."""
    out = {}
    for table in before:
        old, new = set(before[table]), set(after[table])
        if old != new:
            out[table] = (sorted(new - old), sorted(old - new))
    return out


def check_changes(before, after, expected):
    """The tables changed exactly as expected: {table: (rows added, rows removed)}, counts only."""
    found = changes(before, after)
    summary = {table: (len(added), len(removed)) for table, (added, removed) in found.items()}
    check(summary == expected, f"the step changed {summary} (expected {expected})")
    return found


def page_text(page):
    """A page's text as a reader sees it: tags dropped, entities read, blanks run together."""
    with open(page, errors="replace") as source:
        text = re.sub(r"<[^>]+>", " ", source.read())
    return re.sub(r"\s+", " ", html.unescape(text.replace("&nbsp;", " ")))


def login(screen, user, password, seconds=90):
    dialog = screen.wait_window(LOGIN_TITLE, seconds)
    time.sleep(1)
    screen.screenshot(f"login-{user.lower()}")
    screen.click(dialog, 250, 70)  # the user name's field
    screen.key("ctrl+a", "BackSpace")
    screen.type(user)
    screen.key("Tab")
    screen.type(password)
    screen.key("Return")
    screen.wait_window(LOGIN_TITLE, gone=True)


# Where a clerk clicks, from the window's top-left corner (the same fonts and templates every run).
RAW_FIELDS = {"Raw_Material_Name": (387, 37)}
RAW_RECEIPTS_BUTTON = (122, 298)
RECEIPT_FIELDS = {"Location_Name": (387, 84), "Qty_Received": (232, 161), "Supplier": (387, 252)}
STOCK_TAKE_FIELDS = {"StockTakeDate": (47, 63), "Person": (100, 111), "Location": (100, 160),
                     "Raw_Material_Name": (180, 209)}
CANCEL_BUTTON = (466, -21)  # a form's Cancel, from the bottom-left corner


BLACK = (0, 0, 0)


def location_list_area(screen, form):
    """The rows of the raw material form's location list, on the screen."""
    x, y, _, _ = screen.geometry(form)
    return (x + 20, y + 340, 500, 60)


def columns(plant, table):
    return plant.columns(table)


def menu_close(screen, window):
    """A list or form closed with Escape, as a clerk leaves it."""
    screen.xdotool("windowactivate", str(window))
    screen.key("Escape")
    time.sleep(0.8)


def open_from_menu(screen, keys, title):
    """A window opened by a menu command of the Raw Materials menu.  On a loaded machine the keys have been
    seen to reach no menu at all (the second desk of the PostgreSQL day, some runs): the menu is then opened
    once more with the focus set on the main window and a click on the menu's title."""
    menu(screen, keys)
    try:
        return screen.wait_window(title, 15)
    except Failure:
        main = screen.windows(MAIN_TITLE)[0]
        screen.xdotool("windowfocus", "--sync", str(main))
        screen.click(main, 80, 33)  # the menu bar's second title, as the keys name it
        screen.screenshot("menu-again")
        for key in keys[1:]:
            screen.key(key)
        return screen.wait_window(title)


def step1_receipt(screen, plant):
    """07:00 the clerk logs in, finds a raw material on its form and records a delivery through its list of
    receipts."""
    plant.set_clock("07:00")
    plant.start_desk()
    login(screen, "STORES", "STORES1")
    screen.wait_window(MAIN_TITLE, 60)
    time.sleep(3)  # the splash window closes itself after 2 s
    screen.screenshot("main-window")
    record_receipt(screen, plant, "BARLEY", "SILO 1", Decimal("2500.00"), "GRAINCORP", "B WILSON")


def record_receipt(screen, plant, material, location, qty, supplier, clerk):
    """The clerk logged in as `clerk` finds the raw material on its form and records a delivery through its
    list of receipts, at the clock's time; checked: that row and nothing else."""
    tables = ("Raw", "Raw_Material_Location", "Raw_Material_Received")
    ledger_before = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ?",
                                  material)
    before = plant.snapshot(tables)

    menu(screen, ["alt+r", "r"])
    form = screen.wait_window(RAW_FORM)
    screen.screenshot("raw-form")
    screen.click(form, *RAW_FIELDS["Raw_Material_Name"])
    screen.type(material)
    screen.key("alt+f")
    time.sleep(1.5)
    screen.screenshot("raw-found")
    # Several names that begin alike come as a list, sorted: the first row, the material itself, is clicked
    # and taken with OK.  A single match fills the form at once.
    if screen.windows("Found: Raw Material list"):
        found = screen.wait_window("Found: Raw Material list")
        screen.click(found, 60, 45)
        screen.key("Return")
        screen.wait_window("Found: Raw Material list", gone=True)
    time.sleep(1)
    name = "raw-" + material.lower().replace(" ", "-")
    screen.screenshot(name)
    shown = screen.count_colour(screen.screenshot(f"{name}-locations"), location_list_area(screen, form), BLACK)
    check(shown > 40, f"the form shows {material}'s location row ({shown} text pixels)")
    screen.click(form, *RAW_RECEIPTS_BUTTON)
    receipts = screen.wait_window("View Raw Material Received list")
    time.sleep(1)
    screen.screenshot("raw-receipts")
    screen.key("alt+a")
    time.sleep(1.5)
    forms = screen.windows(RECEIPT_FORM)
    check(len(forms) == 1, "Add opens the receipt form")
    receipt = forms[0]
    screen.screenshot("receipt-add")
    # The form holds the material (the list's link; the date, time and clerk are given at store); the location
    # has the focus.
    screen.type(location)
    screen.click(receipt, *RECEIPT_FIELDS["Qty_Received"])
    screen.type(str(qty))
    screen.click(receipt, *RECEIPT_FIELDS["Supplier"])
    screen.type(supplier)
    screen.screenshot("receipt-typed")
    screen.key("alt+s")
    stored = ("SELECT COUNT(*) FROM Raw_Material_Received WHERE Raw_Material_Name = ? AND Supplier = ? AND "
              "Received_Date = ?")
    for _ in range(25):
        if plant.query(stored, material, supplier, DAY)[0][0]:
            break
        time.sleep(0.2)
    screen.screenshot("receipt-stored")
    check(not screen.windows("Error"), "no error box after the store")
    screen.click(receipt, CANCEL_BUTTON[0], screen.geometry(receipt)[3] + CANCEL_BUTTON[1])
    screen.wait_window(RECEIPT_FORM, gone=True)
    time.sleep(1)
    screen.screenshot("raw-receipts-after")

    # The receipt refreshes its location's stock and its material's total (one row each, stored again).
    found = check_changes(before, plant.snapshot(tables),
                          {"Raw_Material_Received": (1, 0), "Raw_Material_Location": (1, 1), "Raw": (1, 1)})
    row = dict(zip(columns(plant, "Raw_Material_Received"), found["Raw_Material_Received"][0][0]))
    check((row["Raw_Material_Name"], row["Location_Name"], row["Received_Date"], row["Received_Time"],
           Decimal(row["Qty_Received"]), row["Supplier"], row["Received_By"]) ==
          (material, location, DAY, f"{plant.now}:00", qty, supplier, clerk),
          f"the receipt holds what was typed, the clock's date and time and the clerk's name: {row}")
    ledger = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ?",
                           material)
    check(ledger == ledger_before + qty, f"{material}'s stock by its receipts rose by the delivery: {ledger}")
    held = plant.decimal("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = ? AND "
                         "Location_Name = ?", material, location)
    at = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ? AND "
                       "Location_Name = ?", material, location) - plant.decimal(
        "SELECT SUM(Qty_Delivered) FROM Raw_Material_Invoice WHERE Raw_Material_Name = ? AND Location_Name = ?",
        material, location)
    check(held == at, f"{location} holds {held} of {material}, its receipts less its sales: {at}")
    plant.movements.append(("receipt", material, location, qty))
    menu_close(screen, receipts)
    menu_close(screen, form)


def browser_pages(plant=None):
    """The addresses the browser was asked to open, of the plant's desk (default: this process's)."""
    path = os.path.join(plant.folder, "browser.log") if plant else os.environ["KORVEL_BROWSER_LOG"]
    try:
        with open(path) as opened:
            return opened.read().split()
    except FileNotFoundError:
        return []


def render_page(screen, page, name):
    """The page as the manager reads it, drawn by headless chromium into the screenshot folder."""
    png = os.path.join(screen.shots, f"{screen.prefix}-page-{name}.png")
    status = None
    for attempt in range(2):
        status = draw_headless(page, png, os.path.join(os.path.dirname(page), f"chromium-render-{attempt}"))
        if status == 0 and os.path.exists(png):
            break
        log(f"chromium did not draw {os.path.basename(page)} (status {status}); drawn again")
    check(os.path.exists(png), f"the page {os.path.basename(page)} is drawn as {png} ({status})")
    return png


def draw_headless(page, png, profile, seconds=90):
    """Headless chromium's picture of the page; its exit status, None when it did not end in time.  Its
    output goes to a file and the wait is for the browser itself: a helper process of chromium that outlives
    it (its crash handler) would hold a pipe open, and a wait for the pipe's end would last until the
    time-out.  On a time-out the browser's whole process group ends."""
    if os.path.exists(png):
        os.remove(png)
    with open(os.path.join(os.path.dirname(page), "chromium-render.log"), "w") as said:
        browser = subprocess.Popen(["/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                    "--disable-quic", "--no-first-run", "--disable-background-networking",
                                    "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                                    "--window-size=1280,1400", f"--user-data-dir={profile}", f"--screenshot={png}",
                                    "file://" + page], stdout=said, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            return browser.wait(seconds)
        except subprocess.TimeoutExpired:
            return None
        finally:
            try:
                os.killpg(browser.pid, signal.SIGKILL)  # what is left of it, helpers included
            except ProcessLookupError:
                pass
            browser.wait()


def run_report(screen, plant, keys, name, answers=("Return",)):
    """A report from the Reports menu: its dialog answered, its page opened in the browser; the page's path."""
    before = len(browser_pages())
    menu(screen, keys)
    time.sleep(2)
    screen.screenshot(f"{name}-dialog")
    screen.key(*answers)
    deadline = time.time() + 90
    while len(browser_pages()) == before and time.time() < deadline:
        time.sleep(0.5)
    pages = browser_pages()
    check(len(pages) == before + 1, f"{name}: a page opened in the browser: {pages[before:]}")
    page = pages[-1][len("file://"):]
    for _ in range(60):
        if screen.xdotool("search", "--onlyvisible", "--name", "Chromium$"):
            break
        time.sleep(0.5)
    time.sleep(3)  # the page is drawn
    screen.screenshot(f"{name}-page")
    close_browser(plant)
    time.sleep(1)
    return page


def step7_manager(screen, plant):
    """16:00 the manager reads the day's reports."""
    plant.walk_clock(screen, "16:00")
    pages = {}
    for keys, name in ((["alt+e", "s"], "mpstock"), (["alt+e", "c"], "sales-by-customer"),
                       (["alt+e", "t"], "totstock"), (["alt+e", "r"], "raw-received")):
        pages[name] = run_report(screen, plant, keys, name)
        render_page(screen, pages[name], name)
        check(f"{DAY_SHOWN} 16:00" in page_text(pages[name]), f"{name}: the page is dated by the walked clock")
    received = page_text(pages["raw-received"])
    check(f"BARLEY GRAINCORP {DAY_SHOWN} 2,500.00" in received, "the raw material received page lists the delivery")
    ledger = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ?",
                           "BARLEY")
    stock = page_text(pages["totstock"])
    check(f"BARLEY kg" in stock and f"{ledger:,.2f}" in stock.split("BARLEY kg", 1)[1].split(" kg", 1)[0],
          f"the stock page shows BARLEY's stock by its receipts, {ledger:,.2f}")
    return pages


def step8_night(screen, plant):
    """17:00 the clerk leaves the desk; the session times out; the night clerk logs in, counts one raw
    material and ends korvel."""
    plant.walk_clock(screen, "17:00")
    screen.screenshot("desk-left")
    # Nobody at the desk: an hour and more goes by without a key or a click (Login_Time_Out is 60 minutes).
    plant.set_clock("18:05")
    login(screen, "ADMIN", "ADMIN1", seconds=40)
    screen.screenshot("night-clerk")
    count_raw_material(screen, plant, "BARLEY", "SILO 1", "A NGUYEN", Decimal("40.00"))
    exit_korvel(screen, plant)


def count_raw_material(screen, plant, material, location, person, short):
    """The raw material stock take wizard counts one material at one location `short` below what that
    location holds (its receipts there less its sales from there), at the clock's time; checked: the
    difference booked there, its completed pseudo order, the order number moved on, the location's quantity
    and the material's total following the count, and nothing else."""
    tables = ("Raw", "Raw_Material_Location", "Raw_Material_Received", "Raw_Material_Order", "seqnum", "Carrier")
    before = plant.snapshot(tables)
    ledger = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ? "
                           "AND Location_Name = ?", material, location) - \
        plant.decimal("SELECT SUM(Qty_Delivered) FROM Raw_Material_Invoice WHERE Raw_Material_Name = ? "
                      "AND Location_Name = ?", material, location)
    counted = ledger - short
    pages = len(browser_pages(plant))
    wizard = open_from_menu(screen, ["alt+r", "t"], "Raw Material Stock Take Wizard")
    time.sleep(1)
    screen.click(wizard, *STOCK_TAKE_FIELDS["StockTakeDate"])  # ticked: today
    for field, text in (("Person", person), ("Location", location), ("Raw_Material_Name", material)):
        # The click drops the list down, the typed name picks its row, a second click closes it.
        screen.click(wizard, *STOCK_TAKE_FIELDS[field])
        screen.type(text)
        screen.click(wizard, *STOCK_TAKE_FIELDS[field])
    screen.screenshot("stock-take-dialog")
    screen.key("alt+p")
    screen.wait_window("Raw Material for Stock Take")
    time.sleep(1)
    screen.type(str(counted))  # the count's field has the focus
    screen.screenshot("stock-take-count")
    screen.key("alt+u")
    deadline = time.time() + 60
    while len(browser_pages(plant)) == pages and time.time() < deadline:
        time.sleep(0.5)
    check(len(browser_pages(plant)) == pages + 1, f"the stock take's page opened: {browser_pages(plant)[pages:]}")
    page = browser_pages(plant)[-1][len("file://"):]
    time.sleep(3)
    screen.screenshot("stock-take-page")
    close_browser(plant)
    render_page(screen, page, "stock-take")
    # The location's quantity and the material's total follow the count (one row each changed).
    found = check_changes(before, plant.snapshot(tables),
                          {"Raw_Material_Received": (1, 0), "Raw_Material_Order": (1, 0), "seqnum": (1, 1),
                           "Raw_Material_Location": (1, 1), "Raw": (1, 1)})
    stored = plant.decimal("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = ? AND "
                           "Location_Name = ?", material, location)
    check(stored == counted, f"{location}'s stored quantity of {material} is the count: {stored}")
    row = dict(zip(columns(plant, "Raw_Material_Received"), found["Raw_Material_Received"][0][0]))
    check((row["Raw_Material_Name"], row["Location_Name"], row["Received_Date"], row["Received_Time"],
           Decimal(row["Qty_Received"]), row["Supplier"], row["Received_By"]) ==
          (material, location, DAY, f"{plant.now}:00", counted - ledger, "STOCKTAKE", person),
          f"the count is booked as the difference, at the walked clock's time, by {person}: {row}")
    order = dict(zip(columns(plant, "Raw_Material_Order"), found["Raw_Material_Order"][0][0]))
    check(order["Order_No"] == row["Reference_Number"] and order["Status"] == "Completed" and
          Decimal(order["Qty_Ordered"]) == counted - ledger,
          f"the count's pseudo order is completed under the same reference: {order}")
    (_, new), (_, old) = found["seqnum"][0][0], found["seqnum"][1][0]
    check(int(new) == int(old) + 1, f"the order numbers moved on by one ({old} to {new})")
    plant.movements.append(("stock take", material, location, counted - ledger))


def reconcile(plant, opening, day):
    """Every stock figure the day touched follows from the opening figure and the day's movements."""
    day_despatch.reconcile_products(plant, day)
    for material, start in opening.items():
        moved = sum((q for _, item, _, q in plant.movements if item == material), Decimal("0.00"))
        ledger = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ?",
                               material)
        check(ledger == start + moved, f"{material}: {start} at the start and {moved} moved make {ledger}")
        today = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ? AND "
                              "Received_Date = ?", material, DAY)
        check(today == moved, f"{material}: the day's receipts and counts add up to what moved ({today})")


def the_day(screen, plant):
    # The second desk's steps (day_second_desk.py) do nothing on a plant with one desk; imported here, as that
    # module builds on this one.
    from day_second_desk import step9_both_desks_kept, step9_second_desk_counts, step9_second_desk_receives
    day = {"date": DAY}
    opening = {material: plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE "
                                       "Raw_Material_Name = ?", material)
               for material in ["BARLEY"] + production_materials(plant)}
    step1_receipt(screen, plant)
    step9_second_desk_receives(screen, plant, day)  # 07:30
    step2_estimate(screen, plant, day)
    step3_qc(screen, plant, day)
    day_despatch.step4_posting(screen, plant, day)
    day_despatch.step4_stock_location(screen, plant, day)  # 13:30, once the run is allocated
    day_despatch.step5_docket(screen, plant, day)
    day_despatch.step6_extruder(screen, plant, day)
    step9_second_desk_counts(screen, plant, day)  # 15:30, after the steps until 15:00
    step7_manager(screen, plant)
    step8_night(screen, plant)
    reconcile(plant, opening, day)
    step9_both_desks_kept(screen, plant, day)


def main():
    return run_scenario("day", lambda options: DayPlant(options.build, options.demo,
                                                        os.path.join(options.build, "day-run"), options.dmdtool),
                        the_day, ("--dmdtool",))


if __name__ == "__main__":
    sys.exit(main())
