#!/usr/bin/env python3
"""A clerk's morning on the demo plant, through real input on an X display.

Starts Xvfb, builds the demo plant's database (scale 1) in a run folder of its own, starts korvel.exe there in
a wine prefix whose graphics driver is X11, and works as a clerk with key presses and mouse clicks sent
through the display (xdotool): opens the receipt form from the menu, adds and stores a receipt, visits every
tab of Production Runs, runs a report from the Reports menu and sees its page open in the browser, deletes a
record, closes message boxes and checks which window is in front.  After each step it checks the database
and saves a picture of the whole screen into the screenshot folder.  Exit 77 (skipped) without Xvfb.

    clerk_on_xvfb.py --build <x86_64 build folder> --demo <demo source folder> --prefix <wine prefix>
                     --shots <screenshot folder> [--keep]
"""
import os
import sys
import time

from xvfb_desk import MAIN_TITLE, Plant, check, close_browser, exit_korvel, log, menu, run_scenario

# The captions the clerk looks for, all in one place: the demo model's captions change them.
RECEIPT_FORM = "Raw Material Received"
RUNS_FORM = "Master Product Production"
RAW_FORM = "Raw Material"
RECEIPTS_LIST = "View Raw Material Received list"
ABOUT_BOX = "About"
PREFERENCES = "Preferences"
HELP_BOX = "Help"
LOGIN = "User Authentication"


# Where a clerk clicks, from the window's top-left corner (the same fonts and templates every run).
RECEIPT_FIELDS = {"Raw_Material_Name": (387, 62), "Location_Name": (387, 84), "Received_Time": (300, 127),
                  "Qty_Received": (232, 161), "Supplier": (387, 252)}
RECEIPT_TABS = {"Receipt": (33, 34), "Order and Invoice": (117, 34)}
RUNS_TABS = {"Run": (33, 34), "Planned": (89, 34), "Actual": (144, 34), "Blending": (202, 34)}
MAIN_RAW_BUTTON = (25, 57)  # the tool button "Raw", from the main window's top-left corner
MAIN_SALES_MENU = (288, 32)  # the menu bar's "Sales"
RAW_NAME_FIELD = (385, 38)  # the Raw form's Raw_Material_Name
RAW_RECEIPTS_BUTTON = (122, 298)  # the Raw form's button of its receipts list
MAXIMISE_BOX = (-33, 13)  # from the top-right corner
CANCEL_BUTTON = (466, -21)  # a form's Cancel, from the bottom-left corner
BLACK = (0, 0, 0)
MESSAGE_LINE = (255, 0, 255)  # the list dialogs' message line (Info_Messages_Color)


def page_labels(screen, window, picture):
    """How many black pixels (label and field text) the page area of a tabbed form shows."""
    x, y, width, height = screen.geometry(window)
    return screen.count_colour(picture, (x + 10, y + 50, width - 20, min(height - 150, 420)), BLACK)


def visit_tabs(screen, title, tabs):
    window = screen.wait_window(title)
    for name, (tx, ty) in tabs.items():
        screen.click(window, tx, ty)
        picture = screen.screenshot(f"{title.lower().replace(' ', '-')}-{name.lower().replace(' ', '-')}")
        labels = page_labels(screen, window, picture)
        check(labels > 100, f"{title}: the {name} page shows its labels and fields ({labels} text pixels)")


def in_front(screen, title, *others):
    front = screen.front(title, *others)
    check(front == title, f"\"{title}\" is in front of {', '.join(others)} (in front: {front})")


def centred_on(screen, window, owner, slack=3):
    """Whether the window is centred on its owner, or held against the screen's edge where it could not be."""
    x, y, width, height = screen.geometry(window)
    ox, oy, owidth, oheight = screen.geometry(owner)
    screen_width, screen_height = (int(n) for n in screen.xdotool("getdisplaygeometry").split())

    def centred(low, size, owner_low, owner_size, limit):
        return abs(2 * low + size - 2 * owner_low - owner_size) <= 2 * slack or low == 0 or low + size == limit

    return centred(x, width, ox, owidth, screen_width) and centred(y, height, oy, oheight, screen_height)


