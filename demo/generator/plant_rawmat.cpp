// Raw materials, their suppliers, prices and specifications, purchase orders with their receipts, and
// the stock ledger that the receipts make up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "demoplant.h"

namespace {

// A material as the plant buys it: its category, list price per kg and typical analysis (protein, fat and
// moisture in %; 0 where the plant does not test for it).  Barley and wheat come first: the first two silos.
struct TRawKind {
    // Matched by exact text against NotStockKept, the lists in TradeOf and the SORGHUM test in
    // RawMaterials, so a rename has to be carried through to those places too.
    const char* name;
    // The category text selects the stock figures in KindOf, the trade in TradeOf and the kind of
    // store in RawMaterials. A new category needs a decision in each of the three, otherwise it
    // takes their fallbacks: 1000 kg of stock, the ADDITIVE trade and the PREMIX ROOM.
    const char* category;
    // The middle of a range: RawMaterials varies it by up to 10 % either way and rounds to cents,
    // and each supplier's quote then varies that result again.
    double price;
    // A zero for protein or fat means no Raw_Mat_Spec_Item row is written for it. Moisture is
    // above zero in each row of the table, and the intake check uses it without testing for zero.
    double protein, fat, moisture;
};
// The position in this table matters: it gives the material its number (1000 plus the index) and
// takes part in the choice of its suppliers. Inserting a row in the middle renumbers the materials
// after it and moves the silo, bin and tank numbers of later ones of the same category.
const TRawKind RawKinds[] = {
    {"BARLEY", "GRAIN", 0.33, 10.5, 2, 11},
    {"WHEAT", "GRAIN", 0.38, 11.5, 1.8, 11},
    {"SORGHUM", "GRAIN", 0.31, 10, 3, 12},
    {"MAIZE", "GRAIN", 0.41, 8.5, 4, 13},
    {"OATS", "GRAIN", 0.35, 10, 5, 11},
    {"TRITICALE", "GRAIN", 0.32, 11, 1.7, 11},
    {"MILL RUN", "GRAIN", 0.25, 15, 4, 11},
    {"RICE BRAN", "GRAIN", 0.29, 13, 14, 10},
    {"SOYBEAN MEAL", "PROTEIN MEAL", 0.82, 47, 1.5, 11},
    {"FISH MEAL", "PROTEIN MEAL", 2.10, 65, 9, 8},
    {"CANOLA MEAL", "PROTEIN MEAL", 0.55, 36, 3, 10},
    {"POULTRY MEAL", "PROTEIN MEAL", 1.20, 62, 12, 6},
    {"MEAT AND BONE MEAL", "PROTEIN MEAL", 0.75, 50, 10, 6},
    {"BLOOD MEAL", "PROTEIN MEAL", 1.45, 88, 1, 8},
    {"KRILL MEAL", "PROTEIN MEAL", 3.90, 58, 20, 7},
    {"SQUID MEAL", "PROTEIN MEAL", 3.20, 75, 5, 8},
    {"LUPINS", "PROTEIN MEAL", 0.48, 32, 6, 10},
    {"WHEAT GLUTEN", "PROTEIN MEAL", 2.60, 77, 1.5, 8},
    {"PEA PROTEIN", "PROTEIN MEAL", 1.70, 80, 2, 7},
    {"FISH OIL", "OIL", 2.80, 0, 99.5, 0.3},
    {"CANOLA OIL", "OIL", 1.60, 0, 99.5, 0.2},
    {"TALLOW", "OIL", 1.10, 0, 98, 0.5},
    {"SOYBEAN OIL", "OIL", 1.50, 0, 99.5, 0.2},
    {"VITAMIN PREMIX", "PREMIX", 9.50, 0, 0, 5},
    {"MINERAL PREMIX", "PREMIX", 4.20, 0, 0, 3},
    {"YEAST", "PREMIX", 3.10, 45, 3, 6},
    {"SPIRULINA", "PREMIX", 18.0, 60, 6, 6},
    {"CHOLINE CHLORIDE", "PREMIX", 1.90, 0, 0, 2},
    {"PHYTASE ENZYME", "PREMIX", 12.0, 0, 0, 8},
    {"BINDER", "PREMIX", 1.30, 0, 0, 10},
    {"LYSINE", "AMINO ACID", 2.30, 0, 0, 1},
    {"METHIONINE", "AMINO ACID", 4.80, 0, 0, 0.5},
    {"THREONINE", "AMINO ACID", 2.90, 0, 0, 1},
    {"TRYPTOPHAN", "AMINO ACID", 14.0, 0, 0, 1},
    {"SALT", "MINERAL", 0.20, 0, 0, 0.5},
    {"LIMESTONE", "MINERAL", 0.12, 0, 0, 0.5},
    {"DICALCIUM PHOSPHATE", "MINERAL", 1.05, 0, 0, 2},
    {"SODIUM BICARBONATE", "MINERAL", 0.90, 0, 0, 0.5},
    // Pigments come as 10 % preparations, in drums of 20 kg: a few hundred kilograms a year.
    {"ASTAXANTHIN", "PIGMENT", 960.0, 0, 0, 5},
    {"CANTHAXANTHIN", "PIGMENT", 640.0, 0, 0, 5},
};
// Bulk materials the plant buys as it needs them and does not keep stock of.
const char* const NotStockKept[] = {"SALT", "LIMESTONE", "MILL RUN", "BINDER"};

// A location's usual stock in kg, the share of a grain lot an order of the kind brings and its pack in kg.
TDemoStockKind KindOf(const std::string& category) {
    // The three values are, in order, stock, lot and pack. Lot scales the order size that
    // Purchasing draws: a draw of 200 gives 100 * 200 * 1.0 = 20000 kg of grain, but 100 * 200 *
    // 0.005 = 100 kg of pigment, which is five drums.
    if (category == "GRAIN")
        return {25000, 1.0, 100};
    if (category == "PROTEIN MEAL")
        return {15000, 0.7, 100};
    if (category == "OIL")
        return {6000, 0.3, 10};
    if (category == "PREMIX")
        return {600, 0.03, 25};
    if (category == "AMINO ACID")
        return {500, 0.025, 25};
    if (category == "MINERAL")
        return {2000, 0.08, 25};
    if (category == "PIGMENT")
        return {150, 0.005, 20};
    // The categories in RawKinds are each matched above, so this serves a category added there
    // without figures of its own.
    return {1000, 0.05, 25};
}

// A quantity in whole packs, at least one.
double Packs(double kg, double pack) {
    // Rounds to the nearest pack, not up, so the result can be up to half a pack less than asked:
    // with a pack of 25, 40 kg gives 50 but 30 kg gives 25. Anything smaller than a pack, zero and
    // negative amounts included, gives one pack.
    return std::max(pack, std::round(kg / pack) * pack);
}

// Keeps amounts at the two decimals with which they are written, so that a figure used in a later
// sum is the same as the one in the row.
double Round2(double v) {
    return std::round(v * 100) / 100;
}

// The plant's suppliers and the trade each is in: a material is bought only from suppliers of its trade.
struct TSupplierKind {
    // The base of the supplier's name; when there are more suppliers than rows here, the name is
    // used again with a number after it.
    const char* name;
    // Has to be spelled as TradeOf returns it. Each trade that TradeOf can return needs at least
    // one row here, because RawMaterials takes a remainder by the number of suppliers found for
    // the trade, and that number must not be zero.
    const char* trade;
};
const TSupplierKind SupplierKinds[] = {
    {"GRAINCORP", "GRAIN"},           {"DOWNS GRAIN", "GRAIN"},     {"SOUTHERN MILLS", "GRAIN"},
    {"RIDLEY AGRI", "PLANT PROTEIN"}, {"PROAGRI", "PLANT PROTEIN"}, {"COASTAL PROTEIN", "RENDERED"},
    {"AUSTRAL FISHERIES", "MARINE"},  {"PACIFIC MARINE", "MARINE"}, {"OCEANIC OILS", "OIL"},
    {"NUTRIMIX", "ADDITIVE"},         {"PREMIX PLUS", "ADDITIVE"},  {"BIOMAR SUPPLY", "ADDITIVE"},
    {"CHEETHAM MINERALS", "MINERAL"}};

// The trade that sells a material.
const char* TradeOf(const std::string& base, const std::string& category) {
    // These materials are matched by name before the category is looked at, because their category
    // would send them elsewhere: FISH MEAL is a PROTEIN MEAL and would go to PLANT PROTEIN, and
    // FISH OIL would go to OIL.
    static const char* const marine[] = {"FISH MEAL", "KRILL MEAL", "SQUID MEAL", "FISH OIL"};
    static const char* const rendered[] = {"POULTRY MEAL", "MEAT AND BONE MEAL", "BLOOD MEAL", "TALLOW"};
    for (const char* m : marine)
        if (base == m)
            return "MARINE";
    for (const char* m : rendered)
        if (base == m)
            return "RENDERED";
    if (category == "GRAIN")
        return "GRAIN";
    if (category == "PROTEIN MEAL")
        return "PLANT PROTEIN";
    if (category == "OIL")
        return "OIL";
    if (category == "MINERAL")
        return "MINERAL";
    // What remains of the table's categories is PREMIX, AMINO ACID and PIGMENT, all bought from
    // the same trade.
    return "ADDITIVE";
}

} // namespace

