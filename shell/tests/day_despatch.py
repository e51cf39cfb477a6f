"""The afternoon of the day at the plant (shell/tests/day_on_xvfb.py): the day's production goes to stock, a
customer's delivery docket is printed, and the extruder's log is uploaded.  Each step works through korvel's
menus, forms and RUN buttons on the X display, compares the tables it touches with a snapshot taken before it,
checks the rows and figures it must write and the file or page it made, and appends its stock movements to
plant.movements for the end of the day's reconciliation (`reconcile_products`).

What leaves the plant is counted as the plant's despatch office counts it: a finished product's stock in the
warehouse is what its runs transferred there less what printed dockets took out (returns come back)."""
import glob
import html
import os
import struct
import time
from decimal import Decimal

import day_on_xvfb as day_desk
from xvfb_desk import MAIN_TITLE, check, log

# The product's identifying values, as stock is counted by them.
RUNS_FORM = "Master Product Production"
PRODUCT = ("Recipe_No", "Family_Name", "Family_Type", "Product_Size", "Package_Size")
RUN_VALUES = ("Prod_Run_No", "Prod_Date") + PRODUCT


def walk_to(screen, plant, hhmm):
    """The hours pass with the clerk at korvel's desk: its main window is clicked first (a page read in the
    browser took the focus), so the walk's key presses reach korvel and the idle time-out sees the desk used."""
    main = screen.windows(MAIN_TITLE)[0]
    x, y, width, _ = screen.geometry(main)
    screen.xdotool("mousemove", str(x + width - 120), str(y + 10), "click", "1")
    time.sleep(0.5)
    plant.walk_clock(screen, hhmm)


def number(value):
    return Decimal(str(value if value not in (None, "") else 0))


def same_product(plant, table, product, extra="", values=()):
    """The WHERE of a product's rows (numbers compared as numbers, so either database's types match)."""
    recipe, family, kind, size, package = product
    return (f"{table} WHERE Family_Name = ? AND Family_Type = ? AND Product_Size = ? AND Recipe_No = ? AND "
            f"Package_Size = ?{extra}", (family, kind, size, int(recipe), int(package)) + tuple(values))


def finished_stock(plant, product):
    """What the product has in the warehouses: transferred in, less printed deliveries, plus their returns."""
    where, values = same_product(plant, "Master_Product_Transfer", product)
    transferred = plant.decimal(f"SELECT SUM(Qty_Transfered) FROM {where}", *values)
    where, values = same_product(plant, "Delivery_Docket", product, " AND Status = ?", ("Printed",))
    delivered = plant.decimal(f"SELECT SUM(Qty_Delivered) FROM {where}", *values)
    returned = plant.decimal(f"SELECT SUM(Qty_Returned) FROM {where}", *values)
    return transferred - delivered + returned


def product_of(row):
    recipe, family, kind, size, package = row
    return (int(number(recipe)), family, kind, size, int(number(package)))


def note_opening(plant, day, product):
    """The product's stock before the day's first movement of it, for the reconciliation."""
    day.setdefault("opening_products", {})
    if product not in day["opening_products"]:
        day["opening_products"][product] = finished_stock(plant, product)


def rows_as_dicts(plant, table, rows):
    names = day_desk.columns(plant, table)
    return [dict(zip(names, row)) for row in rows]


# --- Step 4 ----------------------------------------------------------------------------------------------

# Where the production clerk clicks on the production run's form, from the window's top-left corner.
RUN_FIELDS = {"Prod_Run_No": (246, 84), "Actual_Produced": (232, 153)}
RUN_TABS = {"Run": (33, 34), "Actual": (144, 34)}


def stand_in_for_the_planner(plant, day):
    """The run the planner made this morning (step 2, day["run"]).  Until that step hands its run over, a run
    the demo plant planned for a customer's order stands in for it: marked made and waiting for stock, as the
    estimator's making leaves a run."""
    if day.get("run"):
        return day["run"]
    rows = plant.query("SELECT Prod_Run_No FROM Master_Product_Production WHERE Stock_Status = ? AND Cust_No IS NOT "
                       "NULL AND Cust_No <> ? ORDER BY Prod_Date, Prod_Run_No", "Estimate", "A0001")
    check(rows, "the demo plant has a run planned for a customer's order")
    plant.query("UPDATE Master_Product_Production SET Stock_Status = ? WHERE Prod_Run_No = ?", "Not Transferred",
                rows[0][0])
    return rows[0][0]


