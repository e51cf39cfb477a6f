// Reference tables: units, locations, warehouses, families, sizes, people, carriers, constituents, QC
// items, expense items, the system options and the system's own tables (company, users and rights,
// error messages).
#include "demoplant.h"

namespace {

// The other rows written here refer to these by exact spelling: "kg" for the product sizes, and
// "units", "Hour" and "%" for the expense items.
const char* const Units[] = {"kg", "gm", "units", "tonnes", "litres", "PELLET", "Hour", "%"};
// Position matters: the first name becomes the default warehouse, and the stock take in
// FinishedStock books its counts into warehouses_[0].
const char* const Warehouses[] = {"DESPATCH", "COOL ROOM", "EXPORT BAY", "OVERFLOW"};
// The last entry is shown at position 99 by Reference, so a new category goes in before it.
const char* const Categories[] = {"GRAIN",      "PROTEIN MEAL", "OIL",     "PREMIX",
                                  "AMINO ACID", "MINERAL",      "PIGMENT", "UNKNOWN"};
// Reference certifies the families at positions 0, 3, 6 and 9, so inserting a name changes which
// of the later ones are certified.
const char* const Families[] = {"BARRAMUNDI", "PRAWN",      "TROUT", "SALMON", "LAYER",
                                "BROILER",    "PIG GROWER", "CALF",  "HORSE",  "KOI"};
const char* const Sizes[] = {"N/A", "PELLET", "CRUMB", "2MM", "3MM", "4MM", "6MM", "9MM"};
// A package size of 0 is a valid entry, so code that divides a weight by the package size has to
// test for it first, as the dockets in Sales do.
const int Packages[] = {0, 15, 20, 25, 1000};
// SYSTEM has to stay in the list for the Person_Name that the finished-product stock take writes
// to have a Person row.
const char* const People[] = {"SYSTEM",  "UNKNOWN", "J SMITH", "A NGUYEN", "P KELLY",
                              "M ROSSI", "T BROWN", "S PATEL", "L CHEN",   "R OBRIEN"};
// Four of these names are repeated by spelling as Staff_Name in the users of Reference, so a
// renamed person has to be changed in both places.
const char* const StaffNames[] = {"B WILSON", "K TAYLOR", "D WHITE", "H MARTIN", "C LEE", "G WALKER"};
// Each pair is the name and its Moisture flag. The pigment flag is not held here: Reference
// derives it by comparing the name with ASTAXANTHIN.
const char* const Constituents[][2] = {{"PROTEIN", "No"}, {"FAT", "No"},   {"MOISTURE", "Yes"},
                                       {"ASH", "No"},     {"FIBRE", "No"}, {"ASTAXANTHIN", "No"}};
// The checks of a finished product, with the limits its results are held to.
struct TQcItem {
    // The name is also the key under which Reference files the limits in qcLimits_.
    const char* name;
    const char* units;
    const char* moisture;
    // Kept as text because it goes into the row unchanged; an empty string leaves the number of
    // decimals blank, as for DIAMETER.
    const char* decimals;
    // Reference copies the three into qcLimits_ in this order, so swapping them here would swap
    // the limits without a compile error.
    double min, max, target;
};
// The position becomes Order_Wizard, from 1 for PDI to 8 for DIAMETER, so inserting an item
// renumbers those after it.
const TQcItem QcItems[] = {
    {"PDI", "%", "No", "1", 90, 99.5, 96},
    {"FINES", "%", "No", "2", 0, 1, 0.3},
    {"BULK DENSITY", "g/l", "No", "0", 520, 620, 570},
    {"SINK TEST", "%", "No", "0", 90, 100, 98},
    {"WATER ACTIVITY", "aw", "No", "2", 0.4, 0.65, 0.55},
    {"MOISTURE QC", "%", "Yes", "1", 6, 10, 8},
    {"OIL LOSS", "%", "No", "2", 0, 0.5, 0.2},
    {"DIAMETER", "mm", "No", "", 0, 0, 0},
};
// What a run costs besides its raw materials, per unit: electricity per kWh, labour per hour, packaging per
// bag, steam per kg, maintenance as a share of the materials' cost, freight per tonne.
const char* const ExpenseItems[][3] = {
    // description, cost, units
    {"ELECTRICITY", "0.250", "units"}, {"LABOUR", "38.500", "Hour"},  {"PACKAGING", "1.200", "units"},
    {"STEAM", "0.050", "units"},       {"MAINTENANCE", "2.500", "%"}, {"FREIGHT IN", "30.000", "units"},
};
const char* const Carriers[][2] = {{"INITIAL STOCKTAKE", "IS"}, {"STOCKTAKE", "ST"}, {"UNKNOWN", "UNK"},
                                   {"TOLL EXPRESS", "TOL"},     {"LINFOX", "LFX"},   {"NORTHLINE", "NTH"},
                                   {"MAINFREIGHT", "MFT"}};
// No table is written from this list. It only fills towns_, from which Sales takes customers'
// addresses and the location on a docket.
const char* const Towns[] = {"DARWIN", "CAIRNS", "TOWNSVILLE",   "BRISBANE", "GRAFTON",
                             "HOBART", "ALBANY", "PORT LINCOLN", "BROOME",   "MACKAY"};
const char* const CustCategories[] = {"AQUACULTURE", "POULTRY", "PIGGERY", "RETAIL", "EXPORT"};

} // namespace

