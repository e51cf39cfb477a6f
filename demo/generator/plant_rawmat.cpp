// Raw materials, their suppliers, prices and specifications, purchase orders with their receipts, and
// the stock ledger that the receipts make up.
#include <algorithm>
#include <cmath>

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
    {"ASTAXANTHIN", "PIGMENT", 2400.0},
    {"CANTHAXANTHIN", "PIGMENT", 1900.0},
    {"MILL RUN", "GRAIN", 0.25},
    {"RICE BRAN", "GRAIN", 0.29},
    {"PEA PROTEIN", "PROTEIN MEAL", 1.70},
    {"YEAST", "PREMIX", 3.10},
    {"BINDER", "UNKNOWN", 1.30},
};
const char* const SupplierNames[] = {
    "RIDLEY AGRI",   "GRAINCORP", "AUSTRAL FISHERIES", "NUTRIMIX",        "OCEANIC OILS", "DOWNS GRAIN",
    "BIOMAR SUPPLY", "PROAGRI",   "SOUTHERN MILLS",    "COASTAL PROTEIN", "PREMIX PLUS",  "PACIFIC MARINE"};

} // namespace

void TDemoPlant::RawMaterials() {
    lastDay_ = 729;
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
        raw.price = kind.price * Real(0.9, 1.1);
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
                double price = raw.price * (priceDay ? 1.04 : 1.0);
                Put("Supplier_Raw_Material", {{"Supplier_Name", suppliers_[s]},
                                              {"Raw_Material_Name", raw.name},
                                              {"Price_Date", Day(priceDay)},
                                              {"Purchase_Size", "1.00"},
                                              {"Purchase_Price", Num(price, 4)},
                                              {"GST", "No"},
                                              {"Currency", "AUD"},
                                              {"Units", "kg"},
                                              {"Ingred_Units", "kg"},
                                              {"Ingred_Price_Unit", Num(price, 4)},
                                              {"Price_Per_Unit", Num(price, 4)},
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
        // The opening stock take of every location the material is kept in.
        for (size_t l = 0; l < raw.locations.size(); ++l) {
            double qty = std::round(Real(10000, 30000));
            std::string batch = "IS" + Int(raw.number) + "-" + Int(l);
            Put("Raw_Material_Received", {{"Raw_Material_Name", raw.name},
                                          {"Location_Name", raw.locations[l]},
                                          {"Received_Date", Day(0)},
                                          {"Received_Time", Clock(6 * 3600 + static_cast<int>(l))},
                                          {"Qty_Received", Num(qty, 2)},
                                          {"Cost_Received", Num(qty * raw.price, 2)},
                                          {"Receive_Number", "STOCKTAKE"},
                                          {"Reference_Number", "IS1" + Day(0)},
                                          {"Supplier", "INITIAL STOCKTAKE"},
                                          {"Archive", "No"},
                                          {"Internal_Batch_Code", batch},
                                          {"Received_By", "SYSTEM"},
                                          {"Package_Condition", "Ok"}});
            onHand_[{static_cast<int>(r), raw.locations[l]}] += qty;
            raw.batches.push_back({0, batch, "STOCKTAKE", "INITIAL STOCKTAKE"});
        }
    }
}

void TDemoPlant::Purchasing() {
    std::vector<std::vector<int>> bySupplier(suppliers_.size());
    for (size_t r = 0; r < raws_.size(); ++r)
        for (int s : raws_[r].suppliers)
            bySupplier[s].push_back(static_cast<int>(r));
    purchaseOrder_ = 1000;
    grn_ = 1000;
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
            double qty = 100.0 * Between(20, 200);
            int priceDay = day >= 365 ? 365 : 0;
            double price = raw.price * (priceDay ? 1.04 : 1.0);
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
                double part = status == "Active" ? std::round(qty / 2)
                                                 : (d + 1 == deliveries ? left : std::round(qty * 0.6));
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
                onHand_[{r, location}] += part;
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

// The ledger's totals, written once every receipt is known: a location holds the sum of its receipts,
// a material the sum over its locations.  A location that production overdrew gets the correction of a
// stock take on the plant's last day, so no stock is below zero.
void TDemoPlant::Ledger() {
    for (size_t r = 0; r < raws_.size(); ++r) {
        const TRaw& raw = raws_[r];
        double total = 0;
        for (const std::string& location : raw.locations) {
            double& qty = onHand_[{static_cast<int>(r), location}];
            // Production drew more than was bought: the last stock take books what was found.
            if (qty < 0.005) {
                double found = std::round(Real(500, 3000));
                double correction = std::round((found - qty) * 100) / 100;
                Put("Raw_Material_Received", {{"Raw_Material_Name", raw.name},
                                              {"Location_Name", location},
                                              {"Received_Date", Day(lastDay_)},
                                              {"Received_Time", "18:00:00"},
                                              {"Qty_Received", Num(correction, 2)},
                                              {"Receive_Number", "STOCKTAKE"},
                                              {"Reference_Number", "ST" + Day(lastDay_)},
                                              {"Supplier", "STOCKTAKE"},
                                              {"Archive", "No"},
                                              {"Received_By", "SYSTEM"},
                                              {"Comment", "Stock take correction"}});
                qty += correction;
            }
            total += std::round(qty * 100) / 100;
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
                    {"No_Stock_Control", "Yes"},
                    {"Total_Qty", Num(total, 2)},
                    {"Reorder_Level", Num(5000, 2)},
                    {"Use_Pigment", raw.pigment ? "Yes" : "No"},
                    {"Certified", r % 4 == 0 ? "Yes" : "No"},
                    {"Archive", "No"}});
    }
}