def record_produced(screen, plant, run):
    """The production clerk records on the run's form what the run produced: the weight of its packed pallets
    (QC's packing, step 3), or the planned quantity when nothing was packed yet."""
    packed = plant.decimal("SELECT SUM(Pallet_Weight) FROM Master_Product_Packing WHERE Prod_Run_No = ?", run)
    planned = plant.decimal("SELECT Qty_to_Produced FROM Master_Product_Production WHERE Prod_Run_No = ?", run)
    produced = packed if packed > 0 else planned
    recorded = plant.query("SELECT Actual_Produced FROM Master_Product_Production WHERE Prod_Run_No = ?", run)
    if recorded and recorded[0][0] is not None and number(recorded[0][0]) == produced:
        log(f"run {run}: QC recorded what it produced already ({produced})")
        return produced
    before = plant.snapshot(("Master_Product_Production",))
    day_desk.menu(screen, ["alt+d", "r"])
    form = screen.wait_window(RUNS_FORM)
    time.sleep(1)
    screen.click(form, *RUN_FIELDS["Prod_Run_No"])
    screen.type(run)
    screen.key("alt+f")
    time.sleep(1.5)
    found = screen.windows(f"Found: {RUNS_FORM} list")
    if found:  # a run number used again on another day: the clerk takes the first, the latest made
        screen.click(found[0], 60, 45)
        screen.key("Return")
        screen.wait_window(f"Found: {RUNS_FORM} list", gone=True)
    time.sleep(1)
    screen.screenshot("run-found")
    screen.click(form, *RUN_TABS["Actual"])
    screen.click(form, *RUN_FIELDS["Actual_Produced"])
    screen.key("ctrl+a", "BackSpace")
    screen.type(f"{produced}")
    screen.screenshot("run-produced")
    screen.key("alt+s")
    query = "SELECT Actual_Produced FROM Master_Product_Production WHERE Prod_Run_No = ?"
    deadline = time.time() + 10
    while time.time() < deadline and number(plant.query(query, run)[0][0]) != produced:
        time.sleep(0.3)
    screen.screenshot("run-stored")
    check(not screen.windows("Error"), "no error box after the store")
    found = day_desk.check_changes(before, plant.snapshot(("Master_Product_Production",)),
                                   {"Master_Product_Production": (1, 1)})
    row = rows_as_dicts(plant, "Master_Product_Production", found["Master_Product_Production"][0])[0]
    check(row["Prod_Run_No"] == run and number(row["Actual_Produced"]) == produced and
          row["Stock_Status"] == "Not Transferred", f"run {run} produced {produced} and waits for stock")
    day_desk.menu_close(screen, form)
    return produced


