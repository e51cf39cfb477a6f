// Raw materials, their suppliers, prices and specifications, purchase orders with their receipts, and
// the stock ledger that the receipts make up.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "demoplant.h"

namespace {

struct TRawKind {
    const char* name;
    const char* category;
    double price; // per kg
};
const TRawKind RawKinds[] = {
    {"WHEAT", "GRAIN", 0.38},
    {"BARLEY", "GRAIN", 0.33},
    {"SORGHUM", "GRAIN", 0.31},
    {"MAIZE", "GRAIN", 0.41},
    {"WHEAT GLUTEN", "PROTEIN MEAL", 2.60},
    {"SOYBEAN MEAL", "PROTEIN MEAL", 0.82},
    {"FISH MEAL", "PROTEIN MEAL", 2.10},
    {"CANOLA MEAL", "PROTEIN MEAL", 0.55},
    {"POULTRY MEAL", "PROTEIN MEAL", 1.20},
    {"BLOOD MEAL", "PROTEIN MEAL", 1.45},
    {"KRILL MEAL", "PROTEIN MEAL", 3.90},
    {"LUPINS", "PROTEIN MEAL", 0.48},
    {"FISH OIL", "OIL", 2.80},
    {"CANOLA OIL", "OIL", 1.60},
    {"TALLOW", "OIL", 1.10},
    {"VITAMIN PREMIX", "PREMIX", 9.50},
    {"MINERAL PREMIX", "PREMIX", 4.20},
    {"LYSINE", "AMINO ACID", 2.30},
    {"METHIONINE", "AMINO ACID", 4.80},
    {"THREONINE", "AMINO ACID", 2.90},
    {"SALT", "MINERAL", 0.20},
    {"LIMESTONE", "MINERAL", 0.12},
    {"DICALCIUM PHOSPHATE", "MINERAL", 1.05},
    // Pigments come as 10 % preparations, in drums of 20 kg: a few hundred kilograms a year.
    {"ASTAXANTHIN", "PIGMENT", 960.0},
    {"CANTHAXANTHIN", "PIGMENT", 640.0},
    {"MILL RUN", "GRAIN", 0.25},
    {"RICE BRAN", "GRAIN", 0.29},
    {"PEA PROTEIN", "PROTEIN MEAL", 1.70},
    {"YEAST", "PREMIX", 3.10},
    {"BINDER", "UNKNOWN", 1.30},
};
// Bulk materials the plant buys as it needs them and does not keep stock of.
const char* const NotStockKept[] = {"SALT", "LIMESTONE", "MILL RUN", "BINDER"};

// A location's usual stock in kg, the share of a grain lot an order of the kind brings, its pack in kg
// and its weight in a recipe (grain the most, pigments a few hundred parts per million).
TDemoStockKind KindOf(const std::string& category) {
    if (category == "GRAIN")
        return {25000, 1.0, 100, 6};
    if (category == "PROTEIN MEAL")
        return {15000, 0.7, 100, 4};
    if (category == "OIL")
        return {6000, 0.3, 10, 1.2};
    if (category == "PREMIX")
        return {600, 0.03, 25, 0.1};
    if (category == "AMINO ACID")
        return {500, 0.025, 25, 0.06};
    if (category == "MINERAL")
        return {2000, 0.08, 25, 0.3};
    if (category == "PIGMENT")
        return {150, 0.005, 20, 0};
    return {1000, 0.05, 25, 0.2};
}

// A quantity in whole packs, at least one.
double Packs(double kg, double pack) {
    return std::max(pack, std::round(kg / pack) * pack);
}

double Round2(double v) {
    return std::round(v * 100) / 100;
}

const char* const SupplierNames[] = {
    "RIDLEY AGRI",   "GRAINCORP", "AUSTRAL FISHERIES", "NUTRIMIX",        "OCEANIC OILS", "DOWNS GRAIN",
    "BIOMAR SUPPLY", "PROAGRI",   "SOUTHERN MILLS",    "COASTAL PROTEIN", "PREMIX PLUS",  "PACIFIC MARINE"};

} // namespace