// Sets up the state that the other methods read: suppliers_, raws_, locations_ and the opening
// entries of ledger_. It has to run before them, and towns_ has to be filled before it runs.
// Suppliers come first because materials pick theirs by index, and the materials are complete
// before the second half writes prices, specifications and opening stock from them.
void TDemoPlant::RawMaterials() {
    // Days are counted from 0, so the plant's history covers 730 days. Day 365 is where the second
    // year's prices begin.
    lastDay_ = 729;
    // Both counters are raised before use, so the first number given out is 1001. Stock takes draw
    // on purchaseOrder_ as well, and the opening ones use up its first numbers before Purchasing
    // starts.
    purchaseOrder_ = 1000;
    grn_ = 1000;
    int bases = static_cast<int>(std::size(SupplierKinds));
    // Never fewer than the table's 13 rows, so that each trade has a supplier even in a small
    // plant. With a scale of 4 it is 6 + 8 = 14, and the fourteenth supplier is the first firm
    // again with " 2" after its name.
    int supplierCount = std::max(bases, 6 + 2 * options_.scale);
    for (int s = 0; s < supplierCount; ++s) {
        // A larger plant buys from more depots of the same firms.
        std::string name = SupplierKinds[s % bases].name;
        if (s >= bases)
            name += " " + Int(s / bases + 1);
        suppliers_.push_back(name);
        // Runs parallel to suppliers_: the same index gives the name and the trade, so the two
        // have to grow together.
        supplierTrade_.push_back(SupplierKinds[s % bases].trade);
        // Depots of one firm share the first six characters, so the supplier's index is added to
        // tell their codes apart.
        std::string code = name.substr(0, 6);
        std::replace(code.begin(), code.end(), ' ', '_');
        Put("Supplier", {{"Supplier_Name", name},
                         {"Supplier_Code", code + Int(s % 100)},
                         {"Accounting_No", "S" + Int(2000 + s)},
                         {"ADDRESS", Int(Between(1, 400)) + " Industrial Drive"},
                         {"SUBURB", Pick(towns_)},
                         {"STATE", "QLD"},
                         {"POSTCODE", Int(Between(4000, 4899))},
                         {"PHONE", "07 " + Int(Between(3000, 4999)) + " " + Int(Between(1000, 9999))},
                         {"EMAIL", "orders" + Int(s) + "@supplier.example"}});
    }

    // The stores: the production store first (the default location, which production draws from once the
    // stores move material into it), then a silo for each grain, a bin for each protein meal, a tank for
    // each oil, the bagged store and the bulk shed.
    std::vector<std::string> stores = {"KESTRAVON"};
    // The table has 40 kinds, so a count of 40 uses each once. Past that the table starts again:
    // index 40 is the first kind once more, named BARLEY GRADE 2.
    int rawCount = Scaled(40);
    int kinds = static_cast<int>(std::size(RawKinds));
    int silos = 0, bins = 0, tanks = 0;
    for (int i = 0; i < rawCount; ++i) {
        const TRawKind& kind = RawKinds[i % kinds];
        TRaw raw;
        raw.base = kind.name;
        raw.name = kind.name;
        // A larger plant buys more grades of each material: one name is one material.
        if (i >= kinds)
            raw.name += " GRADE " + Int(i / kinds + 1);
        raw.number = 1000 + i;
        raw.category = kind.category;
        raw.units = "kg";
        raw.pigment = raw.category == "PIGMENT";
        raw.kind = KindOf(raw.category);
        raw.protein = kind.protein;
        raw.fat = kind.fat;
        raw.moisture = kind.moisture;
        // Tested on the base name, without the grade, so that all grades of a material follow the
        // same rule.
        raw.stockKept = std::find_if(std::begin(NotStockKept), std::end(NotStockKept),
                                     [&](const char* n) { return raw.base == n; }) == std::end(NotStockKept);
        // Prices per kg as the price list holds them: cents.
        raw.price = Round2(kind.price * Real(0.9, 1.1));
        if (raw.category == "GRAIN")
            raw.locations.push_back("SILO " + Int(++silos));
        else if (raw.category == "PROTEIN MEAL")
            raw.locations.push_back("MEAL BIN " + Int(++bins));
        else if (raw.category == "OIL")
            raw.locations.push_back("OIL TANK " + Int(++tanks));
        else if (raw.category == "MINERAL")
            raw.locations.push_back("BULK SHED");
        else
            raw.locations.push_back("PREMIX ROOM");
        // Sorghum overflows onto the floor of the bulk shed at harvest.
        if (raw.base == "SORGHUM")
            raw.locations.push_back("BULK SHED");
        // Several materials share a store, such as the minerals in the bulk shed, so a name is
        // added only the first time it is met and gets a single Location row.
        for (const std::string& store : raw.locations)
            if (std::find(stores.begin(), stores.end(), store) == stores.end())
                stores.push_back(store);
        // One or two suppliers of the material's trade, each with a price of its own.
        std::vector<int> trade;
        // Holds indexes into suppliers_, with the depots of a larger plant among them.
        for (int s = 0; s < supplierCount; ++s)
            if (supplierTrade_[s] == TradeOf(raw.base, raw.category))
                trade.push_back(s);
        // Spreads the materials over the trade by two different steps, which sometimes meet. With
        // three grain suppliers, material 0 gets positions 0 and 1, while material 2 gets 2 % 3 =
        // 2 and (2 / 2 + 1) % 3 = 2, the same one, and so has a single supplier.
        int first = trade[i % trade.size()];
        raw.suppliers.push_back(first);
        int second = trade[(i / 2 + 1) % trade.size()];
        if (second != first && Chance(0.7))
            raw.suppliers.push_back(second);
        // One factor for each supplier, in the order of raw.suppliers; SupplierPrice is given the
        // position in this list, not the supplier's index in suppliers_.
        for (size_t s = 0; s < raw.suppliers.size(); ++s)
            raw.quotes.push_back(Real(0.95, 1.06));
        // The day and time together identify the specification, and its item rows repeat both, so
        // they are kept in the material instead of being worked out again.
        raw.specDay = 0;
        raw.specTime = Clock(8 * 3600 + i % 3600);
        raws_.push_back(raw);
    }
    // The order of the stores becomes loc_no, and the production store has to stay at index 0 of
    // locations_, where SupplyProductionStore looks for it.
    for (size_t i = 0; i < stores.size(); ++i) {
        locations_.push_back(stores[i]);
        Put("Location", {{"Name", stores[i]}, {"Is_Default", i == 0 ? "Yes" : "No"}, {"loc_no", Int(i + 1)}});
    }

    for (size_t r = 0; r < raws_.size(); ++r) {
        TRaw& raw = raws_[r];
        for (size_t q = 0; q < raw.suppliers.size(); ++q)
            for (int priceDay : {0, 365}) {
                // Two prices for each supplier, one from day 0 and one from day 365, the earlier
                // one archived. Orders refer to one of these two days as their Price_Date and get
                // their price from the same function, so an order's price agrees with this list to
                // the cent.
                double price = SupplierPrice(raw, q, priceDay);
                Put("Supplier_Raw_Material", {{"Supplier_Name", suppliers_[raw.suppliers[q]]},
                                              {"Raw_Material_Name", raw.name},
                                              {"Price_Date", Day(priceDay)},
                                              {"Purchase_Size", "1.00"},
                                              {"Purchase_Price", Num(price, 2)},
                                              {"GST", "No"},
                                              {"Currency", "AUD"},
                                              {"Units", "kg"},
                                              {"Ingred_Units", "kg"},
                                              {"Ingred_Price_Unit", Num(price, 2)},
                                              {"Price_Per_Unit", Num(price, 2)},
                                              {"Archive", priceDay ? "No" : "Yes"}});
            }
        Put("Raw_Material_Spec", {{"Spec_Date", Day(raw.specDay)},
                                  {"Spec_Time", raw.specTime},
                                  {"Raw_Material_Name", raw.name},
                                  {"Person_Responsible", "SYSTEM"},
                                  {"Archive", "No"}});
        // The analysis the plant accepts: about the material's typical figures.
        for (const auto& [constituent, typical] :
             {std::pair{"PROTEIN", raw.protein}, std::pair{"FAT", raw.fat},
              std::pair{"MOISTURE", raw.moisture}}) {
            // A zero means the constituent is not tested for; a row for it would otherwise ask for
            // a range around nothing.
            if (typical <= 0)
                continue;
            // The tolerance below is a tenth of the range's width. Barley with 10.5 % protein gets
            // 9.00 to 12.00 and a tolerance of 0.30.
            double low = RawSpecLow(constituent, typical), high = RawSpecHigh(constituent, typical);
            Put("Raw_Mat_Spec_Item", {{"Spec_Date", Day(raw.specDay)},
                                      {"Spec_Time", raw.specTime},
                                      {"Raw_Material_Name", raw.name},
                                      {"Constituent", constituent},
                                      {"Min_Value", Num(low, 2)},
                                      {"Max_Value", Num(high, 2)},
                                      {"Target_Value", Num(typical, 2)},
                                      {"Tolerence", Num((high - low) / 10, 2)},
                                      {"Units", "%"},
                                      {"Min_Action", "HOLD"},
                                      {"Max_Action", "HOLD"}});
        }
        // The checks at the intake: moisture of everything, the bulk density of grain and meal.
        Put("Raw_Mat_QC_Spec", {{"Raw_Material_Name", raw.name},
                                {"Item_Name", "MOISTURE QC"},
                                {"Min_Value", "0.00"},
                                {"Max_Value", Num(RawSpecHigh("MOISTURE", raw.moisture), 2)},
                                {"Target_Value", Num(raw.moisture, 2)},
                                {"Tolerence", "0.50"},
                                {"Is_Constituent", "Yes"}});
        // Only grain and protein meal get this check. It is not a constituent of the analysis, so
        // it has no counterpart among the specification items above.
        if (raw.category == "GRAIN" || raw.category == "PROTEIN MEAL")
            Put("Raw_Mat_QC_Spec", {{"Raw_Material_Name", raw.name},
                                    {"Item_Name", "BULK DENSITY"},
                                    {"Min_Value", raw.category == "GRAIN" ? "600.00" : "450.00"},
                                    {"Max_Value", raw.category == "GRAIN" ? "800.00" : "700.00"},
                                    {"Target_Value", raw.category == "GRAIN" ? "700.00" : "580.00"},
                                    {"Tolerence", "20.00"},
                                    {"Is_Constituent", "No"}});
        // The opening stock take of every location the material is kept in: about a location's usual
        // stock of the kind.
        for (size_t l = 0; l < raw.locations.size(); ++l) {
            // The random factor runs from 0.5 to 1.5, so a silo with a usual stock of 25000 kg
            // opens with 12500 to 37500 kg, in whole packs of 100.
            double qty = Packs(raw.kind.stock * Real(10000, 30000) / 20000, raw.kind.pack);
            // The location's position keeps the codes of one material apart: sorghum, number 1002,
            // opens with IS1002-0 in its silo and IS1002-1 in the bulk shed.
            std::string batch = "IS" + Int(raw.number) + "-" + Int(l);
            WriteStockTake(static_cast<int>(r), raw.locations[l], 0, Clock(6 * 3600 + static_cast<int>(l)),
                           qty, "INITIAL STOCKTAKE", batch, "Opening stock");
            // The batch is recorded here because WriteStockTake books only the ledger. These day 0
            // batches give each material a batch to name from the first day on.
            raw.batches.push_back({0, batch, "STOCKTAKE", "INITIAL STOCKTAKE"});
        }
    }
}