def step4_posting(screen, plant, day):
    """12:00 the day's run goes to stock: the production clerk records what it produced on its form, and the
    manager's stock report (MPSTOCK) puts every run waiting for stock ('Not Transferred') into
    Master_Product_Runs and transfers it into the default warehouse before it lists the stock."""
    walk_to(screen, plant, "12:00")
    run = stand_in_for_the_planner(plant, day)
    produced = record_produced(screen, plant, run)
    waiting = plant.query(f"SELECT {', '.join(RUN_VALUES)}, Actual_Produced FROM Master_Product_Production "
                          "WHERE Stock_Status = ?", "Not Transferred")
    mine = [r for r in waiting if r[0] == run]
    check(len(mine) == 1, f"the day's run {run} is one of the {len(waiting)} runs waiting for stock")
    runs_before = {(r[0], r[1]) + product_of(r[2:7]) for r in plant.query(
        f"SELECT {', '.join(RUN_VALUES)} FROM Master_Product_Runs")}
    transfers_before = {(r[0],) + product_of(r[1:6]) for r in plant.query(
        f"SELECT Prod_Run_No, {', '.join(PRODUCT)} FROM Master_Product_Transfer")}
    new_runs = [r for r in waiting if (r[0], r[1]) + product_of(r[2:7]) not in runs_before]
    new_transfers = [r for r in waiting if (r[0],) + product_of(r[2:7]) not in transfers_before]
    warehouse = plant.query("SELECT Name FROM Warehouse WHERE is_default = ?", "Yes")
    check(len(warehouse) == 1, f"the plant has one default warehouse: {warehouse}")
    warehouse = warehouse[0][0]
    for r in new_transfers:
        note_opening(plant, day, product_of(r[2:7]))
    tables = ("Master_Product_Production", "Master_Product_Runs", "Master_Product_Transfer", "Warehouse", "seqnum")
    before = plant.snapshot(tables)
    sequence = int(plant.query("SELECT nextid FROM seqnum WHERE tablename = ?", "Master_Product_Transfer")[0][0])

    page = day_desk.run_report(screen, plant, ["alt+e", "s"], "stock-posting")
    day_desk.render_page(screen, page, "stock-posting")
    expected = {}
    if new_runs:
        expected["Master_Product_Runs"] = (len(new_runs), 0)
    if new_transfers:
        expected["Master_Product_Transfer"] = (len(new_transfers), 0)
        expected["seqnum"] = (1, 1)
    found = day_desk.check_changes(before, plant.snapshot(tables), expected)

    # The day's run: one stock run and one transfer of what it produced into the default warehouse, numbered
    # from the transfer sequence, which moved on by the transfers made.
    runs = [r for r in rows_as_dicts(plant, "Master_Product_Runs", found.get("Master_Product_Runs", ([], []))[0])
            if r["Prod_Run_No"] == run]
    check(len(runs) == 1 and number(runs[0]["Qty_Produced"]) == produced and int(number(runs[0]["Next_Seq_No"])) == 1,
          f"the run is in stock with what it produced, {produced}: {runs}")
    transfers = rows_as_dicts(plant, "Master_Product_Transfer", found.get("Master_Product_Transfer", ([], []))[0])
    numbers = sorted(int(number(t["Next_Seq_Num"])) for t in transfers)
    check(numbers == list(range(sequence, sequence + len(new_transfers))),
          f"the transfers are numbered {numbers} from the sequence's {sequence}")
    mine_moved = [t for t in transfers if t["Prod_Run_No"] == run]
    check(len(mine_moved) == 1 and number(mine_moved[0]["Qty_Transfered"]) == produced and
          mine_moved[0]["Warehouse_Name"] == warehouse and mine_moved[0]["Transfer_Date"] == mine[0][1],
          f"the run's {produced} moved into the default warehouse {warehouse}: {mine_moved}")
    check(all(t["Warehouse_Name"] == warehouse for t in transfers), "every posted run went to the default warehouse")
    now = plant.query("SELECT nextid FROM seqnum WHERE tablename = ?", "Master_Product_Transfer")[0][0]
    check(int(now) == sequence + len(new_transfers), f"the transfer sequence moved on to {now}")
    text = day_desk.page_text(page)
    check(f" {produced:,.2f} {warehouse} {run} " in text,
          f"the stock page lists the day's run {run} with its {produced:,.2f} in {warehouse}")
    for t in transfers:
        product = product_of([t[c] for c in PRODUCT])
        plant.movements.append(("posting", product, t["Warehouse_Name"], number(t["Qty_Transfered"])))
    day["run"] = run
    day["product"] = product_of(mine[0][2:7])


# Where the despatch clerk clicks on the allocations form, from the window's top-left corner.
ALLOCATIONS_FORM = "Master Order Qty Allocated"
ALLOCATION_FIELDS = {"Cust_no": (385, 62), "Order_No": (385, 85), "Prod_Run_No": (246, 62)}
ALLOCATION_TABS = {"Allocation": (40, 34), "Run": (101, 34)}
ALLOCATION_RUN_BUTTON = (122, 494)  # "Locations"
STOCK_LOCATION = "Stock Location Wizard"
STOCK_LOCATION_HEADINGS = ["Run No", "Qty Transfered", "Warehouse Name"]


def the_runs_allocation(plant, day):
    """The allocation of the day's run to a customer's order: the sales office's own (when its step made one),
    else the stand-in's."""
    query = ("SELECT Cust_no, Order_No, Order_Date, Prod_Run_No, Recipe_No, Family_Name, Family_Type, "
             "Product_Size, Package_Size FROM Master_Order_Qty_Allocated WHERE Prod_Run_No = ? ORDER BY "
             "Date_Allocated DESC, Time_Allocated DESC")
    rows = plant.query(query, day["run"])
    if not rows:
        allocate_the_run(plant, day)
        rows = plant.query(query, day["run"])
    check(rows, f"run {day['run']} is allocated to an order")
    return rows[0]


