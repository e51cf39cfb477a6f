"""The day's production, steps 2 and 3 of shell/tests/day_on_xvfb.py: the planner makes a customer's order with
the master product estimator, and QC enters the run's results and packing from the run's own form.

Each step is `stepN_<what>(screen, plant, day)`; `day` carries what a later step needs (the run, the product, the
order).  Database checks go through the plant's query methods with `?` markers only."""
import os
import subprocess
import time
from decimal import Decimal

from xvfb_desk import Failure, check, close_browser, log, menu

# The demo plant has no order waiting to be made and no stock of this product's wheat in the production
# store (the default location): a customer's order came in after the books closed, and the stores moved wheat
# into the production store overnight.  Both are written before the day, as the plant's own data.
CUSTOMER = ("C0003", "BRISBANE TROUT FARM")
ORDER = {"Order_No": "SO900001", "Seq_Number": 1}
PRODUCT = {"Family_Name": "TROUT", "Recipe_No": 122, "Version_No": 2, "Product_Size": "3MM", "Family_Type": "FEED",
           "Package_Size": 25}
ORDER_QTY = Decimal("4000.00")
WHEAT_MOVED = Decimal("5000.00")
PLANNER = "K TAYLOR"
ESTIMATOR_TITLE = "Master Product Estimator / Maker Wizard"
CENT = Decimal("0.01")


def at(dialog_x, dialog_y, dx=8, dy=9):
    """Where a field of a report dialog lies from the window's top-left corner: dialog units of the dialogs'
    8-point MS Sans Serif (1.75 x 1.625 pixels) below the caption, a little inside the field."""
    return int(3 + 1.75 * dialog_x + dx), int(30 + 1.625 * dialog_y + dy)


def browser_pages():
    try:
        with open(os.environ["KORVEL_BROWSER_LOG"]) as opened:
            return opened.read().split()
    except FileNotFoundError:
        return []


def wait_page(before, seconds=90):
    """The path of the page the program opened in the browser after `before` pages."""
    deadline = time.time() + seconds
    while len(browser_pages()) == before and time.time() < deadline:
        time.sleep(0.5)
    pages = browser_pages()
    check(len(pages) == before + 1, f"a page opened in the browser: {pages[before:]}")
    return pages[-1][len("file://"):]