double TDemoPlant::SupplierPrice(const TRaw& raw, size_t quote, int day) const {
    // Day 365 and later cost 4 % more. A price of 0.40 with a quote of 1.05 gives 0.42 in the
    // first year and 0.4368, rounded to 0.44, in the second.
    return Round2(raw.price * raw.quotes[quote] * (day >= 365 ? 1.04 : 1.0));
}

// The accepted range of a constituent about its typical figure: protein a few points either side, fat
// and moisture up to a little over the typical figure.
double TDemoPlant::RawSpecLow(const std::string& constituent, double typical) {
    // The margin is 6 % of the figure but at least 1.5 points; the two meet at 25 % protein.
    // Barley at 10.5 starts at 9.0, soybean meal at 47 starts at 47 - 2.82 = 44.18.
    if (constituent == "PROTEIN")
        return std::max(0.0, typical - std::max(1.5, typical * 0.06));
    // Oils are nearly pure fat, for which half the typical figure would be far too wide: 99.5
    // gives a lower limit of 98.
    if (constituent == "FAT" && typical > 90)
        return typical - 1.5;
    return std::max(0.0, typical * 0.5);
}

double TDemoPlant::RawSpecHigh(const std::string& constituent, double typical) {
    if (constituent == "PROTEIN")
        return typical + std::max(1.5, typical * 0.06);
    // A percentage cannot pass 100, and the general rule below would give an oil of 99.5 a limit
    // of about 125.
    if (constituent == "FAT" && typical > 90)
        return 100;
    // The fixed half point leaves room where the typical figure is small: moisture of 0.2 may
    // reach 0.75, and moisture of 11 may reach 14.25.
    return Round2(typical * 1.25 + 0.5);
}