def step4_stock_location(screen, plant, day):
    """13:30 where the day's run lies: once the run is allocated to a customer's order, the despatch clerk
    opens the allocation on its form (Sales, Allocations) and asks the stock location wizard (the form's
    Locations button, so the field-values file carries the allocation) where its product was put to stock.  The
    wizard's list shows every run of the product with what it transferred and into which warehouse: the day's
    run with what it produced in the default warehouse.  It changes nothing."""
    walk_to(screen, plant, "13:30")
    run = day["run"]
    cust, order, _, _, *product = the_runs_allocation(plant, day)
    product = product_of(product)
    where, values = same_product(plant, "Master_Product_Transfer", product)
    stored = plant.query(f"SELECT Prod_Run_No, SUM(Qty_Transfered), Warehouse_Name FROM {where} GROUP BY "
                         "Prod_Run_No, Qty_Transfered, Warehouse_Name", *values)
    produced = number(plant.query("SELECT Actual_Produced FROM Master_Product_Production WHERE Prod_Run_No = ?",
                                  run)[0][0])
    warehouse = plant.query("SELECT Name FROM Warehouse WHERE is_default = ?", "Yes")[0][0]
    tables = ("Master_Order_Qty_Allocated", "Master_Product_Transfer", "Master_Product_Runs",
              "Master_Product_Production", "Warehouse", "seqnum")
    before = plant.snapshot(tables)

    day_desk.menu(screen, ["alt+s", "a"])
    form = screen.wait_window(ALLOCATIONS_FORM)
    time.sleep(1)
    screen.screenshot("allocations-form")
    for field, text in (("Cust_no", cust), ("Order_No", order)):
        screen.click(form, *ALLOCATION_FIELDS[field])
        screen.type(text)
    screen.click(form, *ALLOCATION_TABS["Run"])
    screen.click(form, *ALLOCATION_FIELDS["Prod_Run_No"])
    screen.type(run)
    screen.key("alt+f")
    time.sleep(1.5)
    found = screen.windows(f"Found: {ALLOCATIONS_FORM} list")
    if found:  # the run allocated to the order twice: the clerk takes the latest
        screen.click(found[0], 60, 45)
        screen.key("Return")
        screen.wait_window(f"Found: {ALLOCATIONS_FORM} list", gone=True)
    time.sleep(1)
    screen.click(form, *ALLOCATION_TABS["Allocation"])  # the order and the product the run went to
    screen.screenshot("allocation")
    screen.click(form, *ALLOCATION_RUN_BUTTON)
    dialog = screen.wait_window(STOCK_LOCATION, 30)
    time.sleep(1)
    screen.screenshot("stock-location")
    headings, lines = plant.list_view(screen, STOCK_LOCATION)

    # The list: one line per run, quantity and warehouse of the product, as the transfers add up, the day's
    # run among them with what it produced in the default warehouse.
    check(headings == STOCK_LOCATION_HEADINGS, f"the list's columns are {headings}")
    shown = sorted((r, number(q), w) for r, q, w in lines)
    wanted = sorted((r, number(q), w) for r, q, w in stored)
    check(shown == wanted, f"the list shows the {len(wanted)} transfers of {product[1]} {product[3]}: {shown}")
    check((run, produced, warehouse) in shown, f"the day's run {run} lies in {warehouse} with its {produced}")
    screen.xdotool("windowactivate", str(dialog))
    screen.key("alt+c")
    screen.wait_window(STOCK_LOCATION, gone=True)
    day_desk.check_changes(before, plant.snapshot(tables), {})
    day_desk.menu_close(screen, form)


# --- Step 5 ----------------------------------------------------------------------------------------------

# Where a clerk clicks on the orders form, from the window's top-left corner.
ORDER_FIELDS = {"Cust_No": (387, 37), "Order_No": (387, 60)}
ORDER_RUN_BUTTON = (122, 305)  # "Docket"


def emf_texts(path):
    """The texts an enhanced metafile draws, in order: (x, y, text) of each EMR_EXTTEXTOUTW record."""
    with open(path, "rb") as source:
        data = source.read()
    texts, at = [], 0
    while at + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, at)
        if size < 8:
            break
        if kind == 84:  # EMR_EXTTEXTOUTW: bounds, mode, scales, then the EMRTEXT
            x, y, chars, offset = struct.unpack_from("<iiII", data, at + 36)
            texts.append((x, y, data[at + offset:at + offset + 2 * chars].decode("utf-16-le")))
        at += size
    return texts


def docket_page(screen, texts, name):
    """The printed docket as a picture: its lines in a fixed-pitch page drawn by chromium."""
    folder = os.path.join(os.path.dirname(screen.shots), "day-docket")
    os.makedirs(folder, exist_ok=True)
    page = os.path.join(folder, f"{name}.htm")
    lines = "\n".join(html.escape(t) for _, _, t in texts)
    with open(page, "w") as out:
        out.write("<html><body style='background:#fff'><pre style='font:13px \"Courier New\",monospace'>"
                  f"{lines}</pre></body></html>\n")
    return day_desk.render_page(screen, page, name)