def dark_pixels(picture, area, leaving=()):
    """How many pixels of the area (x, y, width, height) of the picture are about black: text as drawn; pixels
    inside the rectangles (x, y, width, height) of `leaving` are not counted."""
    x, y, w, h = area
    raw = subprocess.run(["/usr/bin/convert", picture, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "rgb:-"],
                         check=True, stdout=subprocess.PIPE).stdout

    def left_out(i):
        px, py = x + (i // 3) % w, y + (i // 3) // w
        return any(lx <= px < lx + lw and ly <= py < ly + lh for lx, ly, lw, lh in leaving)

    return sum(1 for i in range(0, len(raw), 3) if raw[i] + raw[i + 1] + raw[i + 2] < 240 and not left_out(i))


def picture_page(screen, name, over=()):
    """The page as the browser shows it, pictured once it is drawn (its text is on the screen); the text of the
    program's windows of the titles `over`, which may lie over the page, is not the page's."""
    for _ in range(60):
        if screen.xdotool("search", "--onlyvisible", "--name", "Chromium$"):
            break
        time.sleep(0.5)
    time.sleep(2)
    for _ in range(8):
        picture = screen.screenshot(name)
        leaving = [screen.geometry(window) for title in over for window in screen.windows(title)]
        shown = dark_pixels(picture, (60, 200, 900, 500), leaving)
        if shown > 500:
            return
        time.sleep(2)
    raise Failure(f"the browser showed no page ({shown} text pixels)")


def close_page(screen, plant):
    """The browser closed, and gone from the screen before the next window is worked."""
    close_browser(plant)
    for _ in range(50):
        if not screen.xdotool("search", "--onlyvisible", "--name", "Chromium$"):
            return
        time.sleep(0.3)
    raise Failure("the browser did not close")


def question_above_page(screen, title, name):
    """A question the work waits on, asked while the page the program opened was still coming, is in front of
    that page once both are on the screen (the page takes the screen when it comes, the question comes back)."""
    screen.wait_window(title, 60)
    deadline = time.time() + 20
    while True:
        order = screen.stacking()
        pages = [n for n, shown in enumerate(order) if shown.endswith("Chromium")]
        above = title in order and pages and order.index(title) < min(pages)
        if above or time.time() > deadline:
            break
        time.sleep(0.3)
    screen.screenshot(name)
    check(above, f"the question \"{title}\" is in front of the page (top first: {order})")


def take_focus(screen, window):
    """A click on the window's caption, as a clerk brings a window to the front (no window manager here)."""
    screen.click(window, 60, 10)


def answer(screen, title, keys, name, seconds=60):
    """A message box of this caption: brought to the front, pictured, answered by keys.  A window that went
    meanwhile (the browser) may take the keyboard's focus with it, so the box is clicked again until the keys
    reach it."""
    box = screen.wait_window(title, seconds)
    time.sleep(0.5)
    screen.screenshot(name)
    for _ in range(3):
        take_focus(screen, box)
        screen.key(*keys)
        for _ in range(10):
            if box not in screen.windows(title):
                return
            time.sleep(0.2)
    raise Failure(f"the box \"{title}\" did not take the keys {keys}")


def add_the_days_order(plant, day):
    """Before the day: the customer's order for the product, pending, and the wheat in the production store."""
    order = dict(ORDER, Cust_No=CUSTOMER[0], Name=CUSTOMER[1], Order_Date=day["date"])
    # The plant's query method is its one way in; an INSERT through it is committed like any statement.
    plant.query("INSERT INTO Master_Orders (Cust_No, Order_No, Order_Date, Status) VALUES (?, ?, ?, ?)",
                order["Cust_No"], order["Order_No"], order["Order_Date"], "Pending")
    plant.query("INSERT INTO Master_Order_Items (Cust_No, Order_No, Name, Comment, Order_Date, Seq_Number, "
                "Package_Size, Recipe_No, Family_Name, Family_Type, Product_Size, Qty_Ordered, Status, Order_Price) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", order["Cust_No"], order["Order_No"],
                order["Name"], "", order["Order_Date"], order["Seq_Number"], PRODUCT["Package_Size"],
                PRODUCT["Recipe_No"], PRODUCT["Family_Name"], PRODUCT["Family_Type"], PRODUCT["Product_Size"],
                str(ORDER_QTY), "Pending", "1.65")
    plant.query("INSERT INTO Raw_Material_Received (Raw_Material_Name, Location_Name, Received_Date, Received_Time, "
                "Qty_Received, Receive_Number, Reference_Number, Supplier, Archive, Internal_Batch_Code, "
                "Container_No, Supplier_Batch_Code, Carrier_Name, Received_By, Comment, Package_Condition) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", "WHEAT", day["store"], day["date"], "06:00:00",
                str(WHEAT_MOVED), "", "MOVE-0001", "STORES", "No", "MV0001", "", "MV0001", "N/A", "SYSTEM",
                "Moved from SILO 2 for production", "ok")
    plant.movements.append(("receipt", "WHEAT", day["store"], WHEAT_MOVED))
    return order


def ingredients(plant):
    """The product version's raw materials: name, share in % of the batched quantity, whether stock is kept."""
    rows = plant.query("SELECT i.Raw_Material_Name, i.Qty_Per, r.No_Stock_Control FROM Master_Product_Ingredient i "
                       "JOIN Raw r ON r.Raw_Material_Name = i.Raw_Material_Name WHERE i.Family_Name = ? AND "
                       "i.Recipe_No = ? AND i.Version_No = ? AND i.Product_Size = ? AND i.Family_Type = ? "
                       "ORDER BY i.Raw_Material_Name", PRODUCT["Family_Name"], PRODUCT["Recipe_No"],
                       PRODUCT["Version_No"], PRODUCT["Product_Size"], PRODUCT["Family_Type"])
    return [(name, Decimal(str(share)), (kept or "").upper() == "YES") for name, share, kept in rows]


def production_materials(plant):
    """The raw materials step 2 moves, for the day's opening figures."""
    return [name for name, _, _ in ingredients(plant)]


def store_figures(plant, material, store):
    """A material's stock in the production store by its receipts (less what left it on dockets), the store's
    recorded quantity, and the material's recorded total."""
    received = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ? AND "
                             "Location_Name = ?", material, store)
    sold = plant.decimal("SELECT SUM(Qty_Delivered) FROM Raw_Material_Invoice WHERE Raw_Material_Name = ? AND "
                         "Location_Name = ?", material, store)
    on_hand = plant.decimal("SELECT SUM(Qty_On_Hand) FROM Raw_Material_Location WHERE Raw_Material_Name = ? AND "
                            "Location_Name = ?", material, store)
    total = plant.decimal("SELECT Total_Qty FROM Raw WHERE Raw_Material_Name = ?", material)
    locations = plant.decimal("SELECT SUM(Qty_On_Hand) FROM Raw_Material_Location WHERE Raw_Material_Name = ?",
                              material)
    return received - sold, on_hand, total, locations