// Writes orders picked at random, with their receipts, and books each receipt in ledger_ and in
// the material's batches. It needs the suppliers, materials and first locations from RawMaterials,
// and carriers_ and staff_ filled, with at least seven carriers because indexes 3 to 6 are used.
// It has to finish before stock is drawn, since Replenish relies on the batch order it leaves
// behind.
void TDemoPlant::Purchasing() {
    // The reverse of raw.suppliers: for each supplier, the materials it sells. A material's
    // suppliers are distinct, so it appears at most once in each list.
    std::vector<std::vector<int>> bySupplier(suppliers_.size());
    for (size_t r = 0; r < raws_.size(); ++r)
        for (int s : raws_[r].suppliers)
            bySupplier[s].push_back(static_cast<int>(r));
    int orders = Scaled(60);
    for (int o = 0; o < orders; ++o) {
        int supplier = Below(static_cast<int>(suppliers_.size()));
        // A supplier may have been given no material. The turn is then dropped before an order
        // number is taken, so there can be fewer orders than planned but no gap in the numbers.
        if (bySupplier[supplier].empty())
            continue;
        std::string orderNo = Int(++purchaseOrder_);
        int day = Between(5, lastDay_ - 2);
        // Orders of the last days are still open, the others are closed. With the last day at 729,
        // that means order days 710 to 727.
        bool recent = day > lastDay_ - 20;
        // Limited to the number of materials the supplier sells, without which the search below
        // for different materials could never end.
        int lines = std::min<int>(Between(1, 3), static_cast<int>(bySupplier[supplier].size()));
        std::vector<int> chosen;
        while (static_cast<int>(chosen.size()) < lines) {
            int r = Pick(bySupplier[supplier]);
            if (std::find(chosen.begin(), chosen.end(), r) == chosen.end())
                chosen.push_back(r);
        }
        // Each material is an order row of its own under the shared order number, with its own
        // status, so one line can be pending while another is already partly received.
        for (int r : chosen) {
            TRaw& raw = raws_[r];
            // Grain by the truckload, pigments by the drum.
            double qty = Packs(100.0 * Between(40, 300) * raw.kind.lot, raw.kind.pack);
            // The price follows the day of the order, not of the delivery: an order of day 360
            // keeps the first year's price even if it arrives after day 365.
            int priceDay = day >= 365 ? 365 : 0;
            // The supplier is always found, because bySupplier was built from these same lists;
            // its position is the index of its quote.
            size_t quote =
                std::find(raw.suppliers.begin(), raw.suppliers.end(), supplier) - raw.suppliers.begin();
            double price = SupplierPrice(raw, quote, priceDay);
            std::string status =
                recent ? (Chance(0.5) ? "Active" : "Pending") : (Chance(0.1) ? "Exported" : "Completed");
            Put("Raw_Material_Order", {{"Order_No", orderNo},
                                       {"Order_Date", Day(day)},
                                       {"Expected_Date", Day(day + 14)},
                                       {"Raw_Material_Name", raw.name},
                                       {"Supplier_Name", suppliers_[supplier]},
                                       {"Price_Date", Day(priceDay)},
                                       {"Purchase_Size", "1.00"},
                                       {"Price_Supplier_Name", suppliers_[supplier]},
                                       {"Units", "kg"},
                                       {"Qty_Ordered", Num(qty, 2)},
                                       {"Freight_Cost", Num(qty * 0.02, 2)},
                                       {"Cost", Num(qty * price, 2)},
                                       {"Status", status},
                                       {"Archive", "No"},
                                       {"Carrier_Name", carriers_[3 + Below(4)]}});
            // Nothing has arrived for a pending line, so it gets no receipt, no ledger entry and
            // no row in transit. Exported lines do go on and are received like completed ones.
            if (status == "Pending")
                continue;
            // Completed orders arrive in one or two deliveries; an active one has its first half here
            // and the rest in transit.
            int deliveries = status == "Active" ? 1 : Between(1, 2);
            double left = qty;
            int arrival = day;
            for (int d = 0; d < deliveries; ++d) {
                // The last delivery takes whatever is left, so that the parts of a closed order
                // add up to the quantity ordered. An order of 12500 kg in two deliveries arrives
                // as 7500 and then 5000.
                double part = status == "Active"
                                  ? Packs(qty / 2, raw.kind.pack)
                                  : (d + 1 == deliveries ? left : Packs(qty * 0.6, raw.kind.pack));
                part = std::min(part, left);
                left -= part;
                // Each delivery is counted from the one before, so they stay in order. An order of
                // day 709 could reach 709 + 24 = 733, which is held back to the last day, 729.
                arrival = std::min(lastDay_, arrival + Between(3, 12));
                std::string grn = Int(++grn_);
                std::string batch = "IB" + grn;
                // Deliveries go to the material's first location, its silo, bin, tank or shed; the
                // production store receives its stock through SupplyProductionStore.
                const std::string& location = raw.locations[0];
                Put("Raw_Material_Received", {{"Raw_Material_Name", raw.name},
                                              {"Location_Name", location},
                                              {"Received_Date", Day(arrival)},
                                              {"Received_Time", Clock(7 * 3600 + (grn_ * 37) % 36000)},
                                              {"Qty_Received", Num(part, 2)},
                                              {"Cost_Received", Num(part * price, 2)},
                                              {"Receive_Number", grn},
                                              {"Reference_Number", orderNo},
                                              {"Supplier", suppliers_[supplier]},
                                              {"Archive", "No"},
                                              {"Internal_Batch_Code", batch},
                                              {"Container_No", "C" + Int(Between(100000, 999999))},
                                              {"Supplier_Batch_Code", "SB" + Int(Between(1000, 9999))},
                                              {"Carrier_Name", carriers_[3 + Below(4)]},
                                              {"Received_By", Pick(staff_)},
                                              {"Package_Condition", "Ok"},
                                              {"Order_Date", Day(day)},
                                              {"Order_Raw_Material_Name", raw.name},
                                              {"Supplier_Invoice_No", "INV" + grn}});
                // Only the part received is booked. What is left of an active order appears in the
                // transit row alone and must not count as stock.
                ledger_[{r, location}].push_back({arrival, part});
                raw.batches.push_back({arrival, batch, grn, suppliers_[supplier]});
            }
            if (status == "Active")
                Put("Raw_Mat_In_Transit", {{"Order_No", orderNo},
                                           {"Raw_Material_Name", raw.name},
                                           {"Qty_In_Transit", Num(left, 2)},
                                           {"Status", "In Transit"}});
        }
    }
    // Orders are written in random order of days, so the batches have to be put in order here.
    // Replenish inserts by binary search and SupplyProductionStore takes the last batch it meets
    // up to a day; both need them sorted. The stable sort keeps batches of the same day in the
    // order they were booked.
    for (TRaw& raw : raws_)
        std::stable_sort(raw.batches.begin(), raw.batches.end(),
                         [](const TReceiptBatch& a, const TReceiptBatch& b) { return a.day < b.day; });
}