def allocate_the_run(plant, day):
    """The sales office allocates the day's run to the order it was made for (13:30), as the allocation form
    would write it: the open item of that order; a run made for stock goes to the first open item of the same
    product, or else to the first open item of any order.  Until the sales office's own step hands its order
    over (day["order"]), this stands in for it.  Returns the allocation: its item and the quantity allocated."""
    run = day["run"]
    made = rows_as_dicts(plant, "Master_Product_Production", plant.query(
        "SELECT * FROM Master_Product_Production WHERE Prod_Run_No = ?", run))[0]
    where, values = same_product(plant, "Master_Order_Items", day["product"],
                                 " AND Cust_No = ? AND Order_No = ? AND Order_Date = ? AND Status = ?",
                                 (made["Cust_No"], made["Order_No"], made["Order_Date"], "Active"))
    items = rows_as_dicts(plant, "Master_Order_Items", plant.query(f"SELECT * FROM {where}", *values))
    where, values = same_product(plant, "Master_Order_Items", day["product"], " AND Status = ? AND Cust_No <> ?",
                                 ("Active", "A0001"))
    items += rows_as_dicts(plant, "Master_Order_Items", plant.query(
        f"SELECT * FROM {where} ORDER BY Order_Date, Order_No, Seq_Number", *values))
    items += rows_as_dicts(plant, "Master_Order_Items", plant.query(
        "SELECT * FROM Master_Order_Items WHERE Status = ? AND Cust_No <> ? ORDER BY Order_Date, Order_No, "
        "Seq_Number", "Active", "A0001"))
    check(items, f"an open order item takes run {run}")
    item = items[0]
    cust, order, order_date = item["Cust_No"], item["Order_No"], item["Order_Date"]
    quantity = min(number(item["Qty_Ordered"]), number(made["Actual_Produced"]))
    inv_seq = int(number(plant.query("SELECT MAX(Inv_Seq) FROM Delivery_Docket")[0][0])) + 1
    recipe, family, kind, size, package = day["product"]
    plant.query("INSERT INTO Master_Order_Qty_Allocated (Cust_no, Order_No, Name, RN_Family_Name, RN_Family_Type, "
                "Warehouse_Name, Order_Date, Date_Allocated, Seq_Number, Inv_Seq, Package_Size, RN_Package_Size, "
                "Recipe_No, Family_Name, Family_Type, Product_Size, Qty_to_Allocate, RN_Recipe_No, RN_Product_Size, "
                "Prod_Run_No, Time_Allocated, Prod_Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?)", cust, order, item["Name"], family, kind, "DESPATCH", order_date, day_desk.DAY,
                int(number(item["Seq_Number"])), inv_seq, package, package, recipe, family, kind, size,
                str(quantity), recipe, size, run, "13:30:00", made["Prod_Date"])
    day["allocation"] = {"item": item, "quantity": quantity, "inv_seq": inv_seq}
    return day["allocation"]


def stand_in_for_the_sales_office(plant, day):
    """The order whose docket is printed, with its delivery waiting to print: the day's run allocated to an
    order (`allocate_the_run`, at 13:30 unless the noon step did it) and the delivery's docket line entered
    (day["order"] when the sales office's own step hands it over).  Until then those two rows are written
    here, as the order's forms would write them."""
    if day.get("order"):
        return day["order"]
    allocation = day.get("allocation") or allocate_the_run(plant, day)
    item, quantity, inv_seq = allocation["item"], allocation["quantity"], allocation["inv_seq"]
    cust, order, order_date = item["Cust_No"], item["Order_No"], item["Order_Date"]
    location = plant.query("SELECT Location_Name FROM cust_location WHERE Cust_No = ?", cust)[0][0]
    recipe, family, kind, size, package = day["product"]
    pallets = max(1, int(quantity / 1000))
    plant.query("INSERT INTO Delivery_Docket (Cust_No, Name, Order_No, Order_Date, Seq_Number, Inv_Seq, Status, "
                "Recipe_No, Family_Name, Family_Type, Product_Size, Package_Size, Pallets_In, Pallets_Out, "
                "Qty_Delivered, Qty_Returned, No_Bags, Delivered_Date, Shipping_Carrier, Carrier_Name, "
                "Location_Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                cust, item["Name"], order, order_date, int(number(item["Seq_Number"])), inv_seq, "Active", recipe,
                family, kind, size, package, 0, pallets, str(quantity), "0", int(quantity / package), day_desk.DAY,
                "LINFOX", "LINFOX", location)
    return cust, order, order_date


