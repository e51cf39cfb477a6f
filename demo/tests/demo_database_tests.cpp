// The demo plant's database on both engines: the scripts run without a failed statement, every table is
// filled, and the data holds together across tables (the rules the generator promises).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "seam_recorders.h"
#include "sqlscript.h"
#include "sqltypenames.h"
#include "tablewriter.h"
#include "test_env.h"
#include "test_db.h"

namespace {

// Gives these tests a suite name of their own, which the instantiation at the end uses to run them
// on each database.
class DemoDatabase : public DemoDbTest {};

// The nine columns that identify a run, in the form Match() takes: names parted by single commas.
// The two literals are joined by the compiler, so the comma that ends the first one is needed to
// keep Package_Size and Created_Date apart.
const char* const Key9 = "Prod_Date,Prod_Run_No,Recipe_No,Family_Name,Family_Type,Product_Size,Package_Size,"
                         "Created_Date,Created_Time";

// "t.a = u.a AND t.b = u.b ..." for a comma-separated list of columns.
std::string Match(const char* t, const char* u, const std::string& columns) {
    // Columns compared this way must hold values on both sides: in SQL an equality with NULL is
    // not true. Under NOT EXISTS such a row therefore counts as a violation, while in a JOIN it
    // drops out and goes unchecked.
    std::string out;
    size_t from = 0;
    // Traced for t = "i", u = "c" and "Recipe_No,Version_No": the first comma is at 9, so the
    // first pass takes "Recipe_No" and moves from to 10; the second pass finds no comma, takes the
    // rest and leaves. The result is "i.Recipe_No = c.Recipe_No AND i.Version_No = c.Version_No".
    // The list must not be empty or end in a comma, since an empty piece would give a condition
    // without a column name.
    while (from <= columns.size()) {
        size_t comma = columns.find(',', from);
        // The last name has no comma after it, so npos as the length takes everything up to the
        // end of the list.
        std::string c = columns.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        out += (out.empty() ? "" : " AND ") + std::string(t) + "." + c + " = " + u + "." + c;
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return out;
}

// One check on the data. The query must give a single number, which the tests compare as text with
// "0"; a rule that asks for something to be present has to turn its answer round, giving 0 when it
// is.
struct TRule {
    // The rule as a sentence that holds for good data; it heads the failure message, before the
    // query and the database's last error.
    std::string what;
    std::string violations; // a query counting the rows that break the rule
};

// Rules on how the tables agree with each other. A missing partner is found with NOT EXISTS. A sum
// over related rows is wrapped in COALESCE(..., 0), because without rows SUM gives NULL, a
// comparison with NULL is not true, and the bad row would slip through. Quantities are compared
// with a tolerance, mostly 0.005, so that rounding in the sums does not count as a difference.
// Rules that want rows to exist use CASE ... THEN 0 ELSE 1.
std::vector<TRule> ConsistencyRules() {
    // Signs matter in the ledger: draws and the outgoing half of a transfer are negative receipts.
    // With 1000 net received and 200 sold, a location must hold 800, as 800 - 1000 + 200 = 0. An
    // active order of 1000 with 600 received and 400 in transit gives 1000 - 600 - 400 = 0. The
    // allocation rule is one-sided: allocating less than is left is fine. The last rule leaves out
    // COALESCE on purpose: a run without transfers gives NULL and is not counted.
    std::vector<TRule> rules = {
        {"every run's product exists", "SELECT COUNT(*) FROM Master_Product_Production p WHERE NOT EXISTS "
                                       "(SELECT 1 FROM Master_Product m WHERE " +
                                           Match("m", "p", "Recipe_No,Family_Name,Family_Type,Product_Size") +
                                           ")"},
        {"every run's recipe version exists",
         "SELECT COUNT(*) FROM Master_Product_Production p WHERE NOT EXISTS (SELECT 1 FROM "
         "Master_Product_Control c "
         "WHERE " +
             Match("c", "p",
                   "Recipe_No,Family_Name,Family_Type,Product_Size,Version_No,Created_Date,Created_Time") +
             ")"},
        {"a version is made before the runs that use it",
         "SELECT COUNT(*) FROM Master_Product_Production WHERE Created_Date > Prod_Date"},
        {"ingredient shares of a version add up to 100",
         "SELECT COUNT(*) FROM (SELECT Recipe_No, Version_No FROM Master_Product_Ingredient GROUP BY "
         "Recipe_No, "
         "Family_Name, Family_Type, Product_Size, Version_No HAVING ABS(SUM(Qty_Per) - 100) > 0.0001) x"},
        {"a stock-kept location holds its ledger rows less what was sold out of it",
         "SELECT COUNT(*) FROM Raw_Material_Location l JOIN Raw m ON m.Raw_Material_Name = "
         "l.Raw_Material_Name "
         "WHERE m.No_Stock_Control = 'Yes' AND ABS(l.Qty_On_Hand - (SELECT COALESCE(SUM(r.Qty_Received), 0) "
         "FROM Raw_Material_Received r WHERE r.Raw_Material_Name = l.Raw_Material_Name AND r.Location_Name = "
         "l.Location_Name) + (SELECT COALESCE(SUM(i.Qty_Delivered), 0) FROM Raw_Material_Invoice i WHERE "
         "i.Raw_Material_Name = l.Raw_Material_Name AND i.Location_Name = l.Location_Name)) > 0.005"},
        {"a material whose stock is not kept shows none",
         "SELECT COUNT(*) FROM Raw_Material_Location l JOIN Raw m ON m.Raw_Material_Name = "
         "l.Raw_Material_Name "
         "WHERE m.No_Stock_Control <> 'Yes' AND l.Qty_On_Hand <> 0"},
        {"most materials are stock-controlled, a few bulk ones are not",
         "SELECT CASE WHEN (SELECT COUNT(*) FROM Raw WHERE No_Stock_Control = 'No') > 0 AND (SELECT COUNT(*) "
         "FROM Raw WHERE No_Stock_Control = 'No') * 4 < (SELECT COUNT(*) FROM Raw WHERE No_Stock_Control = "
         "'Yes') THEN 0 ELSE 1 END"},
        {"every ledger row is a purchase of its order, a stock take, a transfer or a production draw",
         "SELECT COUNT(*) FROM Raw_Material_Received r WHERE r.Supplier NOT IN ('STOCKTAKE', 'INITIAL "
         "STOCKTAKE', 'STOCK TRANSFER') AND r.Supplier NOT LIKE 'PRODUCT ESTIMATOR%' AND NOT EXISTS (SELECT "
         "1 "
         "FROM Raw_Material_Order o WHERE o.Order_No = r.Reference_Number AND o.Raw_Material_Name = "
         "r.Raw_Material_Name AND o.Supplier_Name = r.Supplier)"},
        {"a transfer moves a material out of one location into another on one day",
         "SELECT COUNT(*) FROM (SELECT Reference_Number FROM Raw_Material_Received WHERE Supplier = 'STOCK "
         "TRANSFER' GROUP BY Reference_Number, Raw_Material_Name, Received_Date HAVING COUNT(*) <> 2 OR "
         "ABS(SUM(Qty_Received)) > 0.005 OR MIN(Location_Name) = MAX(Location_Name)) x"},
        {"production draws from the production store, the default location, which transfers fill",
         "SELECT COUNT(*) FROM Raw_Material_Received r WHERE (r.Supplier LIKE 'PRODUCT ESTIMATOR%' OR "
         "(r.Supplier = 'STOCK TRANSFER' AND r.Qty_Received > 0)) AND NOT EXISTS (SELECT 1 FROM Location l "
         "WHERE l.Name = r.Location_Name AND l.Is_Default = 'Yes')"},
        {"every receipt is at a location of the plant",
         "SELECT COUNT(*) FROM Raw_Material_Received r WHERE NOT EXISTS (SELECT 1 FROM Location l WHERE "
         "l.Name = r.Location_Name)"},
        {"a stock take row has its completed pseudo order of the same quantity",
         "SELECT COUNT(*) FROM Raw_Material_Received r WHERE r.Supplier IN ('STOCKTAKE', 'INITIAL "
         "STOCKTAKE') "
         "AND NOT EXISTS (SELECT 1 FROM Raw_Material_Order o WHERE o.Order_No = r.Reference_Number AND "
         "o.Raw_Material_Name = r.Raw_Material_Name AND o.Supplier_Name = r.Supplier AND o.Status = "
         "'Completed' AND ABS(o.Qty_Ordered - r.Qty_Received) < 0.005)"},
        {"production draws from stock what its runs used",
         "SELECT COUNT(*) FROM Raw m WHERE ABS((SELECT COALESCE(SUM(r.Qty_Received), 0) FROM "
         "Raw_Material_Received r WHERE r.Raw_Material_Name = m.Raw_Material_Name AND r.Supplier LIKE "
         "'PRODUCT "
         "ESTIMATOR%') + (SELECT COALESCE(SUM(e.Qty_Used), 0) FROM Raw_Material_Expenses e WHERE "
         "e.Raw_Material_Name = m.Raw_Material_Name)) > 0.005"},
        {"an order receives what it ordered: all when completed, what is not in transit when active, "
         "nothing yet when pending",
         "SELECT COUNT(*) FROM Raw_Material_Order o WHERE o.Supplier_Name NOT IN ('STOCKTAKE', 'INITIAL "
         "STOCKTAKE') AND ABS(o.Qty_Ordered - (SELECT COALESCE(SUM(r.Qty_Received), 0) FROM "
         "Raw_Material_Received r WHERE r.Reference_Number = o.Order_No AND r.Raw_Material_Name = "
         "o.Raw_Material_Name) - CASE WHEN o.Status = 'Pending' THEN o.Qty_Ordered WHEN o.Status = 'Active' "
         "THEN (SELECT COALESCE(SUM(t.Qty_In_Transit), 0) FROM Raw_Mat_In_Transit t WHERE t.Order_No = "
         "o.Order_No AND t.Raw_Material_Name = o.Raw_Material_Name) ELSE 0 END) > 0.005"},
        {"prices per kg are those of feed materials, and no material's stock is worth a fortune",
         "SELECT (SELECT COUNT(*) FROM Supplier_Raw_Material WHERE Price_Per_Unit < 0.05 OR Price_Per_Unit > "
         "1500) + (SELECT COUNT(*) FROM Raw m WHERE m.Total_Qty * (SELECT MAX(s.Price_Per_Unit) FROM "
         "Supplier_Raw_Material s WHERE s.Raw_Material_Name = m.Raw_Material_Name) > 500000) + (SELECT "
         "COUNT(*) FROM Raw WHERE Category_Name = 'PIGMENT' AND Total_Qty > 2000)"},
        {"a material's total is the sum over its locations",
         "SELECT COUNT(*) FROM Raw r WHERE ABS(r.Total_Qty - (SELECT COALESCE(SUM(l.Qty_On_Hand), 0) FROM "
         "Raw_Material_Location l WHERE l.Raw_Material_Name = r.Raw_Material_Name)) > 0.005"},
        {"no location's stock is below zero",
         "SELECT COUNT(*) FROM Raw_Material_Location WHERE Qty_On_Hand < 0"},
        {"every receipt is at a location the material is kept in",
         "SELECT COUNT(*) FROM Raw_Material_Received r WHERE NOT EXISTS (SELECT 1 FROM Raw_Material_Location "
         "l WHERE " +
             Match("l", "r", "Raw_Material_Name,Location_Name") + ")"},
        {"a purchase arrives after its order",
         "SELECT COUNT(*) FROM Raw_Material_Received r JOIN Raw_Material_Order o ON o.Order_No = "
         "r.Reference_Number "
         "AND o.Raw_Material_Name = r.Raw_Material_Name WHERE r.Received_Date < o.Order_Date"},
        {"what is allocated fits what is left of each run: produced, less returns, re-use and what is on "
         "hold, with the count adjustments",
         "SELECT COUNT(*) FROM Master_Product_Runs m WHERE m.Prod_Run_No <> 'S_TAKE' AND m.Qty_Produced - "
         "COALESCE(m.Qty_On_Hold, 0) - (SELECT COALESCE(SUM(r.Qty_Transfered), 0) FROM Master_Product_Return "
         "r WHERE r.Prod_Run_No = m.Prod_Run_No AND r.Recipe_No = m.Recipe_No) - (SELECT "
         "COALESCE(SUM(u.Qty_Used), 0) FROM Reuse_Production_Run u WHERE u.Prod_Run_No = m.Prod_Run_No AND "
         "u.Recipe_No = m.Recipe_No) + (SELECT COALESCE(SUM(j.Adjust_Qty), 0) FROM "
         "Finished_Product_Run_Adjust j WHERE j.Prod_Run_No = m.Prod_Run_No AND j.Recipe_No = m.Recipe_No) - "
         "(SELECT COALESCE(SUM(a.Qty_to_Allocate), 0) FROM Master_Order_Qty_Allocated a WHERE a.Prod_Run_No "
         "= m.Prod_Run_No AND a.RN_Recipe_No = m.Recipe_No) < -0.005"},
        {"a run's pallets weigh what it produced, its held pallets what it has on hold",
         "SELECT COUNT(*) FROM Master_Product_Runs m WHERE m.Prod_Run_No <> 'S_TAKE' AND (ABS(m.Qty_Produced "
         "- (SELECT COALESCE(SUM(p.Pallet_Weight), 0) FROM Master_Product_Packing p WHERE p.Prod_Run_No = "
         "m.Prod_Run_No AND p.Prod_Date = m.Prod_Date)) > 0.005 OR ABS(COALESCE(m.Qty_On_Hold, 0) - (SELECT "
         "COALESCE(SUM(p.Pallet_Weight), 0) FROM Master_Product_Packing p WHERE p.Prod_Run_No = "
         "m.Prod_Run_No "
         "AND p.Prod_Date = m.Prod_Date AND p.Quality_Status = 'HOLD')) > 0.005)"},
        {"a pallet reaches the warehouse with its packing status, and a failed one goes to waste",
         "SELECT (SELECT COUNT(*) FROM Fin_Prod_Trans_Pallets f JOIN Master_Product_Packing p ON "
         "p.Prod_Run_No "
         "= f.Prod_Run_No AND p.Prod_Date = f.Prod_Date AND p.Pallet_No = f.Pallet_No WHERE p.Quality_Status "
         "<> f.Quality_Status) + (SELECT COUNT(*) FROM Master_Product_Packing p WHERE p.Quality_Status = "
         "'FAILED' AND NOT EXISTS (SELECT 1 FROM Master_Product_Return r WHERE r.Prod_Run_No = p.Prod_Run_No "
         "AND r.Recipe_No = p.Recipe_No AND r.Transfered_to = 'Waste' AND ABS(r.Qty_Transfered - "
         "p.Pallet_Weight) < 0.005))"},
        {"a docket line delivers its allocation, and takes back no more than it delivered",
         "SELECT COUNT(*) FROM Delivery_Docket d WHERE d.Qty_Returned > d.Qty_Delivered OR (d.Qty_Returned > "
         "0 "
         "AND (d.Return_Date < d.Delivered_Date OR d.Return_Docket_No IS NULL)) OR NOT EXISTS (SELECT 1 FROM "
         "Master_Order_Qty_Allocated a WHERE " +
             Match("a", "d", "Order_No,Order_Date,Seq_Number,Inv_Seq") +
             " AND a.Cust_no = d.Cust_No AND ABS(a.Qty_to_Allocate - d.Qty_Delivered) < 0.005)"},
        {"the data shows the reports' branches: returned deliveries, failed and held pallets, several "
         "count adjustments",
         "SELECT CASE WHEN (SELECT COUNT(*) FROM Delivery_Docket WHERE Qty_Returned > 0) > 0 AND (SELECT "
         "COUNT(*) FROM Fin_Prod_Trans_Pallets WHERE Quality_Status = 'FAILED') > 0 AND (SELECT COUNT(*) "
         "FROM "
         "Fin_Prod_Trans_Pallets WHERE Quality_Status = 'HOLD') > 0 AND (SELECT COUNT(*) FROM "
         "Finished_Product_Run_Adjust) > 2 THEN 0 ELSE 1 END"},
        {"a delivery follows its order and its run",
         "SELECT COUNT(*) FROM Delivery_Docket d JOIN Master_Order_Items i ON " +
             Match("d", "i", "Cust_No,Order_No,Order_Date,Seq_Number") +
             " WHERE d.Delivered_Date < d.Order_Date OR d.Delivered_Date < i.Prod_Date"},
        {"a transfer follows its run",
         "SELECT COUNT(*) FROM Master_Product_Transfer WHERE Transfer_Date < Prod_Date"},
        {"a customer's pallets owing are its dockets' pallets out less in, with adjustments",
         "SELECT COUNT(*) FROM Customer c WHERE c.Cust_no <> 'A0001' AND c.Pallets_Owing <> (SELECT "
         "COALESCE(SUM(d.Pallets_Out - d.Pallets_In), 0) FROM Delivery_Docket d WHERE d.Cust_No = c.Cust_no) "
         "+ (SELECT "
         "COALESCE(SUM(a.Adjust_Qty), 0) FROM Pallets_Adjustment a WHERE a.Cust_No = c.Cust_no)"},
        {"values read as 16-bit numbers stay within 32767",
         "SELECT (SELECT COUNT(*) FROM SEQNUM WHERE NEXTID > 32767) + (SELECT COUNT(*) FROM NIR_Result WHERE "
         "Record_Id > 32767) + (SELECT COUNT(*) FROM QC_Results WHERE Record_Id > 32767) + (SELECT COUNT(*) "
         "FROM "
         "Delivery_Docket WHERE Pallets_In > 32767 OR Pallets_Out > 32767) + (SELECT COUNT(*) FROM "
         "Maint_Schedule "
         "WHERE Monday > 1 OR Sunday_Pm > 1)"},
        {"each sequence is past every number in use",
         "SELECT (SELECT COUNT(*) FROM NIR_Result WHERE Record_Id >= (SELECT NEXTID FROM SEQNUM WHERE "
         "TABLENAME = "
         "'NIR_Result')) + (SELECT COUNT(*) FROM Customer_Complaint WHERE Complaint_No >= (SELECT NEXTID "
         "FROM SEQNUM "
         "WHERE TABLENAME = 'Customer_Complaint')) + (SELECT COUNT(*) FROM Maint_Request WHERE Maint_No >= "
         "(SELECT "
         "NEXTID FROM SEQNUM WHERE TABLENAME = 'Maint_Request')) + (SELECT COUNT(*) FROM "
         "Master_Product_Production "
         "WHERE CAST(Prod_Run_No AS INTEGER) > (SELECT NEXTID FROM SEQNUM WHERE TABLENAME = 'PRODUCTION ITEM "
         "RUN "
         "NO')) + (SELECT COUNT(*) FROM Delivery_Docket WHERE CAST(Invoice_No AS INTEGER) >= (SELECT "
         "Next_Docket_No "
         "FROM Docket_No WHERE Table_Name = 'DOCKET'))"},
        {"the stock take of finished product is booked under the run S_TAKE",
         "SELECT 1 - COUNT(*) FROM (SELECT Prod_Run_No FROM Master_Product_Runs WHERE Prod_Run_No = 'S_TAKE' "
         "GROUP BY "
         "Prod_Run_No) x"},
        {"what a run put into stock is what it produced (a run not yet put there has no transfer), so that "
         "the stock screens agree",
         "SELECT COUNT(*) FROM Master_Product_Runs m WHERE ABS(m.Qty_Produced - (SELECT "
         "SUM(t.Qty_Transfered) FROM Master_Product_Transfer t WHERE t.Prod_Run_No = m.Prod_Run_No "
         "AND t.Recipe_No = m.Recipe_No AND t.Family_Name = m.Family_Name AND t.Family_Type = m.Family_Type "
         "AND t.Product_Size = m.Product_Size AND t.Package_Size = m.Package_Size)) > 0.005"},
    };
    // The tables that hang off a run by its nine identifying values.
    for (const char* t : {"Raw_Material_Expenses", "Raw_Material_Batch", "Raw_Mat_Prod_Estimate",
                          "Production_Expenses", "Prod_Est_Expense", "Production_QC", "Reuse_Production_Run"})
        rules.push_back({std::string(t) + " rows belong to a run",
                         std::string("SELECT COUNT(*) FROM ") + t +
                             " c WHERE NOT EXISTS (SELECT 1 FROM Master_Product_Production p WHERE " +
                             Match("p", "c", Key9) + ")"});
    // These tables are matched on run number, date and recipe only, not on the nine columns. Rows
    // without a run number are let through, and so is S_TAKE, the number the finished product's
    // stock take is booked under, which has no production behind it. A row with a run number but
    // no date still counts as a violation, because its date equals nothing.
    for (const char* t : {"Master_Product_Packing", "Master_Product_Runs", "Master_Product_Transfer",
                          "Fin_Prod_Trans_Pallets", "Master_Order_Qty_Allocated", "NIR_Result", "QC_Results"})
        rules.push_back(
            {std::string(t) + " runs exist",
             std::string("SELECT COUNT(*) FROM ") + t +
                 " c WHERE c.Prod_Run_No IS NOT NULL AND c.Prod_Run_No <> 'S_TAKE' AND NOT EXISTS (SELECT "
                 "1 FROM Master_Product_Production p WHERE p.Prod_Run_No = c.Prod_Run_No AND p.Prod_Date = "
                 "c.Prod_Date AND p.Recipe_No = c.Recipe_No)"});
    // A row may leave its material empty; only a name that is filled in must be found in Raw.
    for (const char* t :
         {"Raw_Material_Location", "Raw_Material_Received", "Supplier_Raw_Material", "Raw_Material_Order",
          "Master_Product_Ingredient", "Raw_Material_Expenses", "NIR_Result", "Raw_Material_Spec",
          "Raw_Mat_Spec_Item", "Cust_Raw_Order_Item", "Raw_Material_Invoice", "Test_Schedule_Raw"})
        rules.push_back(
            {std::string(t) + " materials exist",
             std::string("SELECT COUNT(*) FROM ") + t +
                 " c WHERE c.Raw_Material_Name IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Raw r WHERE "
                 "r.Raw_Material_Name = c.Raw_Material_Name)"});
    // Unlike the material rule above, this one makes no exception for NULL: a row without a
    // customer number finds no customer and breaks the rule.
    for (const char* t : {"Master_Orders", "Delivery_Docket", "cust_location", "Cust_Raw_Order", "Invoice"})
        rules.push_back({std::string(t) + " customers exist",
                         std::string("SELECT COUNT(*) FROM ") + t +
                             " c WHERE NOT EXISTS (SELECT 1 FROM Customer u WHERE u.Cust_no = c.Cust_No)"});
    return rules;
}

// What a feed-mill person checks first: one name a material, each store holding its kind, suppliers of
// the trade selling at their own prices, recipes of the species, QC limits the results meet (and a few
// miss), expenses a run really costs, and a history that ends on the plant's day with work due.
std::vector<TRule> PlausibilityRules(const std::string& day) {
    // The day after the plant's day, a week on and a month on, as dates.
    const std::string week = "2026-12-21", month = "2027-01-13";
    // The literal dates here, with week and month above, fit a plant's day of 2026-12-14: seven
    // days on is 21 December, thirty days on is 13 January, and the last count is on the 13th.
    // They do not follow the day argument, so another day needs them changed too. The maintenance
    // windows exclude their start and include their end, so work due on the 21st counts for the
    // week and not again for the month. schedule_date is compared with 23:59:59, which keeps jobs
    // during the plant's day from counting as later.
    std::vector<TRule> rules = {
        {"one material, one name: no second name of a material",
         "SELECT COUNT(*) FROM Raw WHERE Raw_Material_Name LIKE '% - %'"},
        {"a silo, bin or tank holds one material",
         "SELECT COUNT(*) FROM (SELECT Location_Name FROM Raw_Material_Location WHERE Location_Name LIKE "
         "'SILO %' OR Location_Name LIKE 'MEAL BIN %' OR Location_Name LIKE 'OIL TANK %' GROUP BY "
         "Location_Name HAVING COUNT(*) > 1) x"},
        {"the suppliers of a material quote their own prices",
         "SELECT CASE WHEN COUNT(*) > 0 AND 5 * SUM(CASE WHEN lo = hi THEN 1 ELSE 0 END) <= COUNT(*) THEN 0 "
         "ELSE 1 END FROM (SELECT MIN(Purchase_Price) AS lo, MAX(Purchase_Price) AS hi FROM "
         "Supplier_Raw_Material GROUP BY Raw_Material_Name, Price_Date HAVING COUNT(*) > 1) x"},
        {"fish feeds hold fish meal and fish oil",
         "SELECT COUNT(*) FROM Master_Product_Control c WHERE c.Family_Type = 'FEED' AND c.Family_Name IN "
         "('SALMON', 'TROUT', 'BARRAMUNDI') AND (NOT EXISTS (SELECT 1 FROM Master_Product_Ingredient i "
         "WHERE " +
             Match("i", "c", "Recipe_No,Version_No") +
             " AND i.Raw_Material_Name LIKE 'FISH MEAL%') OR NOT EXISTS (SELECT 1 FROM "
             "Master_Product_Ingredient i WHERE " +
             Match("i", "c", "Recipe_No,Version_No") + " AND i.Raw_Material_Name LIKE 'FISH OIL%'))"},
        {"feeds of land animals hold no marine meal, oil or fish pigment",
         "SELECT COUNT(*) FROM Master_Product_Ingredient i WHERE i.Family_Name IN ('LAYER', 'BROILER', "
         "'PIG GROWER', 'CALF', 'HORSE') AND (i.Raw_Material_Name LIKE 'FISH%' OR i.Raw_Material_Name LIKE "
         "'KRILL%' OR i.Raw_Material_Name LIKE 'SQUID%' OR i.Raw_Material_Name LIKE 'ASTAXANTHIN%')"},
        {"a layer feed carries the limestone of the shells",
         "SELECT COUNT(*) FROM Master_Product_Control c WHERE c.Family_Name = 'LAYER' AND c.Family_Type = "
         "'FEED' AND NOT EXISTS (SELECT 1 FROM Master_Product_Ingredient i WHERE " +
             Match("i", "c", "Recipe_No,Version_No") +
             " AND i.Raw_Material_Name LIKE 'LIMESTONE%' AND i.Qty_Per BETWEEN 5 AND 12)"},
        {"grain and protein meal make most of a feed, a pigment a few hundred parts per million",
         "SELECT (SELECT COUNT(*) FROM (SELECT i.Recipe_No FROM Master_Product_Ingredient i JOIN Raw r ON "
         "r.Raw_Material_Name = i.Raw_Material_Name WHERE i.Family_Type = 'FEED' AND r.Category_Name IN "
         "('GRAIN', 'PROTEIN MEAL') GROUP BY i.Recipe_No, i.Version_No HAVING SUM(i.Qty_Per) < 55) x) + "
         "(SELECT COUNT(*) FROM Master_Product_Ingredient i JOIN Raw r ON r.Raw_Material_Name = "
         "i.Raw_Material_Name WHERE r.Category_Name = 'PIGMENT' AND i.Qty_Per > 0.1)"},
        {"a customer buys the feed of the animals it keeps",
         "SELECT (SELECT COUNT(*) FROM (SELECT Cust_No FROM Master_Order_Items WHERE Family_Type = 'FEED' "
         "GROUP BY Cust_No HAVING COUNT(DISTINCT Family_Name) > 1) x) + (SELECT COUNT(*) FROM "
         "Master_Order_Items i JOIN Customer c ON c.Cust_no = i.Cust_No WHERE (c.Customer_Category = "
         "'AQUACULTURE' AND i.Family_Name NOT IN ('SALMON', 'TROUT', 'BARRAMUNDI', 'PRAWN', 'KOI')) OR "
         "(c.Customer_Category = 'POULTRY' AND i.Family_Name NOT IN ('LAYER', 'BROILER')) OR "
         "(c.Customer_Category = 'PIGGERY' AND i.Family_Name <> 'PIG GROWER'))"},
        {"a QC result is PASSED within its limits and FROC outside them",
         "SELECT COUNT(*) FROM QC_Results WHERE (QC_Status = 'PASSED') <> (Result_Value BETWEEN Min_Value "
         "AND Max_Value)"},
        {"most QC results meet their limits and some miss",
         "SELECT CASE WHEN SUM(CASE WHEN QC_Status = 'FROC' THEN 1 ELSE 0 END) > 0 AND 6 * SUM(CASE WHEN "
         "QC_Status = 'FROC' THEN 1 ELSE 0 END) < COUNT(*) THEN 0 ELSE 1 END FROM QC_Results"},
        {"a run's QC results stand against its product's limits",
         "SELECT COUNT(*) FROM Production_QC q JOIN Product_QC_Spec s ON " +
             Match("s", "q", "Recipe_No,Family_Name,Family_Type,Product_Size,Item_Name") +
             " WHERE (q.Quality_Status = 'PASSED') <> (q.Result_Value BETWEEN s.Min_Value AND s.Max_Value)"},
        {"an NIR result is in tolerance within its product's specification",
         "SELECT COUNT(*) FROM NIR_Result n JOIN Master_Product_Spec s ON " +
             Match("s", "n", "Recipe_No,Family_Name,Family_Type,Product_Size,Version_No") +
             " AND s.Constituent = n.MP_Constituent WHERE (n.In_Tolerence = 'Yes') <> (n.Result BETWEEN "
             "s.Min_Value AND s.Max_Value)"},
        {"a raw material's sample result is within its specification",
         "SELECT COUNT(*) FROM NIR_Result n JOIN Raw_Mat_Spec_Item s ON s.Raw_Material_Name = "
         "n.Raw_Material_Name AND s.Constituent = n.Constituent WHERE n.R_Result < s.Min_Value OR "
         "n.R_Result > s.Max_Value"},
        {"a run's expenses are a mill's: between $20 and $300 a tonne made",
         "SELECT COUNT(*) FROM (SELECT p.Actual_Produced AS kg, SUM(e.Expense_Cost) AS cost FROM "
         "Production_Expenses e JOIN Master_Product_Production p ON " +
             Match("p", "e", Key9) +
             " GROUP BY p.Prod_Run_No, p.Prod_Date, p.Actual_Produced) x WHERE cost < 20 * kg / 1000 OR "
             "cost > 300 * kg / 1000"},
        {"a product sells for more than its materials cost and less than twice as much",
         "SELECT COUNT(*) FROM (SELECT 1.0 * i.Order_Price / i.Qty_Ordered AS price, (SELECT SUM(e.Cost) / "
         "SUM(e.Qty_Used) FROM Raw_Material_Expenses e WHERE e.Recipe_No = i.Recipe_No) AS cost FROM "
         "Master_Order_Items i) x WHERE cost IS NOT NULL AND (price < cost OR price > 2 * cost)"},
        {"nothing happened after the plant's day",
         "SELECT (SELECT COUNT(*) FROM Raw_Material_Received WHERE Received_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Master_Product_Runs WHERE Prod_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Master_Product_Packing WHERE Date_Packed > '" + day +
             "') + (SELECT COUNT(*) FROM Master_Product_Transfer WHERE Transfer_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Master_Product_Return WHERE Transfer_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Finished_Product_Run_Adjust WHERE Adjust_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Delivery_Docket WHERE Delivered_Date > '" + day +
             "' OR Return_Date > '" + day + "') + (SELECT COUNT(*) FROM NIR_Result WHERE Sample_Date > '" +
             day + "') + (SELECT COUNT(*) FROM QC_Results WHERE Sample_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Lab_Result WHERE Sample_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Schedule WHERE schedule_date > '" + day +
             " 23:59:59') + (SELECT COUNT(*) FROM Maint_Request WHERE Request_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Environment_Parameter WHERE Monitoring_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Customer_Complaint WHERE Complaint_Date > '" + day +
             "') + (SELECT COUNT(*) FROM Master_Orders WHERE Order_Date > '" + day + "')"},
        // The stores' last count is the evening before the plant's day: a count of the day is the clerk's.
        {"the history reaches the plant's day",
         "SELECT CASE WHEN (SELECT MAX(Received_Date) FROM Raw_Material_Received) >= '2026-12-13' AND "
         "(SELECT COUNT(*) FROM Master_Product_Runs WHERE Prod_Date > '2026-12-01') > 0 AND "
         "(SELECT COUNT(*) FROM Master_Orders WHERE Order_Date > '2026-12-01') > 0 THEN 0 ELSE 1 END"},
        {"maintenance is due this week, later this month, and some is overdue",
         "SELECT CASE WHEN (SELECT COUNT(*) FROM Maint_Schedule WHERE Specific_Date2 > '" + day +
             "' AND Specific_Date2 <= '" + week +
             "') > 0 AND (SELECT COUNT(*) FROM Maint_Schedule WHERE "
             "Specific_Date2 > '" +
             week + "' AND Specific_Date2 <= '" + month +
             "') > 0 AND (SELECT COUNT(*) FROM Maint_Schedule WHERE Specific_Date1 < '" + day +
             "' AND Specific_Date2 > '" + day + "') > 0 THEN 0 ELSE 1 END"},
    };
    // Each kind of material in the stores of its kind (the production store takes any).
    struct TStore {
        // Compared for equality with Raw.Category_Name, so it must be spelled exactly as the data
        // spells it.
        const char* category;
        // Pasted between the brackets of NOT (...), so a condition with OR needs no brackets of
        // its own.
        const char* stores; // a condition on Location_Name
    };
    // The lists may overlap: grain and minerals can both lie in the bulk shed, and three kinds
    // share the premix room. Kinds are checked one at a time, so a store named in two rows is open
    // to both. A category without a row here gets no storage rule at all.
    const TStore stores[] = {
        {"GRAIN", "Location_Name LIKE 'SILO %' OR Location_Name = 'BULK SHED'"},
        {"PROTEIN MEAL", "Location_Name LIKE 'MEAL BIN %'"},
        {"OIL", "Location_Name LIKE 'OIL TANK %'"},
        {"MINERAL", "Location_Name = 'BULK SHED'"},
        {"PREMIX", "Location_Name = 'PREMIX ROOM'"},
        {"AMINO ACID", "Location_Name = 'PREMIX ROOM'"},
        {"PIGMENT", "Location_Name = 'PREMIX ROOM'"},
    };
    // Seven kinds times two tables give fourteen rules. Checking the ledger as well as the present
    // stock finds a material that once passed through a wrong store and has since left it. The
    // location excluded in the query is the production store, which takes any kind.
    for (const TStore& store : stores)
        for (const char* table : {"Raw_Material_Location", "Raw_Material_Received"})
            rules.push_back({std::string(store.category) + " is kept in its stores (" + table + ")",
                             std::string("SELECT COUNT(*) FROM ") + table +
                                 " WHERE Location_Name <> 'KESTRAVON' AND Raw_Material_Name IN (SELECT "
                                 "Raw_Material_Name FROM Raw WHERE Category_Name = '" +
                                 store.category + "') AND NOT (" + store.stores + ")"});
    // Each supplier sells what its trade sells.
    struct TTrade {
        // Starts with the operator, not the column, because named() puts the column in front;
        // further alternatives write {} where the column has to be repeated. This lets one text
        // serve two tables whose supplier columns have different names.
        const char* suppliers; // a condition on the supplier's name
        // Refers to the material by the alias m, so a query that uses it must join Raw under that
        // name.
        const char* materials; // a condition on the material (m) the supplier sells
    };
    // The blank in 'FISH %' asks for FISH as a whole word followed by more text. The pattern goes
    // by name and not by category, so both meals and oils of fish fit it.
    const char* const marine = "(m.Raw_Material_Name LIKE 'FISH %' OR m.Raw_Material_Name LIKE 'KRILL%' OR "
                               "m.Raw_Material_Name LIKE 'SQUID%')";
    // Each trade is held to its own condition only, so two trades may sell the same material.
    // Materials are told by category where the category is the trade, and by name where a trade
    // cuts across categories or covers just part of one.
    const TTrade trades[] = {
        {"LIKE 'GRAINCORP%' OR {} LIKE 'DOWNS GRAIN%' OR {} LIKE 'SOUTHERN MILLS%'",
         "m.Category_Name = 'GRAIN'"},
        {"LIKE 'AUSTRAL FISHERIES%' OR {} LIKE 'PACIFIC MARINE%'", marine},
        {"LIKE 'RIDLEY AGRI%' OR {} LIKE 'PROAGRI%'", "m.Category_Name = 'PROTEIN MEAL'"},
        {"LIKE 'COASTAL PROTEIN%'",
         "m.Raw_Material_Name LIKE 'POULTRY%' OR m.Raw_Material_Name LIKE 'MEAT%' OR "
         "m.Raw_Material_Name LIKE 'BLOOD%' OR m.Raw_Material_Name LIKE 'TALLOW%'"},
        {"LIKE 'OCEANIC OILS%'", "m.Category_Name = 'OIL'"},
        {"LIKE 'NUTRIMIX%' OR {} LIKE 'PREMIX PLUS%' OR {} LIKE 'BIOMAR SUPPLY%'",
         "m.Category_Name IN ('PREMIX', 'AMINO ACID', 'PIGMENT')"},
        {"LIKE 'CHEETHAM MINERALS%'", "m.Category_Name = 'MINERAL'"},
    };
    // Makes a condition on one column from a supplier text. With the column s.Supplier, "LIKE 'A%'
    // OR {} LIKE 'B%'" becomes "(s.Supplier LIKE 'A%' OR s.Supplier LIKE 'B%')".
    auto named = [](const char* column, const char* condition) {
        std::string text = std::string(column) + " " + condition;
        // The search starts from the beginning after each replacement and ends when no {} is left.
        // The column must therefore not contain {} itself, or the loop would not end.
        for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}"))
            text.replace(at, 2, column);
        // The brackets hold the alternatives together when the caller adds AND NOT. AND binds
        // tighter than OR, so without them only the last supplier pattern would be tested against
        // the materials, and rows of the others would be counted whatever they sell.
        return "(" + text + ")";
    };
    // Collects the supplier conditions of the trades, joined with OR, for the rule after the loop.
    std::string anyTrade;
    for (const TTrade& trade : trades) {
        anyTrade += (anyTrade.empty() ? "" : " OR ") + named("s.Supplier_Name", trade.suppliers);
        // The price list and the ledger are counted separately and added, so that the rule is
        // broken by an offer as well as by a delivery. The same supplier text is applied to
        // Supplier_Name in the one and to Supplier in the other. Stock takes, transfers and
        // production draws also sit in the ledger's supplier column, but their names fit none of
        // the patterns and are passed over.
        rules.push_back(
            {std::string("suppliers ") + trade.suppliers + " sell only their trade's materials",
             "SELECT (SELECT COUNT(*) FROM Supplier_Raw_Material s JOIN Raw m ON m.Raw_Material_Name "
             "= s.Raw_Material_Name WHERE " +
                 named("s.Supplier_Name", trade.suppliers) + " AND NOT (" + trade.materials +
                 ")) + (SELECT COUNT(*) FROM Raw_Material_Received s JOIN Raw m ON "
                 "m.Raw_Material_Name = s.Raw_Material_Name WHERE " +
                 named("s.Supplier", trade.suppliers) + " AND NOT (" + trade.materials + "))"});
    }
    // Closes a gap in the rules of the loop, which look only at suppliers whose names fit a
    // pattern: a misspelt or new supplier would otherwise go unchecked. It has to follow the loop,
    // when anyTrade is complete. It covers the price list alone, since the ledger rightly holds
    // entries that are no trader's.
    rules.push_back({"every supplier of a price list is of a known trade",
                     "SELECT COUNT(*) FROM Supplier_Raw_Material s WHERE NOT (" + anyTrade + ")"});
    // The ranges a feed mill's figures fall in, by kind.
    struct TRange {
        // Becomes TRule::what, the sentence shown when the range is broken.
        const char* what;
        // A complete query. It is a plain literal because these rules need neither Match() nor the
        // plant's day.
        const char* violations;
    };
    // BETWEEN includes both ends, so grain at exactly 0.15 or 0.7 passes and grain at 0.71 is
    // counted. A kind of material or a check that a query does not name is not limited by it,
    // except that each finished product's lower limit must lie below its upper one. In the last
    // query the invoice number picks out the deliveries: without that condition, the negative rows
    // of draws and transfers would count as grain below 1000.
    const TRange ranges[] = {
        {"price per kg by kind of material",
         "SELECT COUNT(*) FROM Supplier_Raw_Material s JOIN Raw m ON m.Raw_Material_Name = "
         "s.Raw_Material_Name "
         "WHERE (m.Category_Name = 'GRAIN' AND s.Purchase_Price NOT BETWEEN 0.15 AND 0.7) OR "
         "(m.Category_Name "
         "= 'PROTEIN MEAL' AND s.Purchase_Price NOT BETWEEN 0.3 AND 5) OR (m.Category_Name = 'OIL' AND "
         "s.Purchase_Price NOT BETWEEN 0.8 AND 4) OR (m.Category_Name = 'MINERAL' AND s.Purchase_Price NOT "
         "BETWEEN 0.05 AND 2) OR (m.Category_Name = 'PIGMENT' AND s.Purchase_Price NOT BETWEEN 300 AND "
         "1200)"},
        {"protein of grain and of protein meal",
         "SELECT COUNT(*) FROM Raw_Mat_Spec_Item s JOIN Raw m ON m.Raw_Material_Name = s.Raw_Material_Name "
         "WHERE s.Constituent = 'PROTEIN' AND ((m.Category_Name = 'GRAIN' AND (s.Min_Value < 5 OR "
         "s.Max_Value "
         "> 20)) OR (m.Category_Name = 'PROTEIN MEAL' AND (s.Min_Value < 25 OR s.Max_Value > 95)))"},
        {"limits of a finished product's checks",
         "SELECT COUNT(*) FROM Product_QC_Spec WHERE (Item_Name = 'PDI' AND (Min_Value < 85 OR Max_Value > "
         "100)) OR (Item_Name = 'BULK DENSITY' AND (Min_Value < 400 OR Max_Value > 700)) OR (Item_Name = "
         "'MOISTURE QC' AND (Min_Value < 4 OR Max_Value > 13)) OR (Item_Name = 'FINES' AND Max_Value > 3) OR "
         "Min_Value >= Max_Value"},
        {"a delivery of grain by the truckload, of pigment by the drum",
         "SELECT COUNT(*) FROM Raw_Material_Received r JOIN Raw m ON m.Raw_Material_Name = "
         "r.Raw_Material_Name "
         "WHERE r.Supplier_Invoice_No IS NOT NULL AND ((m.Category_Name = 'GRAIN' AND r.Qty_Received < 1000) "
         "OR (m.Category_Name = 'PIGMENT' AND r.Qty_Received > 500))"},
    };
    for (const TRange& range : ranges)
        rules.push_back({range.what, range.violations});
    // The rules do not depend on one another, so their order decides only the order in which
    // failures are reported.
    return rules;
}

// Day by day, no location's stock runs below zero: its receipts, less what was sold out of it, summed in
// date order.
void ExpectNoDayBelowZero(TestOdbc& direct) {
    // Each row holds material, location, date and the day's net quantity, all as text.
    std::vector<std::vector<std::string>> rows;
    // UNION ALL is needed because a plain UNION would merge two equal movements into one and lose
    // a quantity. Sales come in negated, so one SUM gives the day's net change. The order matters
    // to the loop below, which relies on the rows of a place standing together with their dates
    // rising. Movements within a day are netted: 500 in and 500 out on one day pass in either
    // order. If the query fails, ASSERT_TRUE records the failure and leaves this helper only; the
    // calling test goes on.
    ASSERT_TRUE(
        direct.Query("SELECT m, l, d, SUM(q) FROM (SELECT Raw_Material_Name AS m, Location_Name AS l, "
                     "Received_Date AS d, Qty_Received AS q FROM Raw_Material_Received UNION ALL "
                     "SELECT Raw_Material_Name, Location_Name, Order_Date, -Qty_Delivered FROM "
                     "Raw_Material_Invoice) x GROUP BY m, l, d ORDER BY m, l, d",
                     &rows))
        << direct.LastError();
    std::string place;
    double balance = 0;
    int below = 0;
    for (const auto& row : rows) {
        // Material and location together make the key, and a change of key starts a new balance.
        // The first row starts one too, since its key holds at least the "|" and place is still
        // empty.
        if (row[0] + "|" + row[1] != place) {
            place = row[0] + "|" + row[1];
            balance = 0;
        }
        // For net changes of 1000, -600 and -500 on three days the balance runs 1000, 400, -100,
        // and the third day is reported.
        balance += std::stod(row[3]);
        // The tolerance absorbs the small errors of adding doubles. below is raised only when the
        // balance is negative, as && stops before it otherwise. The first five days are described
        // and later ones just counted: with seven bad days there are five messages, and below ends
        // at 7.
        if (balance < -0.005 && below++ < 5)
            ADD_FAILURE() << place << " is at " << balance << " on " << row[2];
    }
    EXPECT_EQ(below, 0);
    // Without this, an empty ledger would pass, because a loop over no rows finds nothing below
    // zero.
    EXPECT_GT(rows.size(), 100u);
}

// Goes from the coarse to the fine: first that the tables are there and filled, then the rules
// between them, then the stock day by day. Apart from the table count the checks are EXPECTs, so
// one run shows the broken rules together instead of stopping at the first.
TEST_P(DemoDatabase, BuildsFromTheScriptsAndHoldsTogether) {
    BuildDemo();
    // Every table of the scripts reached the database with the generator's rows; the report scratch table
    // stays empty, and the scripts fill the tables of rights and report options themselves.
    ASSERT_EQ(build_.rowCounts.size(), 94u);
    // Compares what the generator says it wrote with what the database holds, which would show
    // rows lost on the way, for instance by a missing commit. One() gives its result as text,
    // hence to_string().
    for (const auto& [table, rows] : build_.rowCounts) {
        // The generator's count does not describe these two tables, as their rows come from the
        // scripts; they are checked by fixed numbers after the loop.
        bool scripted = table == "UTABLES" || table == "report_options";
        if (scripted)
            continue;
        EXPECT_EQ(One("SELECT COUNT(*) FROM " + table), std::to_string(rows)) << table;
        // The scratch table still has to match its count above; it is only let off having a row.
        if (table != "Report_Temp") {
            EXPECT_GE(rows, 1) << table;
        }
    }
    EXPECT_EQ(One("SELECT COUNT(*) FROM UTABLES"), "94");
    EXPECT_EQ(One("SELECT COUNT(*) FROM report_options"), "1");
    EXPECT_EQ(One("SELECT NAME FROM Company WHERE REPORT_BY = 'Yes'"), "KORVEL FEEDS PTY LTD");
    // Both bounds are exclusive. They hold for the default scale, and leave room for the data to
    // change without letting it shrink or grow out of proportion.
    EXPECT_GT(build_.totalRows, 8000);
    EXPECT_LT(build_.totalRows, 20000);

    // The query goes into the message so that it can be run by hand, and the last database error
    // so that a query that failed to run can be told from a rule that found bad rows.
    for (const TRule& rule : ConsistencyRules())
        EXPECT_EQ(One(rule.violations), "0") << rule.what << "\n"
                                             << rule.violations << "\n"
                                             << direct_.LastError();
    // The day passed here has to agree with the literal dates inside PlausibilityRules().
    for (const TRule& rule : PlausibilityRules(DemoTestDay))
        EXPECT_EQ(One(rule.violations), "0") << rule.what << "\n"
                                             << rule.violations << "\n"
                                             << direct_.LastError();
    ExpectNoDayBelowZero(direct_);
}

// The figures a clerk reads off the stock reports reconcile at any scale: the rules above, and every
// day's stock.
TEST_P(DemoDatabase, TheStockFiguresReconcileAtALargerScale) {
    // The argument asks for a larger data set than the default. The row bounds of the test above
    // are not repeated, as they belong to the default scale.
    BuildDemo(4);
    for (const TRule& rule : ConsistencyRules())
        EXPECT_EQ(One(rule.violations), "0") << rule.what << "\n"
                                             << rule.violations << "\n"
                                             << direct_.LastError();
    // Not every limit grows with the data. Shares and prices per kg stay comparable, but fixed
    // ceilings, such as 32767 for 16-bit numbers or 2000 for the stock of a pigment, must hold for
    // the larger set as they stand.
    for (const TRule& rule : PlausibilityRules(DemoTestDay))
        EXPECT_EQ(One(rule.violations), "0") << rule.what << "\n"
                                             << rule.violations << "\n"
                                             << direct_.LastError();
    ExpectNoDayBelowZero(direct_);
}

// The scripts' own rules: SEQNUM's names are unique, non-key columns take NULL, and a table without a
// column list takes its columns in the order the positional inserts expect.
TEST_P(DemoDatabase, ScriptsKeepTheKeysAndColumnOrdersTheSystemReliesOn) {
    // The statements below run against a filled database, so they meet the keys already in use as
    // well as the table definitions.
    BuildDemo();
    // The only statement here that has to fail: the generated data already holds a sequence of
    // this name, and a second one would leave the next number ambiguous.
    EXPECT_FALSE(direct_.Exec("INSERT INTO SEQNUM (TABLENAME, NEXTID) VALUES ('NIR_Result', 5)"));
    // Without a column list the values go by position, so this passes only while the table has two
    // columns that take a text and then a number. A column added to the script would break such
    // inserts.
    EXPECT_TRUE(direct_.Exec("INSERT INTO SEQNUM VALUES ('NEW_TABLE', 1)")) << direct_.LastError();
    EXPECT_TRUE(direct_.Exec("INSERT INTO Docket_No VALUES ('OLD', 7)")) << direct_.LastError();
    // A date, a time and fifteen numbers make seventeen values, so the table must have exactly
    // seventeen columns, beginning with the date and the time.
    EXPECT_TRUE(
        direct_.Exec("INSERT INTO Extruder_Performance VALUES ('2024-01-01', '10:00:00', 1, 2, 3, 4, 5, 6, "
                     "7, 8, 9, 10, 11, 12, 13, 14, 15)"))
        << direct_.LastError();
    // Names only seven columns. The remaining ones must accept being left out, by taking NULL or a
    // default; a NOT NULL column added without a default would make this fail.
    EXPECT_TRUE(direct_.Exec(
        "INSERT INTO Master_Product_Runs (Prod_Run_No, Prod_Date, Recipe_No, Family_Name, "
        "Family_Type, Product_Size, Package_Size) VALUES ('S_TAKE', '2024-02-01', 1, 'X', 'FEED', "
        "'N/A', 0)"))
        << direct_.LastError();
    // The table's default applies where a writer leaves Base_Units out.
    EXPECT_TRUE(direct_.Exec("INSERT INTO Expense_List (Recipe_No, Family_Name, Family_Type, Product_Size, "
                             "Expense_Description) VALUES (1, 'X', 'FEED', 'N/A', 'LABOUR')"))
        << direct_.LastError();
    // Reads back the row just inserted, where the 1 can only have come from the column's default.
    EXPECT_EQ(One("SELECT Base_Units FROM Expense_List WHERE Recipe_No = 1"), "1");
}

// The program's start-up makes a missing database from the same two scripts; the generator then only adds
// the data set (`demodata --data-only`, as `./korvel run` does on its first run), its history ending on
// the day the program's clock shows.
TEST_P(DemoDatabase, TheDataSetGoesIntoTablesTheProgramMade) {
    // Set before anything is built, because the generator takes the last day of its history from
    // this clock. It is a different day from DemoTestDay, so the dates expected below show that
    // the history moves with the clock.
    FixedClock clock(2027, 3, 5, 9, 0);
    std::string logs = MakeTestDir("demo-logs");
    // Takes the place of BuildDemo(), which this test does not call: the tables are made here by
    // running both scripts directly. A result other than 0 ends the test, since the generator
    // would find no proper tables to fill.
    for (const char* script : {"korvel", "utables"})
        ASSERT_EQ(RunSqlScriptWith(nullptr, (DemoFolder() + "/" + script + ".sql").c_str(),
                                   (logs + "\\" + script + ".log").c_str()),
                  0)
            << script;
    build_.scriptFolder = DemoFolder();
    build_.logFolder = logs;
    // With the scripts switched off the generator must find its tables in place, so the loop above
    // has to come first.
    build_.runScripts = false;
    // An ASSERT, because the figures below mean nothing when the build has failed.
    ASSERT_TRUE(BuildDemoDatabase(&build_)) << build_.error;
    EXPECT_GT(build_.totalRows, 8000);
    EXPECT_EQ(One("SELECT COUNT(*) FROM UTABLES"), "94") << "the scripts' own rows are not written twice";
    EXPECT_EQ(One("SELECT NAME FROM Company WHERE REPORT_BY = 'Yes'"), "KORVEL FEEDS PTY LTD");
    // The stores' last count is the evening before the plant's day.
    EXPECT_EQ(One("SELECT MAX(Received_Date) FROM Raw_Material_Received WHERE Supplier = 'STOCKTAKE'"),
              "2027-03-04");
    // The history covers two years with both ends counted: from 2025-03-06 to the clock's
    // 2027-03-05 is 730 days. The last count above, on 4 March, is one day before its end.
    EXPECT_EQ(One("SELECT MIN(Received_Date) FROM Raw_Material_Received"), "2025-03-06");
}

// The generator writes a decimal as its column holds it, rounded to the column's scale, also on SQLite,
// which would keep every digit it is sent.
TEST_P(DemoDatabase, TheWriterStoresDecimalsWithTheirColumnsScale) {
    // A table made just for this test; the demo data is not needed and not built.
    ASSERT_EQ(Run("CREATE TABLE Scale_Probe (Probe_No int NOT NULL, Amount decimal(10,2) NULL)"), "");
    // Describes the probe table to the writer and must agree with the CREATE TABLE above: the
    // writer rounds by the 2 given here, not by asking the database.
    TDemoTable table{"Scale_Probe",
                     {{"Probe_No", SqlTypeInteger, 0, 0, true}, {"Amount", SqlTypeDecimal, 10, 2, false}}};
    {
        // The enclosing block ends the writer and then its connection before the counts are read.
        TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
        TTableWriter writer(&connection, &table);
        // 0.335 is sent twice because the writer takes two paths: the first row binds the
        // parameters and the later ones only set new values. Both must round. The empty text ends
        // the list, to show that a NULL can follow real values through the same markers.
        for (const char* amount : {"0.335", "0.335", "-0.005", ""})
            ASSERT_TRUE(writer.Insert({"1", amount})) << writer.Error();
    }
    // A count of 2 shows that the bound row and the row set afterwards were stored alike, as 0.34
    // and not as 0.335.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Scale_Probe WHERE Amount = 0.34"), "2");
    // This value settles how halves are rounded: away from zero, so -0.005 becomes -0.01. Rounding
    // halves to the even digit would also turn 0.335 into 0.34, but would make this one 0.
    EXPECT_EQ(One("SELECT COUNT(*) FROM Scale_Probe WHERE Amount = -0.01"), "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Scale_Probe WHERE Amount IS NULL"), "1");
}

// Runs each TEST_P above once per database that KorvelDatabases() lists, with KorvelDatabaseName
// supplying the last part of the test's name. Without this line the tests would compile but not
// run.
INSTANTIATE_TEST_SUITE_P(Db, DemoDatabase, KorvelDatabases(), KorvelDatabaseName);

} // namespace