// The reporting company fills every field a page heading or a printed docket reads.
const std::vector<std::vector<std::pair<std::string, std::string>>>& DemoCompanyRows() {
    // Built once, on the first call, and kept until the program ends. The rows need not be equally
    // long: the second company sets three fields only.
    static const std::vector<std::vector<std::pair<std::string, std::string>>> rows = {
        {{"REPORT_BY", "Yes"},
         {"NAME", "KORVEL FEEDS PTY LTD"},
         {"CONTACT", "Plant Manager"},
         {"ADDRESS", "12 Mill Road"},
         {"SUBURB", "Bundaberg"},
         {"STATE", "QLD"},
         {"POSTCODE", "4670"},
         {"PHONE", "07 4150 0000"},
         {"FAX", "07 4150 0001"},
         {"EMAIL", "sales@korvel-feeds.example"},
         {"SALES_TAX", "10"},
         {"ABN", "12 345 678 901"},
         {"ACN", "345 678 901"},
         {"WEB_SITE", "www.korvel-feeds.example"}},
        {{"REPORT_BY", "No"}, {"NAME", "KORVEL FEEDS EXPORT"}, {"STATE", "QLD"}},
    };
    // The caller gets a reference to the static rows and not a copy, so it stays valid after the
    // call.
    return rows;
}