def step5_docket(screen, plant, day):
    """14:00 the despatch clerk prints the delivery docket of a customer's order from the order's form (its
    RUN button, so the field-values file carries the order): the waiting lines are stamped with the docket
    number, the docket goes to the printer (a metafile here: KORVEL_PRINT_METAFILE) and the stock falls by
    what left."""
    walk_to(screen, plant, "14:00")
    cust, order, order_date = stand_in_for_the_sales_office(plant, day)
    where = "Cust_No = ? AND Order_No = ? AND Order_Date = ?"
    lines = rows_as_dicts(plant, "Delivery_Docket", plant.query(
        f"SELECT * FROM Delivery_Docket WHERE {where} AND Status = ?", cust, order, order_date, "Active"))
    check(lines, f"order {order} of {cust} has {len(lines)} docket lines waiting")
    for line in lines:
        note_opening(plant, day, product_of([line[c] for c in PRODUCT]))
    docket = int(plant.query("SELECT Next_Docket_No FROM Docket_No WHERE Table_Name = ?", "DOCKET")[0][0])
    name = plant.query("SELECT Name FROM Customer WHERE Cust_No = ?", cust)[0][0]
    stock_before = {p: finished_stock(plant, p) for p in day["opening_products"]}
    tables = ("Delivery_Docket", "Docket_No", "Master_Order_Items", "Master_Orders", "Customer",
              "Master_Order_Qty_Allocated")
    before = plant.snapshot(tables)
    if os.path.exists(plant.printed):
        os.remove(plant.printed)

    day_desk.menu(screen, ["alt+s", "o"])
    form = screen.wait_window("Master Orders")
    time.sleep(1)
    screen.screenshot("orders-form")
    for field, text in (("Cust_No", cust), ("Order_No", order)):
        screen.click(form, *ORDER_FIELDS[field])
        screen.type(text)
    screen.key("alt+f")
    time.sleep(1.5)
    found = screen.windows("Found: Master Orders list")
    if found:  # the same order number on another date: the clerk takes the order of the docket's date
        screen.screenshot("orders-found")
        screen.click(found[0], 60, 45)
        screen.key("Return")
        screen.wait_window("Found: Master Orders list", gone=True)
    time.sleep(1)
    screen.screenshot("order")
    screen.click(form, *ORDER_RUN_BUTTON)
    screen.wait_window("Print these Order Items", 30)
    time.sleep(1)
    screen.screenshot("docket-confirm")
    screen.key("alt+p")
    deadline = time.time() + 45
    while time.time() < deadline and plant.query(
            f"SELECT COUNT(*) FROM Delivery_Docket WHERE {where} AND Status = ?", cust, order, order_date,
            "Active")[0][0]:
        time.sleep(0.5)
    deadline = time.time() + 20
    while time.time() < deadline and not os.path.exists(plant.printed):
        time.sleep(0.5)
    time.sleep(1)
    screen.screenshot("docket-printed")
    check(not screen.windows("SQL Error") and not screen.windows("Print Error"), "no error box after printing")

    # The docket on paper: the header with the customer and order, a line per allocation with its run, the
    # shipping details and the signature block.
    check(os.path.exists(plant.printed), f"the docket was printed into {plant.printed}")
    texts = emf_texts(plant.printed)
    printed = [t for _, _, t in texts]
    docket_page(screen, texts, "docket")
    check(printed[0].startswith(f" Cust No  : {cust[:6]:<6}  Date : {day_desk.DAY_SHOWN} Time : 14:00"),
          f"the docket's first line names the customer and the walked clock: {printed[0]!r}")
    check(f" Customer :  {name}" in printed, f"the docket names {name}")
    check(any(t.startswith(" Order No :  " + order) for t in printed), f"the docket names order {order}")
    allocations = plant.query(
        "SELECT Prod_Run_No, Qty_to_Allocate FROM Master_Order_Qty_Allocated WHERE Cust_no = ? AND Order_No = ? "
        "AND Order_Date = ?", cust, order, order_date)
    for line in lines:
        check(any(t.startswith(f" {line['Family_Name'][:21]:<21} {line['Family_Type'][:12]:<12}") and
                  f"{number(line['Qty_Delivered']):8.2f}" in t for t in printed),
              f"the docket prints {line['Family_Name']} with the {line['Qty_Delivered']} delivered")
    runs = {r for r, _ in allocations}
    check(any(r and r in t for t in printed for r in runs), f"the item lines name their runs {sorted(runs)}")
    if any(line["Shipping_Carrier"] for line in lines):
        check(any(t.startswith(" SHIPPING CARRIER   : ") for t in printed), "the docket gives the shipping details")
    check(printed[-1].startswith(" Received in Good Order ....") or len(printed) > 45,
          "the docket ends with the signature block (or runs over a page)")

    # The rows: the waiting lines printed under the docket number, the next docket number one on, the items'
    # and the order's status and the customer's pallets as the dockets add up; allocations unchanged.
    after = plant.snapshot(tables)
    expected = {"Delivery_Docket": (len(lines), len(lines)), "Docket_No": (1, 1)}
    items = plant.query(f"SELECT Seq_Number, Qty_Ordered, Status FROM Master_Order_Items WHERE {where}",
                        cust, order, order_date)
    for seq, ordered, _ in items:
        moved = plant.decimal("SELECT SUM(Qty_Delivered) - SUM(Qty_Returned) FROM Delivery_Docket WHERE "
                              f"{where} AND Seq_Number = ?", cust, order, order_date, seq)
        wanted = "Completed" if moved == number(ordered) else "Active"
        status = plant.query(f"SELECT Status FROM Master_Order_Items WHERE {where} AND Seq_Number = ?",
                             cust, order, order_date, seq)[0][0]
        check(status == wanted, f"item {seq}: {moved} of {ordered} delivered leaves it {wanted}")
    changed_items = len(day_desk.changes({"t": before["Master_Order_Items"]}, {"t": after["Master_Order_Items"]})
                        .get("t", ([], []))[0])
    if changed_items:
        expected["Master_Order_Items"] = (changed_items, changed_items)
    owing = plant.query("SELECT COALESCE(SUM(Pallets_Out), 0) - COALESCE(SUM(Pallets_In), 0) FROM Delivery_Docket "
                        "WHERE Cust_No = ?", cust)[0][0] + plant.query(
        "SELECT COALESCE(SUM(Adjust_Qty), 0) FROM Pallets_Adjustment WHERE Cust_No = ?", cust)[0][0]
    stored = plant.query("SELECT Pallets_Owing FROM Customer WHERE Cust_No = ?", cust)[0][0]
    check(int(number(stored)) == int(number(owing)), f"{cust} owes {owing} pallets as its dockets add up ({stored})")
    if before["Customer"] != after["Customer"]:
        expected["Customer"] = (1, 1)
    ordered = plant.decimal(f"SELECT SUM(Qty_Ordered) FROM Master_Order_Items WHERE {where}", cust, order,
                            order_date)
    moved = plant.decimal(f"SELECT SUM(Qty_Delivered) - SUM(Qty_Returned) FROM Delivery_Docket WHERE {where}",
                          cust, order, order_date)
    if ordered == moved:
        status = plant.query(f"SELECT Status FROM Master_Orders WHERE {where}", cust, order, order_date)[0][0]
        check(status == "Completed", f"the order is delivered in full and completed ({status})")
    if before["Master_Orders"] != after["Master_Orders"]:
        expected["Master_Orders"] = (1, 1)
    found = day_desk.check_changes(before, after, expected)
    stamped = rows_as_dicts(plant, "Delivery_Docket", found["Delivery_Docket"][0])
    check(all(r["Status"] == "Printed" and r["Invoice_No"] == str(docket) for r in stamped),
          f"the lines are printed under docket {docket}")
    check(int(plant.query("SELECT Next_Docket_No FROM Docket_No WHERE Table_Name = ?", "DOCKET")[0][0]) ==
          docket + 1, f"the next docket number is {docket + 1}")
    for line in lines:
        product = product_of([line[c] for c in PRODUCT])
        left = number(line["Qty_Delivered"]) - number(line["Qty_Returned"])
        plant.movements.append(("docket", product, line["Location_Name"], -left))
    for product, old in stock_before.items():
        left = sum((number(l["Qty_Delivered"]) - number(l["Qty_Returned"]) for l in lines
                    if product_of([l[c] for c in PRODUCT]) == product), Decimal("0"))
        now = finished_stock(plant, product)
        check(now == old - left, f"{product[1]} {product[3]}: the stock fell by what left, {left} ({old} to {now})")
    day["order"] = (cust, order, order_date)
    day["docket"] = docket
    day_desk.menu_close(screen, form)