def planned_batches(target, loss_factor):
    """Batches of 2000 for the target and its loss, one more than the nearest whole number."""
    with_loss = target + target * loss_factor / 100
    return int((with_loss / 2000).quantize(Decimal("1"), rounding="ROUND_HALF_UP")) + 1


def step2_estimate(screen, plant, day):
    """08:00 the planner runs the estimator for the customer's order: the estimate page opens, the product is
    made with the next run number, and the raw materials leave the production store by the estimate."""
    plant.walk_clock(screen, "08:00")
    day.setdefault("date", time.strftime("%Y-%m-%d"))
    day["store"] = plant.query("SELECT Name FROM Location WHERE Is_Default = ?", "Yes")[0][0]
    order = add_the_days_order(plant, day)
    materials = ingredients(plant)
    tables = ("Master_Product_Production", "Master_Order_Items", "seqnum", "Raw_Material_Expenses",
              "Production_Expenses", "Raw_Mat_Prod_Estimate", "Prod_Est_Expense", "Raw_Material_Received",
              "Raw_Material_Location", "Raw", "Package_Size")
    before = plant.snapshot(tables)
    last_run = int(plant.query("SELECT NEXTID FROM seqnum WHERE TABLENAME = ?", "PRODUCTION ITEM RUN NO")[0][0])
    opening = {name: store_figures(plant, name, day["store"]) for name, _, _ in materials}
    located = {name for (name,) in plant.query("SELECT Raw_Material_Name FROM Raw_Material_Location WHERE "
                                                "Location_Name = ?", day["store"])}

    pages = len(browser_pages())
    menu(screen, ["alt+p", "e"])
    wizard = screen.wait_window(ESTIMATOR_TITLE)
    time.sleep(1)
    screen.screenshot("estimator-dialog")
    # The order list holds every pending order item, by recipe, and the plant's history may leave some
    # pending on its last day: the day's order is picked by its place in the list.
    pending = [number for (number,) in plant.query(
        "SELECT Order_No FROM Master_Order_Items WHERE Status = ? ORDER BY Recipe_No, Family_Name, Product_Size, "
        "Package_Size", "Pending")]
    screen.click(wizard, *at(20, 180, dx=40, dy=26))  # an item of the order list, then the first and down
    screen.key("Home")
    for _ in range(pending.index(order["Order_No"])):
        screen.key("Down")
    screen.click(wizard, *at(20, 260, dx=10, dy=6))  # the production date ticked: today
    screen.click(wizard, *at(100, 260, dx=60))  # the person's list drops down, the name picks, a click closes
    screen.type(PLANNER)
    screen.click(wizard, *at(100, 260, dx=60))
    screen.screenshot("estimator-filled")
    screen.key("alt+o")
    page = wait_page(pages)
    picture_page(screen, "estimate-page", over=["Production Planning"])
    question_above_page(screen, "Production Planning", "estimate-question-over-page")
    close_page(screen, plant)
    answer(screen, "Production Planning", ["n"], "estimate-question")  # not only an estimate:
    answer(screen, "Update Stock Location", ["y"], "make-question")  # the product is made
    answer(screen, "Information Message", ["Return"], "stock-allocated")
    time.sleep(1)
    while screen.windows("Information Message"):  # materials now below their reorder level, if any
        answer(screen, "Information Message", ["Return"], "reorder-levels")
    check(not screen.windows("Warning Message") and not screen.windows("Error"), "no warning or error box")
    screen.wait_window(ESTIMATOR_TITLE, gone=True)
    screen.screenshot("estimator-done")

    run = str(last_run + 1)
    day.update(run=run, prod_date=day["date"], product=dict(PRODUCT), made_for=order,
               report_folder=os.path.dirname(page))
    target = ORDER_QTY
    loss = Decimal(str(plant.query("SELECT Loss_Factor FROM Master_Product WHERE Family_Name = ? AND Recipe_No = ? "
                                   "AND Product_Size = ? AND Family_Type = ?", PRODUCT["Family_Name"],
                                   PRODUCT["Recipe_No"], PRODUCT["Product_Size"], PRODUCT["Family_Type"])[0][0]))
    batches = planned_batches(target, loss)
    batched = Decimal(2000 * batches)
    needs = {name: (share * batched / 100, kept) for name, share, kept in materials}
    kept = [name for name, (_, k) in needs.items() if k]

    expenses = len(plant.query("SELECT Expense_Description FROM Production_Expenses WHERE prod_run_no = ?", run))
    changed_locations = sum(1 for name in kept if name in located) + sum(
        1 for name, (_, k) in needs.items() if not k and name in located and opening[name][1] != 0)
    expected = {"Master_Product_Production": (1, 0), "Master_Order_Items": (1, 1), "seqnum": (1, 1),
                "Raw_Material_Expenses": (len(needs), 0), "Raw_Material_Received": (len(needs), 0),
                "Raw_Material_Location": (len([n for n in needs if n not in located]) + changed_locations,
                                          changed_locations),
                "Raw": (len(kept), len(kept))}
    if expenses:
        expected["Production_Expenses"] = (expenses, 0)
    found = plant.snapshot(tables)
    from day_on_xvfb import check_changes, columns, page_text
    changes = check_changes(before, found, expected)

    item = dict(zip(columns(plant, "Master_Product_Production"), changes["Master_Product_Production"][0][0]))
    check((item["Prod_Run_No"], item["Prod_Date"], item["Family_Name"], int(item["Recipe_No"]), item["Product_Size"],
           int(item["Package_Size"]), item["Stock_Status"], item["Cust_No"], item["Order_No"],
           item["Person_Responsible"]) ==
          (run, day["date"], PRODUCT["Family_Name"], PRODUCT["Recipe_No"], PRODUCT["Product_Size"],
           PRODUCT["Package_Size"], "Not Transferred", order["Cust_No"], order["Order_No"], PLANNER),
          f"the made run {run} names the product, the order and the planner: {item}")
    check((Decimal(item["Qty_to_Produced"]), Decimal(item["Qty_Batched"]), int(item["Batches_Req"])) ==
          (target, batched, batches) and abs(Decimal(item["Waste_Planned"]) - target * loss / 100) <= CENT,
          f"run {run}: {target} to make, {batches} batches of 2000, {item['Waste_Planned']} lost at {loss} %")
    (_, new_seq), (_, old_seq) = [r for r in changes["seqnum"][0] if r[0] == "PRODUCTION ITEM RUN NO"][0], \
        [r for r in changes["seqnum"][1] if r[0] == "PRODUCTION ITEM RUN NO"][0]
    check(int(new_seq) == last_run + 1 and int(old_seq) == last_run, f"the run numbers moved on to {new_seq}")
    order_item = dict(zip(columns(plant, "Master_Order_Items"), changes["Master_Order_Items"][0][0]))
    check((order_item["Order_No"], order_item["Status"], order_item["Prod_Date"]) ==
          (order["Order_No"], "Active", day["date"]), f"the order item is active for the day: {order_item}")

    for name, (need, stock_kept) in needs.items():
        used = plant.decimal("SELECT Qty_Used FROM Raw_Material_Expenses WHERE prod_run_no = ? AND "
                             "Raw_Material_Name = ?", run, name)
        taken = plant.decimal("SELECT SUM(Qty_Received) FROM Raw_Material_Received WHERE Raw_Material_Name = ? AND "
                              "Supplier = ? AND Received_Date = ?", name, "PRODUCT ESTIMATOR", day["date"])
        check(abs(used - need) <= CENT and abs(taken + need) <= CENT,
              f"{name}: the run used {used} and the store gave {-taken} ({need:.3f} by the estimate)")
        by_receipts, on_hand, total, locations = store_figures(plant, name, day["store"])
        check(by_receipts == opening[name][0] + taken, f"{name}: the store's stock by its receipts "
              f"fell from {opening[name][0]} to {by_receipts}")
        if stock_kept:
            check(abs(on_hand - by_receipts) <= CENT and total == locations,
                  f"{name}: the store holds {on_hand} as its receipts say, the material {total} over its locations")
        else:
            check(on_hand == 0, f"{name}: no stock is kept, the store shows {on_hand}")
        plant.movements.append(("production", name, day["store"], taken))

    text = page_text(page)
    check(ESTIMATOR_TITLE in text and PRODUCT["Family_Name"] in text and all(name in text for name in needs),
          f"the estimate page {os.path.basename(page)} plans {PRODUCT['Family_Name']} with its raw materials")
    log(f"step 2: run {run} of {PRODUCT['Family_Name']} {PRODUCT['Product_Size']} for order {order['Order_No']}")