// Books a count as a receipt together with a completed pseudo order at no cost. The quantity is
// the change to the stock, not the figure counted: RawMaterials passes the whole opening stock,
// while Ledger passes a difference that may be negative. No batch is added to the material; a
// caller that wants one adds it.
void TDemoPlant::WriteStockTake(int r, const std::string& location, int day, const std::string& time,
                                double qty, const char* carrier, const std::string& batch,
                                const std::string& comment) {
    const TRaw& raw = raws_[r];
    // The reference is the pseudo order's number: "IS", the order number and the stock-take date.
    std::string reference = "IS" + Int(++purchaseOrder_) + Day(day);
    Put("Raw_Material_Received",
        {{"Raw_Material_Name", raw.name},
         {"Location_Name", location},
         {"Received_Date", Day(day)},
         {"Received_Time", time},
         {"Reference_Number", reference},
         {"Container_No", carrier},
         {"Supplier", carrier},
         {"Qty_Received", Num(qty, 2)},
         {"Supplier_Batch_Code", carrier},
         {"Receive_Number", carrier},
         {"Internal_Batch_Code", batch},
         {"Package_Condition", "ok"},
         {"Carrier_Name", carrier},
         {"Archive", "No"},
         {"Comment", "STOCKTAKE DATE : " + Day(day).substr(8, 2) + "/" + Day(day).substr(5, 2) + "/" +
                         Day(day).substr(0, 4) + " " + comment},
         {"Received_By", "SYSTEM"},
         {"Order_Date", Day(day)},
         {"Order_Raw_Material_Name", raw.name}});
    Put("Raw_Material_Order", {{"Order_No", reference},
                               {"Order_Date", Day(day)},
                               {"Raw_Material_Name", raw.name},
                               {"Supplier_Name", carrier},
                               {"Price_Date", Day(day)},
                               {"Purchase_Size", "0"},
                               {"Price_Supplier_Name", carrier},
                               {"Qty_Ordered", Num(qty, 2)},
                               {"Units", raw.units},
                               {"Cost", "0"},
                               {"Freight_Cost", "0"},
                               {"Status", "Completed"},
                               {"Archive", "No"}});
    // Without this entry the stock calculated by LeastStock and Ledger would not include the row
    // just written.
    ledger_[{r, location}].push_back({day, qty});
}