def close_form(screen, window):
    screen.click(window, CANCEL_BUTTON[0], screen.geometry(window)[3] + CANCEL_BUTTON[1])


def forms_stay_found(screen, main):
    """Forms stay above the main window whatever is clicked, and a second copy opens where both are seen."""
    screen.click(main, *MAIN_RAW_BUTTON)
    raw = screen.wait_window(RAW_FORM)
    screen.screenshot("raw-form")
    in_front(screen, RAW_FORM, MAIN_TITLE)
    # A click inside the form, then on the main window's menu bar; the menu closed again with Escape.
    _, _, width, height = screen.geometry(raw)
    screen.click(raw, width - 12, height // 2)
    screen.click(main, *MAIN_SALES_MENU)
    screen.screenshot("sales-menu-open")
    screen.key("Escape", "Escape")
    time.sleep(0.5)
    screen.screenshot("sales-menu-closed")
    in_front(screen, RAW_FORM, MAIN_TITLE)
    in_front(screen, RECEIPT_FORM, MAIN_TITLE)
    # The tool button again: a second form, where both are seen.
    screen.click(main, *MAIN_RAW_BUTTON)
    deadline = time.time() + 15
    while len(screen.windows(RAW_FORM)) < 2 and time.time() < deadline:
        time.sleep(0.2)
    screen.screenshot("raw-form-twice")
    copies = screen.windows(RAW_FORM)
    check(len(copies) == 2, f"the tool button opened a second \"{RAW_FORM}\" ({len(copies)} open)")
    corners = {screen.geometry(w)[:2] for w in copies}
    check(len(corners) == 2, f"the two copies do not lie over each other: {corners}")
    check(all(screen.inside_screen(w) for w in copies), "both copies are wholly on the screen")
    in_front(screen, RAW_FORM, MAIN_TITLE)
    # The copy that moved aside is closed; the first stays.
    second = max(copies, key=lambda w: screen.geometry(w)[:2])
    close_form(screen, second)
    deadline = time.time() + 10
    while len(screen.windows(RAW_FORM)) > 1 and time.time() < deadline:
        time.sleep(0.2)
    check(len(screen.windows(RAW_FORM)) == 1, "the second copy closed")
    return screen.windows(RAW_FORM)[0]


def focus_comes_back(screen, raw):
    """A list opened from a form and closed: the form has the focus again, as the X server sees it."""
    screen.click(raw, *RAW_NAME_FIELD)
    screen.type("BARLEY")
    screen.key("alt+f")
    time.sleep(1)
    screen.click(raw, *RAW_RECEIPTS_BUTTON)
    screen.wait_window(RECEIPTS_LIST)
    screen.screenshot("receipts-list")
    # The keys that follow go to the list.  The X server hands a key to the korvel window that has its focus
    # and korvel passes it to its active window, the list; so the X focus must stay with korvel, on the list
    # or still on the form that opened it.  Wine moves the X focus to the list when the list is mapped, and on a
    # busy machine that move has been seen not to come (the focus stayed on the form): where it settles is
    # checked to be one of the two, and the list's own Close key, which the form does not have, shows the keys
    # reach the list.
    focus = screen.wait_focus(RECEIPTS_LIST)
    check(focus in (RECEIPTS_LIST, RAW_FORM), f"the X focus stays with the list or its form (focus: {focus})")
    screen.key("alt+c")  # the list's Close; the form's Cancel has no key
    deadline = time.time() + 10
    while screen.windows(RECEIPTS_LIST) and time.time() < deadline:
        time.sleep(0.2)
    check(not screen.windows(RECEIPTS_LIST), f"the keys reach the list that opened: its Close key closed it "
          f"(the X focus was on: {focus})")
    time.sleep(0.5)
    screen.screenshot("receipts-list-closed")
    focus = screen.wait_focus(RAW_FORM)
    check(focus == RAW_FORM, f"the form that opened the list has the focus (focus: {focus})")
    in_front(screen, RAW_FORM, MAIN_TITLE)
    close_form(screen, raw)
    screen.wait_window(RAW_FORM, gone=True)


def where_dialogs_open(screen, main):
    """About (at its own place in the main window), Preferences and a message box (centred on the main
    window), all wholly on the screen; Logout greyed where there is no login."""
    menu(screen, ["alt+h", "a"])
    about = screen.wait_window(ABOUT_BOX)
    screen.screenshot("about")
    mx, my, _, _ = screen.geometry(main)
    ax, ay, _, _ = screen.geometry(about)
    check(screen.inside_screen(about), "the About box is wholly on the screen")
    check(mx < ax < mx + 80 and my < ay < my + 120, f"the About box opens at its place in the main window ({ax},{ay})")
    screen.key("Return")
    screen.wait_window(ABOUT_BOX, gone=True)
    focus = screen.wait_focus(MAIN_TITLE)
    check(focus == MAIN_TITLE, f"the main window has the focus again after About (focus: {focus})")
    menu(screen, ["alt+f", "p"])
    preferences = screen.wait_window(PREFERENCES)
    screen.screenshot("preferences")
    check(screen.inside_screen(preferences), "Preferences is wholly on the screen")
    check(centred_on(screen, preferences, main), f"Preferences opens centred on the main window "
          f"({screen.geometry(preferences)} on {screen.geometry(main)})")
    screen.key("Escape")
    screen.wait_window(PREFERENCES, gone=True)
    focus = screen.wait_focus(MAIN_TITLE)
    check(focus == MAIN_TITLE, f"the main window has the focus again after Preferences (focus: {focus})")
    # File, Logout: greyed, it does nothing and the program goes on without asking for a login.
    menu(screen, ["alt+f"])
    screen.screenshot("file-menu-logout-greyed")
    screen.key("l")
    time.sleep(1)
    screen.key("Escape", "Escape")
    check(plant_running(screen) and not screen.windows(LOGIN), "Logout without a login leaves the session as it is")


def uncovered_point(screen, window, cover):
    """A point of the window, from its top-left corner, that the other window lying over it leaves free (the
    forms open at much the same place: a click there reaches the window, not the one above it)."""
    x, y, width, height = screen.geometry(window)
    cx, cy, cwidth, cheight = screen.geometry(cover)
    for dx, dy in ((width // 2, 10), (width // 2, height - 4), (width - 4, height // 2), (4, height // 2)):
        if not (cx <= x + dx < cx + cwidth and cy <= y + dy < cy + cheight):
            return dx, dy
    check(False, "the window lies wholly under the other one")


def focus_stays_where_the_clerk_works(screen, main):
    """The window that was active gets the keyboard back: after a menu of the main window is opened from a form
    and closed with Escape (the form stays in view meanwhile), and after a form closes while another is open.
    Escape closes a form only when the keys reach it, so each check ends with the keys, not only the X focus."""
    # A form clicked, then the menu bar: the form stays above the main window while the menu is open.
    screen.click(main, *MAIN_RAW_BUTTON)
    raw = screen.wait_window(RAW_FORM)
    _, _, width, height = screen.geometry(raw)
    screen.click(raw, width - 12, height // 2)
    screen.click(main, *MAIN_SALES_MENU)
    screen.screenshot("menu-open-over-form")
    in_front(screen, RAW_FORM, MAIN_TITLE)
    screen.key("Escape", "Escape")
    screen.screenshot("menu-closed-form-active")
    focus = screen.wait_focus(RAW_FORM)
    check(focus == RAW_FORM, f"the form has the focus again after the menu and Escape (focus: {focus})")
    screen.key("Escape")
    screen.wait_window(RAW_FORM, gone=True)
    log("the keys reach the form after the menu: its Escape closed it")
    # Two forms open, the receipt form worked last: its Cancel gives the keyboard to the Raw form.
    screen.click(main, *MAIN_RAW_BUTTON)
    raw = screen.wait_window(RAW_FORM)
    receipt = screen.windows(RECEIPT_FORM)[0]
    screen.click(receipt, *uncovered_point(screen, receipt, raw))
    focus = screen.wait_focus(RECEIPT_FORM)
    check(focus == RECEIPT_FORM, f"the clicked receipt form has the focus (focus: {focus})")
    close_form(screen, receipt)
    screen.wait_window(RECEIPT_FORM, gone=True)
    screen.screenshot("receipt-form-closed-raw-active")
    focus = screen.wait_focus(RAW_FORM)
    check(focus == RAW_FORM, f"the form worked before the closed one has the focus (focus: {focus})")
    screen.key("Escape")
    screen.wait_window(RAW_FORM, gone=True)
    log("the keys reach the form the closed one gave the focus to: its Escape closed it")
    focus = screen.wait_focus(MAIN_TITLE)
    check(focus == MAIN_TITLE, f"with the last form closed the main window has the focus (focus: {focus})")


def blank_find_finds_every_material(screen, plant, main):
    """The Raw Material form opens with the caret in the material's name: typed at once, a name the plant keeps
    no stock of is found.  Find on the blank form lists every material: nothing the model fills into a new
    record narrows it."""
    unkept = plant.query("SELECT MIN(Raw_Material_Name) FROM Raw WHERE No_Stock_Control = 'No' AND "
                         "Raw_Material_Name IN (SELECT Raw_Material_Name FROM Raw_Material_Location) AND "
                         "(SELECT COUNT(*) FROM Raw r WHERE r.Raw_Material_Name LIKE Raw.Raw_Material_Name || '%') = 1")
    unkept = unkept[0][0]
    check(unkept, "the plant has a material whose stock it does not keep, kept at a store")
    places = sorted(row[0] for row in plant.query(
        "SELECT Location_Name FROM Raw_Material_Location WHERE Raw_Material_Name = ?", unkept))
    screen.click(main, *MAIN_RAW_BUTTON)
    raw = screen.wait_window(RAW_FORM)
    focus = screen.wait_focus(RAW_FORM)
    # Wine asks the X server for the focus with the time of the program's last message, which the server may
    # ignore: the X focus can stay on the main window that opened the form while Wine gives the form the keys.
    # The name typed next, found, shows the keys reach the form.
    check(focus in (RAW_FORM, MAIN_TITLE), f"the Raw Material form or its main window has the X focus (focus: {focus})")
    screen.screenshot("raw-form-blank")
    screen.type(unkept)
    screen.key("alt+f")
    shown = []
    deadline = time.time() + 20
    while time.time() < deadline:
        shown = sorted(row[0] for row in plant.list_view(screen, RAW_FORM)[1])
        if shown:
            break
        time.sleep(0.5)
    screen.screenshot("raw-form-found-by-name")
    check(shown == places, f"{unkept}, typed where the caret started, is found: its stores {shown} are {places}")
    close_form(screen, raw)
    screen.wait_window(RAW_FORM, gone=True)

    screen.click(main, *MAIN_RAW_BUTTON)
    raw = screen.wait_window(RAW_FORM)
    screen.wait_focus(RAW_FORM)
    screen.key("alt+f")
    screen.wait_window("Found: Raw Material list")
    screen.key("End")  # the list's last row: the rest of the list is fetched as the clerk scrolls there
    time.sleep(1)
    screen.screenshot("raw-form-blank-find")
    rows = plant.list_view(screen, "Found: Raw Material list")[1]
    materials = plant.query("SELECT COUNT(*) FROM Raw")[0][0]
    check(len(rows) == materials, f"Find on the blank form lists every material: {len(rows)} of {materials}")
    check(unkept in [row[0] for row in rows], f"the blank Find lists {unkept} too")
    screen.key("Escape")
    screen.wait_window("Found: Raw Material list", gone=True)
    close_form(screen, raw)
    screen.wait_window(RAW_FORM, gone=True)


def receipt_into_a_new_store(screen, plant):
    """A truck unloaded at a store the material has never used: the receipt form opens with the caret in the
    material, and the store books it there, making the material's location row (its units, not archived).
    The receipt's time is when it was stored, not when the form was opened."""
    pair = plant.query("SELECT r.Raw_Material_Name, l.Name FROM Raw r, Location l WHERE r.No_Stock_Control = 'Yes' "
                       "AND NOT EXISTS (SELECT 1 FROM Raw_Material_Location p WHERE p.Raw_Material_Name = "
                       "r.Raw_Material_Name AND p.Location_Name = l.Name) ORDER BY r.Raw_Material_Name = 'WHEAT' DESC, "
                       "l.Name = 'BULK SHED' DESC, r.Raw_Material_Name, l.Name LIMIT 1")
    check(pair, "a store of the plant a kept material has never used")
    material, store = pair[0]
    for open_form in screen.windows(RECEIPT_FORM):  # the morning's receipt form, done with
        close_form(screen, open_form)
    screen.wait_window(RECEIPT_FORM, gone=True)
    menu(screen, ["alt+r", "c"])
    form = screen.wait_window(RECEIPT_FORM)
    focus = screen.wait_focus(RECEIPT_FORM)
    # As for the Raw Material form: the material typed next, stored, shows the keys reach the form.
    check(focus in (RECEIPT_FORM, MAIN_TITLE), f"the receipt form or its main window has the X focus (focus: {focus})")
    screen.type(material)  # where the caret starts: the material
    for field, text in (("Location_Name", store), ("Qty_Received", "2500"), ("Supplier", "NEW STORE TRUCK")):
        screen.click(form, *RECEIPT_FIELDS[field])
        screen.type(text)
    screen.screenshot("receipt-new-store-typed")
    time.sleep(1.5)  # the form was filled a while before it is stored
    saved_from = time.strftime("%H:%M:%S")
    screen.key("alt+s")
    rows = []
    for _ in range(25):
        rows = plant.query("SELECT Raw_Material_Name, Location_Name, Received_Time FROM Raw_Material_Received "
                           "WHERE Supplier = ?", "NEW STORE TRUCK")
        if rows:
            break
        time.sleep(0.2)
    screen.screenshot("receipt-new-store-stored")
    check(not screen.windows("Error"), "no error box after the store")
    check(len(rows) == 1 and rows[0][:2] == (material, store), f"{material} is booked at {store}: {rows}")
    check(rows[0][2] >= saved_from, f"the receipt's time is its store's ({rows[0][2]}, saved from {saved_from} on)")
    point = plant.query("SELECT p.Units, p.Archive, r.Units FROM Raw_Material_Location p JOIN Raw r ON "
                        "r.Raw_Material_Name = p.Raw_Material_Name WHERE p.Raw_Material_Name = ? AND "
                        "p.Location_Name = ?", material, store)
    check(len(point) == 1 and point[0][0] == point[0][2] and point[0][1] == "No",
          f"the material's location row at {store} is made with its units, not archived: {point}")
    close_form(screen, form)
    screen.wait_window(RECEIPT_FORM, gone=True)


def plant_running(screen):
    return bool(screen.windows(MAIN_TITLE))


def clerk_morning(screen, plant):
    receipts = plant.query("SELECT COUNT(*) FROM Raw_Material_Received")[0][0]
    plant.start()
    screen.wait_window(MAIN_TITLE, 90)
    time.sleep(3)  # the splash window closes itself after 2 s
    screen.screenshot("main-window")

    # Raw Materials > Receipts...: the receipt form, in front of the main window.
    menu(screen, ["alt+r", "c"])
    form = screen.wait_window(RECEIPT_FORM)
    screen.screenshot("receipt-form")
    in_front(screen, RECEIPT_FORM, MAIN_TITLE)
    visit_tabs(screen, RECEIPT_FORM, {"Order and Invoice": RECEIPT_TABS["Order and Invoice"],
                                      "Receipt": RECEIPT_TABS["Receipt"]})

    # A receipt typed in and stored.
    typed = {"Raw_Material_Name": "BARLEY", "Location_Name": "SILO 1", "Qty_Received": "1234.50",
             "Supplier": "CLERK TEST"}
    for field, text in typed.items():
        screen.click(form, *RECEIPT_FIELDS[field])
        screen.type(text)
    screen.screenshot("receipt-typed")
    stored = "SELECT Raw_Material_Name, Location_Name, Qty_Received FROM Raw_Material_Received WHERE Supplier = ?"
    screen.key("alt+s")
    rows = []
    for _ in range(25):
        rows = plant.query(stored, "CLERK TEST")
        if rows:
            break
        time.sleep(0.2)
    screen.screenshot("receipt-stored")
    check(len(rows) == 1 and rows[0][0] == "BARLEY" and rows[0][1] == "SILO 1" and
          abs(float(rows[0][2]) - 1234.5) < 0.001, f"the receipt is in the database: {rows}")
    check(plant.query("SELECT COUNT(*) FROM Raw_Material_Received")[0][0] == receipts + 1, "one receipt more")
    check(not screen.windows("Error"), "no error box after the store")

    # The form's Help without a help file: a box says so; closed, the form is in front again.
    screen.key("alt+h")
    screen.wait_window("Help")
    screen.screenshot("form-help-box")
    screen.key("Return")
    screen.wait_window("Help", gone=True)
    screen.screenshot("form-help-box-closed")
    focus = screen.wait_focus(RECEIPT_FORM)
    check(focus == RECEIPT_FORM, f"the form has the focus again after its box (focus: {focus})")
    in_front(screen, RECEIPT_FORM, MAIN_TITLE)

    # Production > Production Runs...: every tab, and Run again.
    menu(screen, ["alt+d", "r"])
    screen.wait_window(RUNS_FORM)
    screen.screenshot("production-runs")
    in_front(screen, RUNS_FORM, RECEIPT_FORM, MAIN_TITLE)
    visit_tabs(screen, RUNS_FORM, {name: RUNS_TABS[name] for name in ("Planned", "Actual", "Blending", "Run")})

    # Reports > Raw Material Stock: the report's dialog, then its page in the browser.
    menu(screen, ["alt+e", "t"])
    screen.wait_window("Raw Material Stock On Hand Report")
    screen.screenshot("report-dialog")
    screen.key("Return")
    screen.wait_window("Raw Material Stock On Hand Report - Chromium", 60)
    time.sleep(3)  # the page is drawn
    screen.screenshot("report-page")
    with open(os.environ["KORVEL_BROWSER_LOG"]) as opened:
        pages = opened.read().split()
    check(len(pages) == 1 and pages[0].endswith("TOTSTOCK.htm"), f"the page opened in the browser: {pages}")
    page = pages[0][len("file://"):]
    check(os.path.getsize(page) > 10000 and "ASTAXANTHIN" in open(page, errors="replace").read(),
          "the page lists the plant's raw materials")
    with open(os.path.join(plant.folder, "korvel-stdout.log"), errors="replace") as said:
        console = said.read().splitlines()
    check(not [line for line in console if "bus" in line.lower()],
          f"the browser's messages stay off korvel's console ({len(console)} lines there)")
    check(os.path.getsize(os.environ["KORVEL_BROWSER_OUTPUT"]) > 0, "the browser's messages went to its log file")
    # The page closed as the README says, with Ctrl+W (no window manager, so no close box).
    screen.key("ctrl+w")
    screen.wait_window("Raw Material Stock On Hand Report - Chromium", gone=True)
    close_browser(plant)
    screen.screenshot("report-closed")
    # Without a window manager nothing gives the X focus back when the browser's window goes (the X server
    # reverts it to the root): it is said here, and the clerk's click below gives it back.
    log(f"the page is closed; the X server's focus is on: {screen.focused() or '(no window)'}")
    in_front(screen, RUNS_FORM, MAIN_TITLE)
    in_front(screen, RECEIPT_FORM, MAIN_TITLE)

    # The main window clicked: its forms stay above it.
    main = screen.windows(MAIN_TITLE)[0]
    x, y, width, height = screen.geometry(main)
    screen.xdotool("mousemove", str(x + width - 60), str(y + height - 80), "click", "1")
    time.sleep(1)
    screen.screenshot("main-window-clicked")
    in_front(screen, RUNS_FORM, MAIN_TITLE)
    # The report ran from the main window's menu: its click gives the keyboard back after the page closed.
    focus = screen.wait_focus(MAIN_TITLE)
    check(focus == MAIN_TITLE, f"the main window that ran the report has the focus again (focus: {focus})")

    # Products > Ingredients...: a list of many rows, maximised: its buttons and count line follow.
    menu(screen, ["alt+p", "i"])
    listing = screen.wait_window("View Master Product Ingredient list")
    lx, ly, lwidth, _ = screen.geometry(listing)
    screen.xdotool("mousemove", str(lx + lwidth + MAXIMISE_BOX[0]), str(ly + MAXIMISE_BOX[1]), "click", "1")
    time.sleep(1.5)
    picture = screen.screenshot("ingredients-maximised")
    lx, ly, lwidth, lheight = screen.geometry(listing)
    check(lwidth >= 1270, f"the list is maximised ({lwidth} pixels wide)")
    count_line = screen.count_colour(picture, (0, 1024 - 100, 1280, 100), MESSAGE_LINE)
    check(count_line > 50, f"the maximised list shows its count line ({count_line} pixels)")
    buttons = screen.count_colour(picture, (0, 1024 - 40, 600, 40), BLACK)
    check(buttons > 100, f"the maximised list shows its button row ({buttons} text pixels)")
    screen.key("Escape")
    screen.wait_window("View Master Product Ingredient list", gone=True)
    screen.screenshot("ingredients-closed")
    in_front(screen, RUNS_FORM, RECEIPT_FORM, MAIN_TITLE)
    check(RECEIPT_FORM in screen.stacking(), "the receipt form is still open")

    # The runs form closed: the receipt form is there; Delete asks first and removes the stored receipt.
    runs = screen.wait_window(RUNS_FORM)
    screen.click(runs, CANCEL_BUTTON[0], screen.geometry(runs)[3] + CANCEL_BUTTON[1])
    screen.wait_window(RUNS_FORM, gone=True)
    screen.screenshot("production-runs-closed")
    check(RECEIPT_FORM in screen.stacking(), "the receipt form is still open")
    # With one form closed, the other stays above the main window on the display too.
    in_front(screen, RECEIPT_FORM, MAIN_TITLE)
    # The main window has the activation now (its form closed): the clerk clicks the receipt form's caption.
    receipt = screen.windows(RECEIPT_FORM)[0]
    screen.click(receipt, 200, 10)
    # The form emptied itself for the next receipt after the store: the clerk finds the stored one by its
    # supplier (the received time the form filled in is cleared, as it is now and not the receipt's), then
    # Delete asks first (a box captioned like the form), Yes removes it and the form is in front again.
    screen.click(receipt, *RECEIPT_FIELDS["Received_Time"])
    screen.key("End", "shift+Home", "BackSpace")
    screen.click(receipt, *RECEIPT_FIELDS["Supplier"])
    screen.type("CLERK TEST")
    screen.key("alt+f")
    time.sleep(1)
    screen.screenshot("receipt-found")
    screen.key("alt+d")
    deadline = time.time() + 10
    while len(screen.windows(RECEIPT_FORM)) < 2 and time.time() < deadline:
        time.sleep(0.2)
    screen.screenshot("delete-question")
    check(len(screen.windows(RECEIPT_FORM)) == 2, "Delete asks before it deletes")
    screen.key("alt+y")
    for _ in range(25):
        if not plant.query(stored, "CLERK TEST"):
            break
        time.sleep(0.2)
    screen.screenshot("receipt-deleted")
    check(plant.query(stored, "CLERK TEST") == [], "the receipt is gone from the database")
    check(plant.query("SELECT COUNT(*) FROM Raw_Material_Received")[0][0] == receipts, "the receipts as before")
    check(not screen.windows("Error") and not screen.windows("Deletion failed"), "no error box after the delete")
    in_front(screen, RECEIPT_FORM, MAIN_TITLE)

    main = screen.windows(MAIN_TITLE)[0]
    focus_comes_back(screen, forms_stay_found(screen, main))
    focus_stays_where_the_clerk_works(screen, main)
    blank_find_finds_every_material(screen, plant, main)
    receipt_into_a_new_store(screen, plant)
    where_dialogs_open(screen, main)

    # Help > Contents... on the main window: a box, centred on it; then File > Exit.
    menu(screen, ["alt+h", "c"])
    box = screen.wait_window(HELP_BOX)
    screen.screenshot("no-help-file")
    check(centred_on(screen, box, main), f"the message box opens centred on the main window ({screen.geometry(box)})")
    screen.key("Return")
    screen.wait_window(HELP_BOX, gone=True)
    focus = screen.wait_focus(MAIN_TITLE)
    check(focus == MAIN_TITLE, f"the main window has the focus again after the box (focus: {focus})")
    exit_korvel(screen, plant)


def main():
    return run_scenario("clerk", lambda options: Plant(options.build, options.demo,
                                                       os.path.join(options.build, "clerk-run")), clerk_morning)


if __name__ == "__main__":
    sys.exit(main())