# --- Step 6 ----------------------------------------------------------------------------------------------

UPLOAD_TITLE = "Upload Extruder Data"
UPLOAD_FILE_FIELD = (160, 72)


def extruder_log(plant, run_hours=("08:00", "11:30")):
    """The extruder controller's log of the day: a description line, then a reading every half hour while the
    day's run was on the extruder."""
    start, end = (int(t[:2]) * 60 + int(t[3:]) for t in run_hours)
    date = f"{day_desk.DAY[8:10]}-{day_desk.DAY[5:7]}-{day_desk.DAY[2:4]}"  # the walked day, dd-mm-yy
    readings = []
    for i, at in enumerate(range(start, end + 1, 30)):
        values = [5200 + 10 * i, 38, 410 + i, 120, 420, 71, 128, 36, 1450, 85, 95, 105, 92, 118, 24 + i % 3]
        readings.append((f"{at // 60:02d}:{at % 60:02d}", values))
    path = os.path.join(plant.folder, f"extruder-{day_desk.DAY.replace('-', '')}.csv")
    with open(path, "w", newline="") as log:
        log.write('"DATE","TIME","FEEDRATE","OILFLOW","WATERFLOWD","STEAMFLOW","SCREWSPEED","MOTORLOAD","DIETEMP",'
                  '"DIEPRESSURE","CUTTERSPEED","BARRELTEMP1","BARRELTEMP2","BARRELTEMP3","CONDTEMP","DRYERTEMP",'
                  '"COOLERTEMP"\r\n')
        for at, values in readings:
            log.write(f'"{date}","{at}",' + ",".join(f'"{v}"' for v in values) + "\r\n")
    return path, readings