// Writes a completed order and its single receipt, arriving on the given day at the given
// location, to cover a draw that stock cannot meet. Its random values all come from aux_, and how
// many are taken depends on how often stock runs short, so a new random value here should come
// from aux_ too.
void TDemoPlant::Replenish(int r, const std::string& location, int day, double qty) {
    TRaw& raw = raws_[r];
    size_t quote = aux_.Below(static_cast<int>(raw.suppliers.size()));
    int supplier = raw.suppliers[quote];
    // Dated back 4 to 10 days from the delivery, but not before day 0. The price day is taken from
    // this date, so a delivery on day 368 that was ordered on day 361 still has the first year's
    // price.
    int ordered = std::max(0, day - aux_.Between(4, 10));
    int priceDay = ordered >= 365 ? 365 : 0;
    double price = SupplierPrice(raw, quote, priceDay);
    std::string orderNo = Int(++purchaseOrder_);
    Put("Raw_Material_Order", {{"Order_No", orderNo},
                               {"Order_Date", Day(ordered)},
                               {"Expected_Date", Day(day)},
                               {"Raw_Material_Name", raw.name},
                               {"Supplier_Name", suppliers_[supplier]},
                               {"Price_Date", Day(priceDay)},
                               {"Purchase_Size", "1.00"},
                               {"Price_Supplier_Name", suppliers_[supplier]},
                               {"Units", "kg"},
                               {"Qty_Ordered", Num(qty, 2)},
                               {"Freight_Cost", Num(qty * 0.02, 2)},
                               {"Cost", Num(qty * price, 2)},
                               {"Status", "Completed"},
                               {"Archive", "No"},
                               {"Carrier_Name", carriers_[3 + aux_.Below(4)]}});
    // The receipt number also gives the batch code, the invoice number and the time of day. Number
    // 1001 gives 1001 * 37 % 36000 = 1037 seconds after 07:00, which is 07:17:17; the time always
    // falls before 17:00.
    std::string grn = Int(++grn_);
    std::string batch = "IB" + grn;
    Put("Raw_Material_Received", {{"Raw_Material_Name", raw.name},
                                  {"Location_Name", location},
                                  {"Received_Date", Day(day)},
                                  {"Received_Time", Clock(7 * 3600 + (grn_ * 37) % 36000)},
                                  {"Qty_Received", Num(qty, 2)},
                                  {"Cost_Received", Num(qty * price, 2)},
                                  {"Receive_Number", grn},
                                  {"Reference_Number", orderNo},
                                  {"Supplier", suppliers_[supplier]},
                                  {"Archive", "No"},
                                  {"Internal_Batch_Code", batch},
                                  {"Container_No", "C" + Int(aux_.Between(100000, 999999))},
                                  {"Supplier_Batch_Code", "SB" + Int(aux_.Between(1000, 9999))},
                                  {"Carrier_Name", carriers_[3 + aux_.Below(4)]},
                                  {"Received_By", staff_[aux_.Below(static_cast<int>(staff_.size()))]},
                                  {"Package_Condition", "Ok"},
                                  {"Order_Date", Day(ordered)},
                                  {"Order_Raw_Material_Name", raw.name},
                                  {"Supplier_Invoice_No", "INV" + grn}});
    ledger_[{r, location}].push_back({day, qty});
    TReceiptBatch received{day, batch, grn, suppliers_[supplier], true};
    // Puts the batch after those of the same day and keeps the list sorted by day, as Purchasing
    // left it. Adding it at the end would break the search for the batch to move in
    // SupplyProductionStore.
    auto at = std::upper_bound(raw.batches.begin(), raw.batches.end(), received,
                               [](const TReceiptBatch& a, const TReceiptBatch& b) { return a.day < b.day; });
    raw.batches.insert(at, received);
}