// Writes the lookup tables and, in the same loops, fills the member lists that later steps pick
// from, such as staff_, towns_ and carriers_. It therefore has to run before FinishedStock and
// Sales, and only once, because the lists are appended to and a second call would double them.
void TDemoPlant::Reference() {
    for (const char* u : Units)
        Put("Units", {{"Units", u}});
    // The stores of raw materials are made with the materials they hold (RawMaterials).
    for (size_t i = 0; i < std::size(Warehouses); ++i) {
        warehouses_.push_back(Warehouses[i]);
        Put("Warehouse", {{"Name", Warehouses[i]}, {"is_default", i == 0 ? "Yes" : "No"}});
    }
    // Display_Order runs from 1 to 7 for the first seven categories, and UNKNOWN, the eighth, gets
    // 99 so that it sorts to the end.
    for (size_t i = 0; i < std::size(Categories); ++i) {
        categories_.push_back(Categories[i]);
        Put("Ingredient_Category", {{"Category_Name", Categories[i]},
                                    {"Display_Order", Int(i + 1 == std::size(Categories) ? 99 : i + 1)}});
    }
    for (size_t i = 0; i < std::size(Families); ++i) {
        families_.push_back(Families[i]);
        Put("Family_Name", {{"Family_Name", Families[i]}, {"Certified", i % 3 == 0 ? "Yes" : "No"}});
    }
    // Only FEED is given is_default; the other two rows leave that column unset.
    Put("Family_Type", {{"Family_Type", "FEED"}, {"is_default", "Yes"}});
    Put("Family_Type", {{"Family_Type", "PREMIX"}});
    Put("Family_Type", {{"Family_Type", "SAMPLE"}});
    for (const char* s : Sizes) {
        sizes_.push_back(s);
        Put("Product_Size", {{"Product_Size", s}, {"Units", "kg"}});
    }
    // The sizes are kept as numbers in packages_ for arithmetic, while the table gets them as
    // text.
    for (int p : Packages) {
        packages_.push_back(p);
        Put("Package_Size", {{"Package_Size", Int(p)}});
    }
    for (const char* p : People) {
        people_.push_back(p);
        Put("Person", {{"Name", p}});
    }
    for (const char* s : StaffNames) {
        staff_.push_back(s);
        Put("Staff", {{"Name", s}});
    }
    for (const auto& c : Carriers) {
        carriers_.push_back(c[0]);
        Put("Carrier", {{"Name", c[0]}, {"Carrier_Code", c[1]}});
    }
    // The name is wrapped in std::string for the comparison below because comparing two char
    // pointers would compare addresses and not letters.
    for (const auto& c : Constituents) {
        constituents_.push_back(c[0]);
        Put("Constituent", {{"Constituent", c[0]},
                            {"Moisture", c[1]},
                            {"Use_Pigment", std::string(c[0]) == "ASTAXANTHIN" ? "Yes" : "No"}});
    }
    for (size_t i = 0; i < std::size(QcItems); ++i) {
        qcItems_.push_back(QcItems[i].name);
        // Filed by name, so two checks with the same name would share one set of limits, the later
        // one's, although qcItems_ would list both.
        qcLimits_[QcItems[i].name] = {QcItems[i].min, QcItems[i].max, QcItems[i].target};
        Put("Quality_Control_Item", {{"Item_Name", QcItems[i].name},
                                     {"Units", QcItems[i].units},
                                     {"Order_Wizard", Int(i + 1)},
                                     {"Moisture", QcItems[i].moisture},
                                     {"Report_Decimal_Places", QcItems[i].decimals}});
    }
    // The scale factor applies to the items costed in "units", which are electricity, packaging,
    // steam and freight. Labour in "Hour" and maintenance in "%" get No.
    for (const auto& e : ExpenseItems) {
        expenseItems_.push_back(e[0]);
        Put("Expense_Item", {{"Expense_Description", e[0]},
                             {"Expense_Cost", e[1]},
                             {"Units", e[2]},
                             {"Apply_Scale_Factor", std::string(e[2]) == "units" ? "Yes" : "No"}});
    }
    for (const char* t : Towns)
        towns_.push_back(t);
    for (const char* c : CustCategories)
        Put("Cust_Category", {{"Customer_Category", c}});
    Put("System_Options", {{"Raw_Material_Surcharge", "1.02"}});

    for (const auto& row : DemoCompanyRows())
        Put("Company", std::vector<std::pair<std::string, std::string>>(row.begin(), row.end()));

    // The flag all decides the rights: true gives store and delete on each table in tables_, false
    // gives drawn rights on the short list someTables.
    struct TUser {
        const char* id;
        const char* staff;
        const char* status;
        bool all;
    };
    // The status does not affect the rights below: the Inactive and the Denied user get their
    // URIGHTS rows like the others.
    const TUser users[] = {
        {"ADMIN", "Plant Manager", "Allowed", true}, {"QC", "L CHEN", "Allowed", false},
        {"STORES", "B WILSON", "Allowed", false},    {"SALES", "K TAYLOR", "Allowed", false},
        {"RELIEF", "D WHITE", "Inactive", false},    {"FORMER", "G WALKER", "Denied", false}};
    // Each name costs two draws per limited user, so adding or removing one shifts the draws that
    // follow and with them the data generated later.
    const char* const someTables[] = {"Raw",
                                      "Raw_Material_Received",
                                      "Raw_Material_Location",
                                      "Customer",
                                      "Master_Orders",
                                      "Master_Order_Items",
                                      "NIR_Result",
                                      "QC_Results",
                                      "Delivery_Docket",
                                      "Master_Product_Production"};
    for (const TUser& u : users) {
        Put("UserIds", {{"User_Id", u.id},
                        {"NPassword", std::string(u.id) + "1"},
                        {"Staff_Name", u.staff},
                        {"Start_up_File", ""},
                        {"User_Status", u.status},
                        {"INI_File", ""},
                        {"on_exit_run", ""}});
        if (u.all) {
            // Needs tables_ to be filled already; with an empty list the user would get no rights
            // rows at all.
            for (const TDemoTable& t : tables_)
                Put("URIGHTS",
                    {{"USER_ID", u.id}, {"TABLE_NAME", t.name}, {"USTORE", "Yes"}, {"UDELETE", "Yes"}});
        } else {
            // Within the braces the draws are made from left to right, USTORE before UDELETE, so
            // swapping the two columns would change the generated rights.
            for (size_t i = 0; i < std::size(someTables); ++i)
                Put("URIGHTS", {{"USER_ID", u.id},
                                {"TABLE_NAME", someTables[i]},
                                {"USTORE", Chance(0.7) ? "Yes" : "No"},
                                {"UDELETE", Chance(0.3) ? "Yes" : "No"}});
            // The despatch clerk and the sales office look up and keep the orders' allocations (set
            // without a draw, so the rest of the plant stays as generated).
            if (std::string_view(u.id) == "STORES" || std::string_view(u.id) == "SALES")
                Put("URIGHTS", {{"USER_ID", u.id},
                                {"TABLE_NAME", "Master_Order_Qty_Allocated"},
                                {"USTORE", "Yes"},
                                {"UDELETE", "No"}});
        }
    }
    Put("User_Preferences", {{"USER_ID", "ADMIN"}, {"Pref_Name", "Auto_Close"}, {"Pref_Setting", "1"}});
    Put("User_Preferences",
        {{"USER_ID", "ADMIN"}, {"Pref_Name", "Prompt_Before_Delete"}, {"Pref_Setting", "1"}});
    Put("User_Preferences",
        {{"USER_ID", "QC"}, {"Pref_Name", "Error_Messages_Color"}, {"Pref_Setting", "FF"}});
    Put("User_Preferences",
        {{"USER_ID", "QC"}, {"Pref_Name", "Skip_List_Box_If_Single_Find"}, {"Pref_Setting", "1"}});

    const char* const messages[] = {
        "The record could not be stored.",
        "The quantity must be greater than zero.",
        "There is not enough stock for this allocation.",
        "The run number already exists.",
        "The product has no current recipe version.",
        "The result is outside the specification.",
        "The order has been completed and cannot be changed.",
        "The raw material is archived.",
        "The docket has been printed.",
        "No specification was found for this product.",
    };
    // emRef is the position counted from 1, so "There is not enough stock for this allocation." is
    // message 3. New messages belong at the end, or the later numbers move.
    for (size_t i = 0; i < std::size(messages); ++i)
        Put("ErrorMessage", {{"emRef", Int(i + 1)}, {"emText", messages[i]}});
}