def step6_extruder(screen, plant, day):
    """15:00 the extruder's log of the day is uploaded from the Production menu: one Extruder_Performance row
    per reading, dated and timed as the log says."""
    walk_to(screen, plant, "15:00")
    path, readings = extruder_log(plant)
    tables = ("Extruder_Performance",)
    before = plant.snapshot(tables)
    # The upload's log page of readings it could not match, in the report folder (the prefix's Temp).
    pages = glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c/users/*/Temp/wzextrud.htm"))
    for page in pages:
        os.remove(page)
    day_desk.menu(screen, ["alt+d", "u"])
    dialog = screen.wait_window(UPLOAD_TITLE)
    time.sleep(1)
    screen.screenshot("extruder-dialog")
    screen.click(dialog, *UPLOAD_FILE_FIELD)
    screen.type("Z:" + path.replace("/", "\\"))
    screen.screenshot("extruder-file")
    screen.key("Return")
    deadline = time.time() + 45
    while time.time() < deadline and plant.query("SELECT COUNT(*) FROM Extruder_Performance WHERE "
                                                 "Operating_Date = ?", day_desk.DAY)[0][0] < len(readings):
        time.sleep(0.5)
    box = screen.wait_window(UPLOAD_TITLE, 30)
    time.sleep(1)
    screen.screenshot("extruder-uploaded")
    screen.xdotool("windowactivate", str(box))
    screen.key("Return")
    screen.wait_window(UPLOAD_TITLE, gone=True)
    found = day_desk.check_changes(before, plant.snapshot(tables), {"Extruder_Performance": (len(readings), 0)})
    rows = sorted(rows_as_dicts(plant, "Extruder_Performance", found["Extruder_Performance"][0]),
                  key=lambda r: r["Operating_Time"])
    for row, (at, values) in zip(rows, readings):
        names = list(row)
        stored = [int(number(row[n])) for n in names[2:]]
        check(row["Operating_Date"] == day_desk.DAY and row["Operating_Time"] == f"{at}:00" and stored == values,
              f"the reading of {at} is stored as logged: {row['Operating_Date']} {row['Operating_Time']} {stored}")
    pages = glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c/users/*/Temp/wzextrud.htm"))
    check(len(pages) == 1, f"the upload wrote its log page: {pages}")
    text = day_desk.page_text(pages[0])
    check("Records that were not found in the database Product Code Family Name Family Type" in text and
          f"{day_desk.DAY_SHOWN} 15:00" in text, "the log page, dated by the walked clock, lists no reading it missed")
    day["extruder_log"] = path
    walk_to(screen, plant, "15:00")  # back at korvel's main window


# --- The end of the day ----------------------------------------------------------------------------------

def reconcile_products(plant, day):
    """Every finished product the afternoon moved: its stock at the start of the day and the day's postings
    and deliveries make its stock at the end."""
    for product, start in day.get("opening_products", {}).items():
        moved = sum((q for kind, item, _, q in plant.movements if item == product), Decimal("0"))
        end = finished_stock(plant, product)
        check(end == start + moved, f"{product[1]} {product[3]} ({product[4]}): {start} at the start and {moved} "
                                    f"moved make {end}")