// Tells how much can be taken on a day without leaving a later day short. Movements are not booked
// in order of date, so the balance on the day alone is not enough: stock there today may already
// be spoken for by a draw booked for next week.
double TDemoPlant::LeastStock(int r, const std::string& location, int day) {
    // Sorts a copy, so the ledger keeps its order of booking. A location with no movements yet
    // gives an empty list and a result of 0.
    std::vector<std::pair<int, double>> sorted = ledger_[{r, location}];
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const std::pair<int, double>& a, const std::pair<int, double>& b) { return a.first < b.first; });
    // The least stock at the end of the draw's day or of any later day with a movement.
    double least = 0;
    for (const auto& move : sorted)
        if (move.first <= day)
            least += move.second;
    // From here the balance runs on through the later days, starting from the stock at the end of
    // the day asked for.
    double balance = least;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i].first <= day)
            continue;
        balance += sorted[i].second;
        // Compared only after the last movement of a day, so that a draw booked before a delivery
        // of the same day does not look like a shortage. With 100 on day 0, then -30 and +50 on
        // day 5 and -80 on day 9, day 3 gives 100, 120 and 40, and so 40; the passing 70 is left
        // out.
        if (i + 1 == sorted.size() || sorted[i + 1].first != sorted[i].first)
            least = std::min(least, balance);
    }
    return least;
}

// Books a draw and first brings in a delivery if the draw would take this or any later day below
// zero. The movement has to go through here and not straight into the ledger for the stock to stay
// covered.
void TDemoPlant::DrawFromStock(int r, const std::string& location, int day, double qty) {
    double least = LeastStock(r, location, day);
    // The small margin keeps the rounding left over from adding many quantities from setting off
    // an order; a shortage that small does not show at two decimals.
    if (least - qty < -0.004) {
        const TRaw& raw = raws_[r];
        // Orders the shortage plus a location's usual stock, to arrive the day before. With 1200
        // kg of grain free and 3000 wanted, it brings 3000 - 1200 + 25000 = 26800 kg and leaves
        // 25000. A draw on day 0 is supplied the same day, which is enough because LeastStock
        // looks at the end of the day.
        Replenish(r, location, std::max(0, day - 1), Packs(qty - least + raw.kind.stock, raw.kind.pack));
    }
    ledger_[{r, location}].push_back({day, -qty});
}

