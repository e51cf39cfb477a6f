// Production runs (the run sheet of Master_Product_Production) with the tables that hang off a run by its
// nine identifying values: raw materials used and estimated, batches, expenses, QC items, re-use of
// remill, packing; and the draws of the used materials from the stock ledger.
#include <algorithm>
#include <cmath>

#include "demoplant.h"

namespace {

// Rounds to two decimals, halves away from zero: 12.346 becomes 12.35.
double Round2(double v) {
    return std::round(v * 100) / 100;
}

// The name a farm of a species trades under, after its town.
const char* FarmWord(const std::string& family) {
    static const char* const words[][2] = {
        {"BARRAMUNDI", "BARRAMUNDI"}, {"PRAWN", "PRAWNS"},      {"TROUT", "TROUT FARM"},
        {"SALMON", "SALMON"},         {"LAYER", "EGGS"},        {"BROILER", "CHICKENS"},
        {"PIG GROWER", "PORK"},       {"CALF", "CALF REARING"}, {"HORSE", "EQUINE"},
        {"KOI", "KOI AND AQUARIUM"}};
    for (const auto& w : words)
        if (family == w[0])
            return w[1];
    // A family without an entry still gets a usable name; the match above is exact, including
    // case.
    return "FARMS";
}

// Anything not named here counts as AQUACULTURE, so a new land animal needs a case of its own.
const char* CategoryOf(const std::string& family) {
    if (family == "LAYER" || family == "BROILER")
        return "POULTRY";
    if (family == "PIG GROWER")
        return "PIGGERY";
    if (family == "CALF" || family == "HORSE")
        return "RETAIL";
    return "AQUACULTURE";
}

} // namespace

// Creates the customers, then the order items Production plans its runs from. customers_,
// customerFamily_ and customerCategory_ are parallel: one index means the same customer in all
// three. The families, towns, raw materials and products must exist already, and each product
// needs at least one recipe version, because the price is taken from its last one.
void TDemoPlant::Customers() {
    int count = Scaled(15);
    std::map<std::string, int> names;
    for (int c = 0; c < count; ++c) {
        // Adding 1000 and dropping the first digit pads with zeros: c = 7 gives 1007, then 007,
        // then C0007.
        std::string number =
            c == 0 ? "A0001" : "C" + std::string(c < 1000 ? "0" : "") + Int(1000 + c).substr(1);
        // From 1000 on the number has four digits of its own and needs no padding.
        if (c >= 1000)
            number = "C" + Int(c);
        // Every species has its farms: a customer buys the feed of the animals it keeps.
        std::string family = c == 0 ? "" : families_[(c - 1) % families_.size()];
        std::string name = c == 0 ? "CASH SALES" : Pick(towns_) + " " + FarmWord(family);
        // The first holder keeps the plain name; the second gets 2 after it, the third 3.
        if (++names[name] > 1)
            name += " " + Int(names[name]);
        customers_.push_back({number, name});
        customerFamily_.push_back(family);
        customerCategory_.push_back(c == 0 ? "RETAIL" : CategoryOf(family));
    }
    // Indexes into products_ by family, so that an order can draw from the range its customer
    // buys.
    std::map<std::string, std::vector<int>> byFamily;
    for (size_t p = 0; p < products_.size(); ++p)
        byFamily[products_[p].family].push_back(static_cast<int>(p));
    // A product sells at what its materials cost and about a third more.
    std::vector<double> pricePerKg;
    for (const TProduct& product : products_) {
        // Cost of one kilogram: 60 percent of a material at 0.50 and 40 percent of one at 1.00
        // make 0.70, which sells at 0.70 * 1.3 + 0.09 = 1.00. pricePerKg keeps the order of
        // products_ and is read by product index below.
        double cost = 0;
        for (const auto& [r, percent] : product.versions.back().ingredients)
            cost += percent / 100 * raws_[r].price;
        pricePerKg.push_back(cost * 1.3 + 0.09);
    }
    // Orders from day 35 on, once every product has its first recipe version.
    int orders = Scaled(50);
    std::vector<std::pair<int, int>> orderDays; // day, customer
    // The 1 + passes over customer 0, CASH SALES, which has no family; at least one other customer
    // must exist.
    for (int o = 0; o < orders; ++o)
        orderDays.push_back({Between(35, lastDay_), 1 + Below(static_cast<int>(customers_.size()) - 1)});
    // Sorted before numbering, so that order numbers rise with the order day.
    std::sort(orderDays.begin(), orderDays.end());
    for (int o = 0; o < orders; ++o) {
        int day = orderDays[o].first;
        int c = orderDays[o].second;
        const auto& customer = customers_[c];
        // For a family without products the map adds an empty list, and the item then takes any
        // product of the plant.
        const std::vector<int>& range = byFamily[customerFamily_[c]];
        // The status follows from age alone. With lastDay_ at 100, orders from day 91 are Pending,
        // days 61 to 90 are Active and earlier ones Completed. Production makes no run for a
        // Pending item and leaves the run of an Active one as an estimate.
        std::string status = day > lastDay_ - 10 ? "Pending" : day > lastDay_ - 40 ? "Active" : "Completed";
        int lines = Between(1, 3);
        for (int s = 1; s <= lines; ++s) {
            TOrderItem item;
            item.cust = customer.first;
            item.custName = customer.second;
            item.orderNo = "SO" + Int(100000 + o);
            item.orderDay = day;
            item.seq = s;
            item.product = range.empty() ? Below(static_cast<int>(products_.size()))
                                         : range[Below(static_cast<int>(range.size()))];
            item.qty = 1000.0 * Between(1, 8);
            // Each line varies around the list price, from 5 percent below to 8 percent above, and
            // is rounded to three decimals.
            item.price = std::round(pricePerKg[item.product] * Real(0.95, 1.08) * 1000) / 1000;
            item.status = status;
            items_.push_back(item);
        }
    }
}