void TDemoPlant::RawMaterials() {
    lastDay_ = 729;
    purchaseOrder_ = 1000;
    grn_ = 1000;
    int supplierCount = 6 + 2 * options_.scale;
    for (int s = 0; s < supplierCount; ++s) {
        int n = static_cast<int>(std::size(SupplierNames));
        std::string name = SupplierNames[s % n];
        if (s >= n)
            name += " " + Int(s / n + 1);
        suppliers_.push_back(name);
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

    int rawCount = Scaled(40);
    int kinds = static_cast<int>(std::size(RawKinds));
    for (int i = 0; i < rawCount; ++i) {
        const TRawKind& kind = RawKinds[i % kinds];
        TRaw raw;
        raw.name = kind.name;
        if (i >= kinds)
            raw.name += " - " + Int(i / kinds); // the plant's own form for a second source of a material
        raw.number = 1000 + i;
        raw.category = kind.category;
        raw.units = "kg";
        raw.pigment = raw.category == "PIGMENT";
        raw.kind = KindOf(raw.category);
        raw.stockKept =
            std::find_if(std::begin(NotStockKept), std::end(NotStockKept), [&](const char* n) {
                return raw.name.rfind(n, 0) == 0 &&
                       (raw.name.size() == std::strlen(n) || raw.name.compare(std::strlen(n), 3, " - ") == 0);
            }) == std::end(NotStockKept);
        // Prices per kg as the price list holds them: cents.
        raw.price = Round2(kind.price * Real(0.9, 1.1));
        raw.locations.push_back(locations_[Below(static_cast<int>(locations_.size()))]);
        if (i % 3 == 0) {
            const std::string& second = locations_[Below(static_cast<int>(locations_.size()))];
            if (second != raw.locations[0])
                raw.locations.push_back(second);
        }
        raw.suppliers.push_back(i % supplierCount);
        int other = (i * 7 + 3) % supplierCount;
        if (other != raw.suppliers[0])
            raw.suppliers.push_back(other);
        raw.specDay = 0;
        raw.specTime = Clock(8 * 3600 + i % 3600);
        raws_.push_back(raw);
    }

    const char* const specs[][4] = {
        {"PROTEIN", "8", "70", "%"}, {"FAT", "0", "20", "%"}, {"MOISTURE", "4", "14", "%"}};
    for (size_t r = 0; r < raws_.size(); ++r) {
        TRaw& raw = raws_[r];
        for (int s : raw.suppliers)
            for (int priceDay : {0, 365}) {
                double price = Round2(raw.price * (priceDay ? 1.04 : 1.0));
                Put("Supplier_Raw_Material", {{"Supplier_Name", suppliers_[s]},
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
        for (const auto& s : specs) {
            double low = std::stod(s[1]), high = std::stod(s[2]);
            Put("Raw_Mat_Spec_Item", {{"Spec_Date", Day(raw.specDay)},
                                      {"Spec_Time", raw.specTime},
                                      {"Raw_Material_Name", raw.name},
                                      {"Constituent", s[0]},
                                      {"Min_Value", Num(low, 2)},
                                      {"Max_Value", Num(high, 2)},
                                      {"Target_Value", Num((low + high) / 2, 2)},
                                      {"Tolerence", Num((high - low) / 10, 2)},
                                      {"Units", s[3]},
                                      {"Min_Action", "HOLD"},
                                      {"Max_Action", "HOLD"}});
        }
        for (int q = 0; q < 2; ++q)
            Put("Raw_Mat_QC_Spec", {{"Raw_Material_Name", raw.name},
                                    {"Item_Name", qcItems_[(r + q * 3) % qcItems_.size()]},
                                    {"Min_Value", "1.00"},
                                    {"Max_Value", "10.00"},
                                    {"Target_Value", "5.00"},
                                    {"Tolerence", "0.50"},
                                    {"Is_Constituent", q == 0 ? "Yes" : "No"}});
        // The opening stock take of every location the material is kept in: about a location's usual
        // stock of the kind.
        for (size_t l = 0; l < raw.locations.size(); ++l) {
            double qty = Packs(raw.kind.stock * Real(10000, 30000) / 20000, raw.kind.pack);
            std::string batch = "IS" + Int(raw.number) + "-" + Int(l);
            WriteStockTake(static_cast<int>(r), raw.locations[l], 0, Clock(6 * 3600 + static_cast<int>(l)),
                           qty, "INITIAL STOCKTAKE", batch, "Opening stock");
            raw.batches.push_back({0, batch, "STOCKTAKE", "INITIAL STOCKTAKE"});
        }
    }
}

void TDemoPlant::Purchasing() {
    std::vector<std::vector<int>> bySupplier(suppliers_.size());
    for (size_t r = 0; r < raws_.size(); ++r)
        for (int s : raws_[r].suppliers)
            bySupplier[s].push_back(static_cast<int>(r));
    int orders = Scaled(60);
    for (int o = 0; o < orders; ++o) {
        int supplier = Below(static_cast<int>(suppliers_.size()));
        if (bySupplier[supplier].empty())
            continue;
        std::string orderNo = Int(++purchaseOrder_);
        int day = Between(5, lastDay_ - 2);
        bool recent = day > lastDay_ - 20;
        int lines = std::min<int>(Between(1, 3), static_cast<int>(bySupplier[supplier].size()));
        std::vector<int> chosen;
        while (static_cast<int>(chosen.size()) < lines) {
            int r = Pick(bySupplier[supplier]);
            if (std::find(chosen.begin(), chosen.end(), r) == chosen.end())
                chosen.push_back(r);
        }
        for (int r : chosen) {
            TRaw& raw = raws_[r];
            // Grain by the truckload, pigments by the drum.
            double qty = Packs(100.0 * Between(20, 200) * raw.kind.lot, raw.kind.pack);
            int priceDay = day >= 365 ? 365 : 0;
            double price = Round2(raw.price * (priceDay ? 1.04 : 1.0));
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
            if (status == "Pending")
                continue;
            // Completed orders arrive in one or two deliveries; an active one has its first half here
            // and the rest in transit.
            int deliveries = status == "Active" ? 1 : Between(1, 2);
            double left = qty;
            int arrival = day;
            for (int d = 0; d < deliveries; ++d) {
                double part = status == "Active"
                                  ? Packs(qty / 2, raw.kind.pack)
                                  : (d + 1 == deliveries ? left : Packs(qty * 0.6, raw.kind.pack));
                part = std::min(part, left);
                left -= part;
                arrival = std::min(lastDay_, arrival + Between(3, 12));
                std::string grn = Int(++grn_);
                std::string batch = "IB" + grn;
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
    for (TRaw& raw : raws_)
        std::stable_sort(raw.batches.begin(), raw.batches.end(),
                         [](const TReceiptBatch& a, const TReceiptBatch& b) { return a.day < b.day; });
}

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
    ledger_[{r, location}].push_back({day, qty});
}

void TDemoPlant::Replenish(int r, const std::string& location, int day, double qty) {
    TRaw& raw = raws_[r];
    int supplier = raw.suppliers[aux_.Below(static_cast<int>(raw.suppliers.size()))];
    int ordered = std::max(0, day - aux_.Between(4, 10));
    int priceDay = ordered >= 365 ? 365 : 0;
    double price = Round2(raw.price * (priceDay ? 1.04 : 1.0));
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
    auto at = std::upper_bound(raw.batches.begin(), raw.batches.end(), received,
                               [](const TReceiptBatch& a, const TReceiptBatch& b) { return a.day < b.day; });
    raw.batches.insert(at, received);
}

double TDemoPlant::LeastStock(int r, const std::string& location, int day) {
    std::vector<std::pair<int, double>> sorted = ledger_[{r, location}];
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const std::pair<int, double>& a, const std::pair<int, double>& b) { return a.first < b.first; });
    // The least stock at the end of the draw's day or of any later day with a movement.
    double least = 0;
    for (const auto& move : sorted)
        if (move.first <= day)
            least += move.second;
    double balance = least;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i].first <= day)
            continue;
        balance += sorted[i].second;
        if (i + 1 == sorted.size() || sorted[i + 1].first != sorted[i].first)
            least = std::min(least, balance);
    }
    return least;
}

void TDemoPlant::DrawFromStock(int r, const std::string& location, int day, double qty) {
    double least = LeastStock(r, location, day);
    if (least - qty < -0.004) {
        const TRaw& raw = raws_[r];
        Replenish(r, location, std::max(0, day - 1), Packs(qty - least + raw.kind.stock, raw.kind.pack));
    }
    ledger_[{r, location}].push_back({day, -qty});
}

const std::string& TDemoPlant::SupplyProductionStore(int r, int day, double qty) {
    const std::string& store = locations_[0];
    TRaw& raw = raws_[r];
    if (std::find(raw.locations.begin(), raw.locations.end(), store) == raw.locations.end())
        raw.locations.push_back(store);
    const std::string& bulk = raw.locations[0];
    // A material the plant does not keep stock of is bought into the store as production needs it.
    if (!raw.stockKept || bulk == store)
        return store;
    // The store keeps about a fifth of a location's usual stock of the kind in reserve, so that a run
    // planned at any time finds its materials there.
    double reserve = Packs(raw.kind.stock * 0.2, raw.kind.pack);
    double least = LeastStock(r, store, day);
    if (least - qty >= reserve)
        return store;
    double moved = Packs(qty - least + 2 * reserve, raw.kind.pack);
    DrawFromStock(r, bulk, day, moved);
    ledger_[{r, store}].push_back({day, moved});
    // The batch moved is the last one received before the day.
    std::string batch = raw.batches.empty() ? "" : raw.batches[0].code;
    for (const TReceiptBatch& b : raw.batches)
        if (b.day <= day)
            batch = b.code;
    std::string number = "TR" + Int(++stockTransfer_);
    std::string time = Clock(5 * 3600 + stockTransfer_ % 3600);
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

// The closing stock take on the plant's last day counts every stock-controlled material where it is
// kept, a little off the book as counts are, and books the difference; the ledger's totals are then
// written: a location holds the sum of its movements, a material the sum over its locations.  The plant
// keeps no stock figure for a material whose stock it does not keep.
void TDemoPlant::Ledger() {
    for (size_t r = 0; r < raws_.size(); ++r) {
        const TRaw& raw = raws_[r];
        double total = 0;
        for (const std::string& location : raw.locations) {
            const auto& moves = ledger_[{static_cast<int>(r), location}];
            double book = 0;
            for (const auto& move : moves)
                book += move.second;
            book = Round2(book);
            double qty = raw.stockKept ? book : 0;
            if (raw.stockKept && book > raw.kind.pack) {
                double counted = std::round(book * (1 + aux_.Real(-0.004, 0.004)));
                double difference = Round2(counted - book);
                if (std::fabs(difference) >= 1) {
                    WriteStockTake(static_cast<int>(r), location, lastDay_, "18:00:00", difference,
                                   "STOCKTAKE", "", "Year end count");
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