// Makes sure the production store can give the quantity on the day, moving stock in from the
// material's first location if it must, and returns the store's name. The quantity itself is not
// booked here; only the transfer is.
const std::string& TDemoPlant::SupplyProductionStore(int r, int day, double qty) {
    const std::string& store = locations_[0];
    TRaw& raw = raws_[r];
    // Adds the store to the material's locations once. Without it Ledger, which goes through that
    // list, would leave the store's stock out of the material's total.
    if (std::find(raw.locations.begin(), raw.locations.end(), store) == raw.locations.end())
        raw.locations.push_back(store);
    // Taken after the store is added, since adding to the vector can move its elements and leave
    // an earlier reference dangling.
    const std::string& bulk = raw.locations[0];
    // A material the plant does not keep stock of is bought into the store as production needs it.
    if (!raw.stockKept || bulk == store)
        return store;
    // The store keeps about a fifth of a location's usual stock of the kind in reserve, so that a run
    // planned at any time finds its materials there.
    double reserve = Packs(raw.kind.stock * 0.2, raw.kind.pack);
    double least = LeastStock(r, store, day);
    // Measured against the least stock of this and later days, so production planned out of date
    // order does not eat into what a later run counts on.
    if (least - qty >= reserve)
        return store;
    // Fills up to twice the reserve after the draw, so that the next small draw does not need a
    // transfer of its own. For grain the reserve is 5000: with 5500 free and 1200 wanted, 4300
    // would remain, so 1200 - 5500 + 10000 = 5700 is moved and 10000 is left.
    double moved = Packs(qty - least + 2 * reserve, raw.kind.pack);
    // The draw comes first because it may bring in a delivery. That delivery arrives no later than
    // this day, so the batch looked up below can be the new one.
    DrawFromStock(r, bulk, day, moved);
    ledger_[{r, store}].push_back({day, moved});
    // The batch moved is the last one received before the day.
    std::string batch = raw.batches.empty() ? "" : raw.batches[0].code;
    for (const TReceiptBatch& b : raw.batches)
        if (b.day <= day)
            batch = b.code;
    // One number serves as both receipt and reference number on both rows of the transfer, which
    // joins the side leaving to the side arriving.
    std::string number = "TR" + Int(++stockTransfer_);
    std::string time = Clock(5 * 3600 + stockTransfer_ % 3600);
    // The two rows carry the same quantity with opposite signs, as the ledger does, so a transfer
    // changes the stock of two locations but not the material's total.
    for (const auto& [location, moving] : {std::pair<const std::string&, double>{bulk, -moved},
                                           std::pair<const std::string&, double>{store, moved}})
        Put("Raw_Material_Received", {{"Raw_Material_Name", raw.name},
                                      {"Location_Name", location},
                                      {"Received_Date", Day(day)},
                                      {"Received_Time", time},
                                      {"Qty_Received", Num(moving, 2)},
                                      {"Receive_Number", number},
                                      {"Reference_Number", number},
                                      {"Supplier", "STOCK TRANSFER"},
                                      {"Archive", "No"},
                                      {"Internal_Batch_Code", batch},
                                      {"Package_Condition", "Ok"},
                                      {"Carrier_Name", "N/A"},
                                      {"Received_By", "SYSTEM"},
                                      {"Comment", moving < 0 ? "To " + store : "From " + bulk}});
    return store;
}

// The stock take on the evening before the plant's last day counts every stock-controlled material where it
// is kept, a little off the book as counts are, and books the difference (a count of the last day, which
// is the day the plant is made, is the clerk's own to write); the ledger's totals are then
// written: a location holds the sum of its movements, a material the sum over its locations.  The plant
// keeps no stock figure for a material whose stock it does not keep.
void TDemoPlant::Ledger() {
    for (size_t r = 0; r < raws_.size(); ++r) {
        const TRaw& raw = raws_[r];
        double total = 0;
        for (const std::string& location : raw.locations) {
            // The sum has to be complete before the count below, because WriteStockTake adds its
            // difference to this same ledger entry.
            const auto& moves = ledger_[{static_cast<int>(r), location}];
            double book = 0;
            for (const auto& move : moves)
                book += move.second;
            book = Round2(book);
            double qty = raw.stockKept ? book : 0;
            // A location holding a pack or less, or with a negative book figure, is not counted
            // and keeps its book figure.
            if (raw.stockKept && book > raw.kind.pack) {
                // The count is in whole kilograms, within 0.4 % of the book. A book of 5000.40
                // with a factor of 1.002 gives 5010, so a difference of 9.60 is booked and 5010
                // becomes the quantity on hand.
                double counted = std::round(book * (1 + aux_.Real(-0.004, 0.004)));
                double difference = Round2(counted - book);
                // A difference under a kilogram, such as one that comes only from rounding to
                // whole kilograms, is not booked, and the location keeps its book figure with the
                // decimals.
                if (std::fabs(difference) >= 1) {
                    WriteStockTake(static_cast<int>(r), location, lastDay_ - 1, "18:00:00", difference,
                                   "STOCKTAKE", "", "Stock count");
                    // The book was summed before the difference was booked, so it is added by hand
                    // to match the ledger as it now stands.
                    qty = Round2(book + difference);
                }
            }
            total += qty;
            Put("Raw_Material_Location", {{"Raw_Material_Name", raw.name},
                                          {"Location_Name", location},
                                          {"Qty_On_Hand", Num(qty, 2)},
                                          {"Stock_Take", "0"},
                                          {"Last_Stock_Take", "0"},
                                          {"Units", "kg"},
                                          {"Archive", "No"}});
        }
        // Written after the material's locations so that the total is the sum of the very figures
        // in their rows. A movement booked after this point would be in the ledger but not in
        // either table's quantity, so this method has to come after all the draws and transfers.
        Put("Raw", {{"Raw_Material_No", Int(raw.number)},
                    {"Raw_Material_Name", raw.name},
                    {"Category_Name", raw.category},
                    {"Units", raw.units},
                    {"No_Stock_Control", raw.stockKept ? "Yes" : "No"},
                    {"Total_Qty", Num(total, 2)},
                    {"Reorder_Level", Num(Packs(raw.kind.stock * 0.4, raw.kind.pack), 2)},
                    {"Use_Pigment", raw.pigment ? "Yes" : "No"},
                    {"Certified", r % 4 == 0 ? "Yes" : "No"},
                    {"Archive", "No"}});
    }
}