RUNS_FORM = "Master Product Production"
RUN_NO_FIELD = (250, 83)  # from the form's top-left corner
ACTUAL_TAB = (144, 34)
ACTUAL_PRODUCED_FIELD = (233, 153)
CANCEL_BUTTON = (466, -21)  # from the bottom-left corner
BLACK = (0, 0, 0)


def run_expenses_area(screen, form):
    """The rows of the run form's list of raw materials used, on the screen."""
    x, y, _, _ = screen.geometry(form)
    return (x + 20, y + 560, 440, 50)
QC_TITLE = "Lab / QC Production Data Entry Wizard"
QC_PERSON = "C LEE"
# Pallet 01 and 02 sampled: protein, fat, moisture, and the weight of a pallet.
SAMPLES = (("1", "42.5", "12.1", "9.4", "1000"), ("2", "42.9", "11.8", "9.2", None))
PACKED = (4, Decimal("4000"))


def run_of_the_day(plant, day):
    """The run step 2 made; without it (step 2 not in this day) the demo plant's latest made run."""
    if "run" in day:
        return day["run"], day["prod_date"], day["product"]
    run, prod_date, family, recipe, size, package = plant.query(
        "SELECT Prod_Run_No, Prod_Date, Family_Name, Recipe_No, Product_Size, Package_Size FROM "
        "Master_Product_Production WHERE Stock_Status = ? ORDER BY Prod_Date DESC, Prod_Run_No DESC",
        "Not Transferred")[0]
    return str(run), str(prod_date), {"Family_Name": family, "Recipe_No": int(recipe), "Product_Size": size,
                                      "Package_Size": int(package)}