// Works in three passes: it gathers plans from the order items and for stock, turns them in day
// order into runs_, then writes the tables of each run. Customers has to come first, as it fills
// items_. The passes are separate because a run's number and its draws on the stock ledger both
// depend on all plans being sorted.
void TDemoPlant::Production() {
    // One run for every order item that is made or planned, and runs made for stock besides.
    struct TPlan {
        int day, product, item;
        double qty;
    };
    std::vector<TPlan> plans;
    // The run is planned 2 percent above the order, so 3000 kg ordered becomes 3060 kg. The item's
    // index is kept in the plan to link the two later; stock runs carry -1 instead.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].status != "Pending")
            plans.push_back({std::min(lastDay_ + 7, items_[i].orderDay + Between(2, 6)), items_[i].product,
                             static_cast<int>(i), items_[i].qty * 1.02});
    // The mill ran in the last fortnight before the plant's day too: a few runs for stock are of then.
    int stockRuns = Scaled(45);
    for (int s = 0; s < stockRuns; ++s) {
        // Drawn for the first three runs too, although they replace it with the fixed days
        // lastDay_ - 8, - 10 and - 12.
        int day = Between(35, lastDay_);
        plans.push_back({s < 3 ? lastDay_ - 8 - 2 * s : day, Below(static_cast<int>(products_.size())), -1,
                         500.0 * Between(4, 20)});
    }
    // Day order gives rising run numbers and lets the ledger be drawn on from the earliest run to
    // the latest. Being stable, the sort keeps plans of one day in the order they were added,
    // order items before stock runs.
    std::stable_sort(plans.begin(), plans.end(),
                     [](const TPlan& a, const TPlan& b) { return a.day < b.day; });

    for (const TPlan& plan : plans) {
        const TProduct& product = products_[plan.product];
        TRun run;
        // The number is one more than the index the run will have in runs_: the first run is
        // number 1 at index 0.
        run.number = Int(static_cast<long>(runs_.size()) + 1);
        run.day = plan.day;
        run.product = plan.product;
        run.version = 0;
        // Takes the last version dated on or before the run, which relies on versions being in day
        // order. With versions of days 10, 60 and 120, a run on day 75 uses index 1; a run before
        // them all keeps index 0.
        for (size_t v = 0; v < product.versions.size(); ++v)
            if (product.versions[v].day <= plan.day)
                run.version = static_cast<int>(v);
        run.planned = std::round(plan.qty);
        run.orderItem = plan.item;
        // The run of an Active order is still to be made: it stays an Estimate and gets no
        // produced weight, waste, remill or pallets here. The third pass tests that status to
        // leave out the rows of actual work.
        bool planned = plan.day > lastDay_ || (plan.item >= 0 && items_[plan.item].status == "Active");
        run.stockStatus = planned ? "Estimate" : plan.day > lastDay_ - 7 ? "Not Transferred" : "Transferred";
        if (!planned) {
            run.produced = std::round(run.planned * Real(0.97, 1.03));
            run.waste = Round2(run.produced * Real(0.002, 0.01));
            run.remill = Chance(0.2) ? Round2(run.produced * Real(0.005, 0.02)) : 0;
            // One pallet for each started 1000 kg, at least 1 and at most 8: 2450 kg needs 3.
            run.pallets = std::min(8, std::max(1, static_cast<int>(std::ceil(run.produced / 1000))));
        }
        run.startTime = Clock(6 * 3600 + Below(12 * 3600));
        // The pieces are cut from a day written YYYY-MM-DD, so run 12 gets YYMMDD-12. The
        // positions depend on that layout.
        run.batchCode = Day(plan.day).substr(2, 2) + Day(plan.day).substr(5, 2) + Day(plan.day).substr(8, 2) +
                        "-" + run.number;
        // Waste and remill are weighed apart from the product put to stock.
        run.remaining = run.produced;
        run.warehouse = warehouses_[Below(static_cast<int>(warehouses_.size()))];
        // Must stand before the push_back: the size is then the index this run is about to get.
        if (plan.item >= 0)
            items_[plan.item].run = static_cast<int>(runs_.size());
        runs_.push_back(run);
    }

    // runs_ must not grow in this loop. Both the reference and the search for earlier remill,
    // which works out the run's index from its address, depend on the vector staying in place.
    for (TRun& run : runs_) {
        const TProduct& product = products_[run.product];
        const TVersion& version = product.versions[run.version];
        bool made = run.stockStatus != "Estimate";
        std::vector<std::pair<std::string, std::string>> key = {{"Prod_Date", Day(run.day)},
                                                                {"Prod_Run_No", run.number},
                                                                {"Recipe_No", Int(product.recipe)},
                                                                {"Family_Name", product.family},
                                                                {"Family_Type", product.type},
                                                                {"Product_Size", product.size},
                                                                {"Package_Size", Int(product.package)},
                                                                {"Created_Date", Day(version.day)},
                                                                {"Created_Time", version.time}};
        // Works on a copy of the key, so each call starts again from the nine identifying values
        // and adds its own columns after them.
        auto with = [&](std::initializer_list<std::pair<const char*, std::string>> more) {
            auto row = key;
            for (const auto& m : more)
                row.emplace_back(m.first, m.second);
            return row;
        };
        const TOrderItem* item = run.orderItem >= 0 ? &items_[run.orderItem] : nullptr;
        // One batch for each started 1000 kg planned: 3060 kg takes 4.
        int batches = std::max(1, static_cast<int>(std::ceil(run.planned / 1000)));
        int expire = product.expireMonths;
        std::string expiry;
        // Without a shelf life the expiry date stays blank.
        if (expire > 0) {
            std::string d = Day(run.day);
            int y = std::stoi(d.substr(0, 4)), m = std::stoi(d.substr(5, 2)) + expire;
            // Carries months over into years. Month 11 plus 3 is 14, which becomes month 2 of the
            // next year; taking 1 off first keeps month 12 in its own year. The date is always the
            // first of the month.
            y += (m - 1) / 12;
            m = (m - 1) % 12 + 1;
            expiry = Int(y) + "-" + (m < 10 ? "0" : "") + Int(m) + "-01";
        }
        // The actual figures stay blank while the run is an estimate. Bags are whole ones, cut
        // down, and a package size of 0 is tested first because it would be divided by. A full
        // pallet is 1000 kg, so a 25 kg bag gives 40 to a pallet, and planned hours assume 4000 kg
        // an hour.
        Put("Master_Product_Production",
            with({{"Batches_Req", Int(batches)},
                  {"Bags_Required",
                   Int(product.package > 0 ? static_cast<long>(run.planned / product.package) : 0)},
                  {"Run_Seq_No", Int(1)},
                  {"Actual_Batches_Used", made ? Int(batches) : ""},
                  {"Actual_Bags_Used",
                   made && product.package > 0 ? Int(static_cast<long>(run.produced / product.package)) : ""},
                  {"Pallets_Required", Int(std::min(8, batches))},
                  {"Stock_Status", run.stockStatus},
                  {"QC_Status", run.stockStatus == "Transferred" ? "Completed" : ""},
                  {"Label_Colour", "GREEN"},
                  {"Qty_Units", "kg"},
                  {"Print_Batch_Code", "Yes"},
                  {"Product_Batch_Code", run.batchCode},
                  {"Order_No", item ? item->orderNo : ""},
                  {"Qty_to_Produced", Num(run.planned, 2)},
                  {"Qty_Batched", made ? Num(run.produced, 2) : ""},
                  {"Waste_Planned", Num(run.planned * 0.005, 2)},
                  {"Run_Hours_Planned", Num(run.planned / 4000, 2)},
                  {"BagsPallet", Num(product.package > 0 ? 1000.0 / product.package : 1, 2)},
                  {"Next_Seq_Number", Int(item ? item->seq : 0)},
                  {"Person_Responsible", Pick(people_)},
                  {"Version_No", Int(version.number)},
                  {"Week_No", Int(WeekOf(run.day))},
                  {"Expire_Date", expiry},
                  {"Cust_No", item ? item->cust : ""},
                  {"Name", item ? item->custName : ""},
                  {"Order_Date", item ? Day(item->orderDay) : ""},
                  {"Last_Update_Date", Day(std::min(run.day, lastDay_))},
                  {"Last_Update_Time", Clock(17 * 3600)},
                  {"Actual_Produced", made ? Num(run.produced, 2) : ""},
                  {"Actual_Waste", made ? Num(run.waste, 2) : ""},
                  {"Qty_Remill", made ? Num(run.remill, 2) : ""},
                  {"Qty_Waste", made ? Num(run.waste, 2) : ""},
                  {"Start_Time", run.startTime},
                  {"Blend_Start_Time", run.startTime},
                  {"Blend_Temp", made ? Num(Real(60, 90), 1) : ""},
                  {"Moisture", made ? Num(Real(6, 10), 2) : ""},
                  {"TotalPallets", made ? Int(run.pallets) : ""},
                  {"Archive", "No"}}));

        for (const auto& [r, percent] : version.ingredients) {
            const TRaw& raw = raws_[r];
            // Ingredients are percentages of the run: 20 percent of 3060 kg is 612 kg. The
            // estimate row is written for each run, but only a made run goes on to draw stock.
            double plannedQty = run.planned * percent / 100;
            Put("Raw_Mat_Prod_Estimate", with({{"Raw_Material_Name", raw.name},
                                               {"Internal_Batch_Code", "EST"},
                                               {"Qty_Used", Num(plannedQty, 3)},
                                               {"Qty_Units", "kg"},
                                               {"Cost", Num(plannedQty * raw.price, 2)}}));
            if (!made)
                continue;
            // Based on what was produced, not planned, and rounded before use, so that the ledger
            // draw and the negative receipt below carry the same two-decimal figure.
            double used = Round2(run.produced * percent / 100);
            // The draw from stock, at the production store, which the bulk store fills first.
            const std::string& location = SupplyProductionStore(r, run.day, used);
            // Has to follow the supply call above, which both fills the store and names the
            // location to draw from.
            DrawFromStock(r, location, run.day, used);
            // The batch drawn is the last one received before the run: traceability follows it.
            std::string batch = raw.batches.empty() ? "IB0" : raw.batches[0].code;
            // Relies on batches being in day order. With receipts on days 5, 40 and 80, a run on
            // day 50 takes the second. A run before the first receipt keeps the first batch, and a
            // material without batches gets IB0.
            for (const TReceiptBatch& b : raw.batches)
                if (b.day <= run.day)
                    batch = b.code;
            // The supplier's code swaps the first two characters of the internal one, IB12 giving
            // SB12, so a code needs at least two characters.
            Put("Raw_Material_Expenses", with({{"Raw_Material_Name", raw.name},
                                               {"Internal_Batch_Code", batch},
                                               {"Supplier_Batch_Code", "SB" + batch.substr(2)},
                                               {"Qty_Units", "kg"},
                                               {"Qty_Used", Num(used, 3)},
                                               {"Qty_Planned", Num(plannedQty, 2)},
                                               {"Cost", Num(used * raw.price, 2)}}));
            Put("Raw_Material_Batch", with({{"Raw_Material_Name", raw.name},
                                            {"Internal_Batch_Code", batch},
                                            {"Qty_Units", "kg"},
                                            {"Batch_No", "1"},
                                            {"Qty_Used", Num(used, 3)}}));
            // The draw is booked as a negative receipt.
            Put("Raw_Material_Received", {{"Raw_Material_Name", raw.name},
                                          {"Location_Name", location},
                                          {"Received_Date", Day(run.day)},
                                          {"Received_Time", run.number},
                                          {"Qty_Received", Num(-used, 2)},
                                          {"Receive_Number", run.number},
                                          {"Reference_Number", run.number},
                                          {"Supplier", "PRODUCT ESTIMATOR"},
                                          {"Archive", "No"},
                                          {"Internal_Batch_Code", batch},
                                          {"Received_By", "SYSTEM"}});
        }
        // RunExpense takes the material cost of the whole run, so both totals must be complete
        // before the first expense. They use unrounded weights and can differ slightly from the
        // sum of the Cost column.
        double plannedCost = 0, usedCost = 0;
        for (const auto& [r, percent] : version.ingredients) {
            plannedCost += run.planned * percent / 100 * raws_[r].price;
            usedCost += run.produced * percent / 100 * raws_[r].price;
        }
        for (const std::string& e : product.expenses) {
            const char* units = e == "LABOUR" ? "Hour" : e == "MAINTENANCE" ? "%" : "units";
            // The same calculation is made twice for a made run: here from the planned weight and
            // cost, and below from the produced ones, so estimate and actual can be compared line
            // by line.
            auto [plannedUnits, plannedExpense] = RunExpense(e, product, run.planned, plannedCost);
            Put("Prod_Est_Expense", with({{"Expense_Description", e},
                                          {"Expense_Cost", Num(plannedExpense, 3)},
                                          {"Units", units},
                                          {"Total_Units", Num(plannedUnits, 2)}}));
            if (!made)
                continue;
            auto [usedUnits, usedExpense] = RunExpense(e, product, run.produced, usedCost);
            Put("Production_Expenses", with({{"Expense_Description", e},
                                             {"Expense_Cost", Num(usedExpense, 3)},
                                             {"Units", units},
                                             {"Total_Units", Num(usedUnits, 2)}}));
        }
        // An estimate ends here: QC results, re-use of remill and packing need a run that was
        // made.
        if (!made)
            continue;
        for (const std::string& qc : product.qcItems) {
            TQcLimit limit = QcLimit(qc, product.size);
            // The test below uses the full value with both limits included, while the row shows
            // two decimals.
            double value = QcResult(limit);
            Put("Production_QC",
                with({{"Item_Name", qc},
                      {"Result_Value", Num(value, 2)},
                      {"Quality_Status", value >= limit.min && value <= limit.max ? "PASSED" : "FROC"},
                      {"Person_Name", Pick(staff_)}}));
        }
        // Remill of an earlier run of the same product goes back into some runs; the stock reports take
        // what a run re-used off its own stock.
        if (Chance(0.05)) {
            // Starts at this run's own index and steps down before the body: index 5 tries 4, 3,
            // 2, 1, 0, so the nearest earlier run is preferred. For the first run the test fails
            // at once, before the unsigned counter can wrap into the body.
            for (size_t e = &run - &runs_[0]; e-- > 0;) {
                TRun& earlier = runs_[e];
                // The remill must be unused and smaller than what this run has left, so that
                // remaining stays above zero after the subtraction.
                if (earlier.product == run.product && earlier.remill > 0 && !earlier.remillReused &&
                    run.remaining > earlier.remill) {
                    Put("Reuse_Production_Run", with({{"Reuse_Recipe_No", Int(product.recipe)},
                                                      {"Reuse_Family_Name", product.family},
                                                      {"Reuse_Family_Type", product.type},
                                                      {"Reuse_Product_Size", product.size},
                                                      {"Reuse_Package_Size", Int(product.package)},
                                                      {"Reuse_Prod_Run_No", earlier.number},
                                                      {"Qty_Used", Num(earlier.remill, 2)}}));
                    // Marks the remill as spent so that no later run takes it again; the break
                    // then limits each run to one re-use.
                    earlier.remillReused = true;
                    run.remaining -= earlier.remill;
                    break;
                }
            }
        }
        // Pallets take 1000 kg each and the last one the rest, so the weights add up to the
        // produced weight. 2450 kg gives 1000, 1000 and 450; with 9000 kg and the limit of 8
        // pallets, the last holds 2000.
        double left = run.produced;
        for (int p = 1; p <= run.pallets; ++p) {
            double weight = p == run.pallets ? left : std::min(left, 1000.0);
            left -= weight;
            // About 90 percent pass, and the others split evenly between HOLD and FROC. A FAILED
            // below replaces whichever was drawn.
            std::string status = Chance(0.9) ? "PASSED" : Chance(0.5) ? "HOLD" : "FROC";
            // Now and then a pallet fails its checks and goes to waste (FinishedStock books it); one
            // a run at most, so that a run's returns of one day are one row, and not in a run that
            // re-used remill, whose stock could not then cover both.
            if (aux_.Chance(0.03) && run.remaining >= run.produced &&
                std::find(run.palletStatus.begin(), run.palletStatus.end(), "FAILED") ==
                    run.palletStatus.end())
                status = "FAILED";
            // Status and weight are added together, so index p - 1 describes pallet p in both
            // lists. The search for an earlier FAILED above must come before this line, since it
            // looks only at the pallets already added.
            run.palletStatus.push_back(status);
            run.palletWeight.push_back(weight);
            // Tested on the final status, so a pallet turned from HOLD to FAILED does not count as
            // held.
            if (status == "HOLD")
                run.onHold += weight;
            // The nine identifying values are written out here instead of through with, so a
            // change to the run key has to be repeated in this row. The analysis figures are drawn
            // anew for each pallet within the product's own ranges.
            Put("Master_Product_Packing",
                {{"Prod_Run_No", run.number},
                 {"Prod_Date", Day(run.day)},
                 {"Pallet_No", Int(p)},
                 {"Recipe_No", Int(product.recipe)},
                 {"Family_Name", product.family},
                 {"Family_Type", product.type},
                 {"Product_Size", product.size},
                 {"Package_Size", Int(product.package)},
                 {"Row_No", Int(p)},
                 {"Created_Date", Day(version.day)},
                 {"Created_Time", version.time},
                 {"Date_Packed", Day(run.day)},
                 {"Quality_Status", status},
                 {"Pallet_Weight", Num(weight, 2)},
                 {"Staff_Name", Pick(staff_)},
                 {"Warehouse_Name", run.warehouse},
                 {"Order_List", Int(p)},
                 {"Protein", Num(Real(product.protein[0], product.protein[1]), 1)},
                 {"Fat", Num(Real(product.fat[0], product.fat[1]), 1)},
                 {"Moisture", Num(Real(product.moisture[0], product.moisture[1]), 1)},
                 {"PDI", Num(Real(91, 99), 1)}});
        }
    }
}