def spec_status(plant, product, constituent, result):
    """The status the latest specification of the product gives the result (the wizard's rule), or None
    when it has no limits for the constituent."""
    rows = plant.query("SELECT Min_Value, Max_Value FROM Master_Product_Spec WHERE Recipe_No = ? AND Family_Name = ? "
                       "AND Product_Size = ? AND UPPER(Constituent) = ? ORDER BY Version_No DESC",
                       product["Recipe_No"], product["Family_Name"], product["Product_Size"], constituent.upper())
    if not rows:
        return None
    low, high = (Decimal(str(v or 0)) for v in rows[0])
    if low == 0 or high == 0:
        return "CHECK SPEC"
    if low <= result <= high:
        return "PASSED"
    return "CHECK DATA" if result == 0 else "FROC"


def step3_qc(screen, plant, day):
    """10:00 QC finds the run on its form and, from its QC button, enters two pallets' NIR results, their QC
    items and the run's packing."""
    from day_on_xvfb import check_changes, columns, page_text
    plant.walk_clock(screen, "10:00")
    run, prod_date, product = run_of_the_day(plant, day)
    items = plant.query("SELECT pq.Item_Name, pq.Min_Value, pq.Max_Value, pq.Target_Value, qc.Moisture FROM "
                        "Product_QC_Spec pq JOIN Quality_Control_Item qc ON qc.Item_Name = pq.Item_Name WHERE "
                        "pq.Recipe_No = ? AND pq.Family_Name = ? AND pq.Product_Size = ? ORDER BY qc.Order_Wizard",
                        product["Recipe_No"], product["Family_Name"], product["Product_Size"])
    # The run's moisture is the first pallet's: its NIR figure, unless a QC item measures moisture, whose
    # result (the last such item entered) then stands for the run.
    run_moisture = Decimal(SAMPLES[0][3])
    for _, _, _, target, is_moisture in items:
        if str(is_moisture or "").upper() == "YES":
            run_moisture = Decimal(str(target)).quantize(Decimal("0.01"))
    company = plant.query("SELECT Name FROM Company WHERE Report_By = ?", "Yes")
    suppliers = plant.query("SELECT Supplier_Code FROM Supplier WHERE Report_By = ?", "Yes")
    new_supplier = not suppliers and not plant.query("SELECT Supplier_Code FROM Supplier WHERE Supplier_Name = ?",
                                                     company[0][0] if company else "")
    tables = ("NIR_Result", "Production_QC", "QC_Results", "Master_Product_Production", "Master_Product_Packing",
              "seqnum", "Staff", "Supplier")
    before = plant.snapshot(tables)
    record_id = int(plant.query("SELECT NEXTID FROM seqnum WHERE TABLENAME = ?", "NIR_Result")[0][0])

    menu(screen, ["alt+d", "r"])
    form = screen.wait_window(RUNS_FORM)
    time.sleep(1)
    screen.screenshot("runs-form")
    screen.click(form, *RUN_NO_FIELD)
    screen.type(run)
    screen.key("alt+f")  # one run of that number: the form shows it
    time.sleep(2)
    shown = screen.count_colour(screen.screenshot("run-form"), run_expenses_area(screen, form), BLACK)
    check(shown > 40, f"the form shows run {run} with its raw materials ({shown} text pixels)")
    # The run is off the line: what it made is recorded on its Actual page before QC samples its pallets
    # (stock cannot be posted without it).
    screen.click(form, *ACTUAL_TAB)
    screen.click(form, *ACTUAL_PRODUCED_FIELD)
    screen.type(str(PACKED[1]))
    screen.screenshot("run-actual-typed")
    screen.key("alt+s")
    made = "SELECT Actual_Produced FROM Master_Product_Production WHERE Prod_Run_No = ? AND Prod_Date = ?"
    for _ in range(25):
        if plant.query(made, run, prod_date)[0][0] is not None:
            break
        time.sleep(0.2)
    screen.screenshot("run-actual-stored")
    check(not screen.windows("Error") and plant.decimal(made, run, prod_date) == PACKED[1],
          f"run {run} made {PACKED[1]}, stored from its form")
    pages = len(browser_pages())
    screen.key("alt+q")
    wizard = screen.wait_window(QC_TITLE)
    time.sleep(1)
    values = os.path.join(day["report_folder"], "~FLDVALS.TMP") if "report_folder" in day else None
    if values and os.path.exists(values):
        with open(values, errors="replace") as held:
            check(run in held.read(), "the run's form handed its record to the wizard in ~FLDVALS.TMP")
    screen.screenshot("qc-sample-dialog")

    pallet, protein, fat, moisture, weight = SAMPLES[0]
    screen.click(wizard, *at(260, 20, dx=30, dy=26))  # the newest production record: the day's run
    screen.click(wizard, *at(20, 50, dx=10, dy=6))  # the sample date ticked: today
    for x, y, text in ((20, 170, pallet), (20, 200, protein), (100, 200, fat), (180, 200, moisture),
                       (260, 200, weight)):
        screen.click(wizard, *at(x, y))
        screen.type(text)
    screen.click(wizard, *at(20, 230, dx=60))
    screen.type(QC_PERSON)
    screen.click(wizard, *at(20, 230, dx=60))
    screen.screenshot("qc-sample-filled")
    screen.key("alt+p")
    # The product's specification judges each constituent (its names in any letter case); for one it has no
    # limits for, QC chooses the status in the wizard's box.
    chosen = {}
    for constituent, value in zip(("Protein", "Fat", "Moisture"), (protein, fat, moisture)):
        chosen[constituent] = spec_status(plant, product, constituent, Decimal(value))
        if chosen[constituent]:
            continue
        screen.wait_window("No Product Spec")
        time.sleep(0.5)
        screen.type("PASSED")  # into the status list's edit, which has the focus
        screen.screenshot(f"qc-status-{constituent.lower()}")
        screen.key("Return")
        time.sleep(1)
        chosen[constituent] = "PASSED"

    def qc_items(name):
        screen.wait_window("Quality Control Wizard")
        time.sleep(0.8)  # the first result's edit has the focus
        for n, (_, _, _, target, _) in enumerate(items):
            if n:
                screen.key("Tab")
            screen.type(f"{Decimal(str(target)):.2f}")
        screen.screenshot(name)
        screen.key("Return")
        screen.wait_window("Quality Control Wizard", gone=True, seconds=10)

    if items:
        qc_items("qc-items-pallet-01")
    pallet, protein, fat, moisture, _ = SAMPLES[1]
    screen.wait_window("Next Pallet No Wizard")
    time.sleep(0.8)  # the pallet number's edit has the focus
    for text in (pallet, protein, fat, moisture):
        screen.type(text)
        screen.key("Tab")
    screen.key("Tab", "space")  # past the weight, which stays as it was: the last pallet tested
    screen.screenshot("qc-next-pallet")
    screen.key("alt+p")
    if items:
        qc_items("qc-items-pallet-02")
    screen.wait_window("Last Pallet")
    time.sleep(0.8)  # the pallets used has the focus
    screen.type(str(PACKED[0]))
    screen.key("Tab")
    screen.type(str(PACKED[1]))
    screen.screenshot("qc-packing")
    screen.key("Return")
    answer(screen, "Run Report", ["y"], "qc-run-report")
    page = wait_page(pages)
    picture_page(screen, "qc-page")
    close_page(screen, plant)
    screen.wait_window(QC_TITLE, gone=True, seconds=20)

    constituents = 3 * len(SAMPLES)
    expected = {"NIR_Result": (constituents, 0), "Production_QC": (3, 0), "QC_Results": (len(items) * len(SAMPLES), 0),
                "Master_Product_Production": (1, 1), "Master_Product_Packing": (PACKED[0], 0), "seqnum": (1, 1)}
    if not expected["QC_Results"][0]:
        del expected["QC_Results"]
    if not any(row[0] == QC_PERSON for row in before["Staff"]):
        expected["Staff"] = (1, 0)
    if new_supplier:
        expected["Supplier"] = (1, 0)
    changes = check_changes(before, plant.snapshot(tables), expected)

    nir = plant.query("SELECT Record_Id, Pallet_No, MP_Constituent, Result, Prod_Run_No FROM NIR_Result WHERE "
                      "Prod_Run_No = ? ORDER BY Record_Id", run)
    wanted = [(pallet_no.zfill(2), name, Decimal(value)) for pallet_no, *results, _ in SAMPLES
              for name, value in zip(("Protein", "Fat", "Moisture"), results)]
    check([(r[1], r[2], Decimal(str(r[3])).quantize(Decimal("0.1"))) for r in nir] == wanted and
          [r[0] for r in nir] == list(range(record_id, record_id + constituents)),
          f"run {run}'s NIR results, one row a constituent and pallet, numbered from {record_id}: {nir}")
    statuses = plant.query("SELECT Item_Name, Quality_Status FROM Production_QC WHERE Prod_Run_No = ? ORDER BY "
                           "Item_Name", run)
    check(statuses == sorted(chosen.items()),
          f"the first pallet's statuses, by its specification or as QC chose them: {statuses}")
    if items:
        results = plant.query("SELECT Item_Name, Pallet_No, Result_Value, QC_Status, Record_Id FROM QC_Results "
                              "WHERE Record_Id IN (?, ?)", record_id + 2, record_id + constituents - 1)
        check(len(results) == len(items) * len(SAMPLES) and all(r[3] == "PASSED" for r in results),
              f"the QC items of both pallets passed, under each pallet's last NIR row: {results}")
    row = dict(zip(columns(plant, "Master_Product_Production"), changes["Master_Product_Production"][0][0]))
    check(row["Prod_Run_No"] == run and int(row["TotalPallets"]) == PACKED[0] and
          Decimal(row["Moisture"]) == run_moisture and Decimal(row["Actual_Produced"]) == PACKED[1] and
          row["Last_Update_Date"] == day["date"],
          f"run {run} holds what it made, its pallet count and the first pallet's moisture: "
          f"{row['Actual_Produced']}, {row['TotalPallets']}, {row['Moisture']}")
    packed = plant.query("SELECT Pallet_No, Pallet_Weight, Quality_Status, Date_Packed FROM Master_Product_Packing "
                         "WHERE Prod_Run_No = ? ORDER BY Pallet_No", run)
    check([(int(p), Decimal(str(w)).quantize(CENT), s, str(d)) for p, w, s, d in packed] ==
          [(n, Decimal(SAMPLES[0][4]).quantize(CENT), "PASSED", day["date"]) for n in range(1, PACKED[0] + 1)],
          f"the run's {PACKED[0]} pallets are packed at the sampled pallet's weight: {packed}")
    text = page_text(page)
    check("Wizard Data Entries" in text and run in text and chosen["Protein"] in text,
          f"the entries page {os.path.basename(page)} lists the run's samples")
    day.update(pallets=PACKED[0], produced=PACKED[1])
    screen.click(form, CANCEL_BUTTON[0], screen.geometry(form)[3] + CANCEL_BUTTON[1])
    screen.wait_window(RUNS_FORM, gone=True, seconds=10)
