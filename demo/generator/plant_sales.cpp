// Finished-product stock (runs put to stock, transfers, pallets, returns, adjustments, stock takes) and
// sales (customers, orders, allocations, dockets, pallets owing, complaints and correspondence, the
// older order and invoice tables, and customers' raw-material orders).
#include <algorithm>
#include <cmath>

#include "demoplant.h"

// Books each run that is past the estimate into stock and lowers or raises its remaining weight by
// what failed, was returned or was counted differently. Sales delivers out of that same remaining
// weight, so this has to run first. Transfers and returns are numbered from the members
// transferSeq_ and returnSeq_, across all runs.
void TDemoPlant::FinishedStock() {
    // Taken by reference without const because the changes to run.remaining must reach runs_,
    // where Sales reads them.
    for (TRun& run : runs_) {
        // An estimated run has produced nothing to store, so it gets no rows here. Sales applies
        // the same test before it delivers.
        if (run.stockStatus == "Estimate")
            continue;
        const TProduct& product = products_[run.product];
        // The run number and the five product columns that each row about this run begins with.
        std::vector<std::pair<std::string, std::string>> key = {
            {"Prod_Run_No", run.number},     {"Recipe_No", Int(product.recipe)},
            {"Family_Name", product.family}, {"Family_Type", product.type},
            {"Product_Size", product.size},  {"Package_Size", Int(product.package)}};
        // Copies the key and appends the columns of one table, so the key itself stays unchanged
        // for the next row.
        auto with = [&](std::initializer_list<std::pair<const char*, std::string>> more) {
            auto row = key;
            for (const auto& m : more)
                row.emplace_back(m.first, m.second);
            return row;
        };
        // Written for each run past the estimate, whether or not it has been transferred to a
        // warehouse yet.
        Put("Master_Product_Runs", with({{"Prod_Date", Day(run.day)},
                                         {"Time_Produced", run.startTime},
                                         {"Qty_Produced", Num(run.produced, 2)},
                                         {"Next_Seq_No", "1"},
                                         {"Archive", "No"},
                                         {"Qty_Units", "kg"},
                                         {"Product_Batch_Code", run.batchCode},
                                         {"Qty_FROC", "0.00"},
                                         {"Qty_Waste", Num(run.waste, 2)},
                                         {"Qty_Remill", Num(run.remill, 2)},
                                         {"Qty_On_Hold", Num(run.onHold, 2)}}));
        // Only a transferred run gets a warehouse booking, dated the day after production and for
        // the full produced weight. Failed pallets and returns are taken off by rows of their own
        // below.
        if (run.stockStatus == "Transferred") {
            // Held in a variable because the pallet rows must carry the same number as their
            // transfer; incrementing again for each pallet would break the link.
            std::string seq = Int(++transferSeq_);
            Put("Master_Product_Transfer", with({{"Transfer_Date", Day(run.day + 1)},
                                                 {"Next_Seq_Num", seq},
                                                 {"Qty_Transfered", Num(run.produced, 2)},
                                                 {"Warehouse_Name", run.warehouse},
                                                 {"Archive", "No"},
                                                 {"Person_Name", Pick(staff_)},
                                                 {"Prod_Date", Day(run.day)}}));
            // Every pallet goes to the warehouse with the status its checks gave it.
            for (int p = 1; p <= run.pallets; ++p)
                Put("Fin_Prod_Trans_Pallets", with({{"Transfer_Date", Day(run.day + 1)},
                                                    {"Next_Seq_Num", seq},
                                                    {"Pallet_No", Int(p)},
                                                    {"Pallet_Weight", Num(run.palletWeight[p - 1], 2)},
                                                    {"Quality_Status", run.palletStatus[p - 1]},
                                                    {"Prod_Date", Day(run.day)}}));
        }
        // A failed pallet leaves the stock for waste the day after it was packed (the run's other returns
        // come a day later).
        for (int p = 1; p <= run.pallets; ++p) {
            // Pallets are numbered from 1 but stored from 0, hence p - 1. The test covers runs
            // that were not transferred as well.
            if (run.palletStatus[p - 1] != "FAILED")
                continue;
            double weight = run.palletWeight[p - 1];
            // Taken off before the other returns and counts are worked out, so that those are
            // based on what is really left.
            run.remaining -= weight;
            // The date is capped at the last day of the data: a run packed on lastDay_ has its
            // failed pallet returned that same day.
            Put("Master_Product_Return", with({{"Transfer_Date", Day(std::min(lastDay_, run.day + 1))},
                                               {"Next_Seq_Num", Int(++returnSeq_)},
                                               {"Qty_Transfered", Num(weight, 2)},
                                               {"Transfered_to", "Waste"},
                                               {"Comment", "Pallet " + Int(p) + " failed its checks"},
                                               {"Archive", "No"},
                                               {"Prod_Date", Day(run.day)}}));
        }
        // A few runs send part of their stock back to waste or remill, a few are counted again.
        if (run.orderItem < 0 && Chance(0.08) && run.day + 2 <= lastDay_) {
            // Between 2 and 10 percent of what is left, in whole kilograms: 4000 kg and a draw of
            // 0.05 give 200. Runs made for an order are left out so that their stock stays
            // available for it. The Chance draw comes before the date test, so it is used up even
            // when the run is too recent for a return.
            double qty = std::round(run.remaining * Real(0.02, 0.1));
            run.remaining -= qty;
            Put("Master_Product_Return", with({{"Transfer_Date", Day(run.day + 2)},
                                               {"Next_Seq_Num", Int(++returnSeq_)},
                                               {"Qty_Transfered", Num(qty, 2)},
                                               {"Transfered_to", Chance(0.5) ? "Waste" : "Remill"},
                                               {"Comment", "Damaged bags"},
                                               {"Archive", "No"},
                                               {"Prod_Date", Day(run.day)}}));
        }
        // Bags found short or over at a count; now and then on any run put to stock.
        bool counted = run.orderItem < 0 && Chance(0.06);
        // The draws of this branch go through aux_ and not through the class's own Chance and
        // Real. Moving them over would shift the draws made after them and change the rest of the
        // plant. Runs already marked as counted are passed over, so a run gets one adjustment at
        // most.
        if (!counted && run.stockStatus == "Transferred" && aux_.Chance(0.04)) {
            double qty = std::round(aux_.Real(-40, 40));
            // A shortage may not eat into the stock on hold. With 530.5 kg remaining and 500 on
            // hold, 30 whole kilograms are free, so a draw of -40 becomes -30.
            qty = std::max(qty, -std::floor(run.remaining - run.onHold));
            run.remaining += qty;
            // The person is indexed through aux_.Below instead of Pick, to keep this draw in aux_
            // too.
            Put("Finished_Product_Run_Adjust",
                with({{"Adjust_Date", Day(std::min(lastDay_, run.day + aux_.Between(3, 30)))},
                      {"Adjust_Qty", Num(qty, 2)},
                      {"Adjust_By", staff_[aux_.Below(static_cast<int>(staff_.size()))]},
                      {"Comment", qty < 0 ? "Bags short at the count" : "Bags over at the count"},
                      {"Prod_Date", Day(run.day)}}));
        }
        // The decision was drawn before the aux_ branch, but the row is written after it; this
        // branch uses the class's own draws throughout.
        if (counted) {
            double qty = std::round(Real(-50, 50));
            run.remaining += qty;
            Put("Finished_Product_Run_Adjust",
                with({{"Adjust_Date", Day(std::min(lastDay_, run.day + Between(3, 30)))},
                      {"Adjust_Qty", Num(qty, 2)},
                      {"Adjust_By", Pick(staff_)},
                      {"Comment", "Count difference"},
                      {"Prod_Date", Day(run.day)}}));
        }
    }
    // The last finished-product stock take: products found without a run number are booked under the
    // run "S_TAKE".
    int takes = std::min(static_cast<int>(products_.size()), Scaled(3));
    // There are never more takes than products, so each take lands on a different product, spread
    // evenly over the list: with 10 products and 3 takes the positions are 0, 3 and 6. Without
    // products the loop does not run and the division by takes is not reached.
    for (int t = 0; t < takes; ++t) {
        const TProduct& product = products_[t * products_.size() / takes];
        std::vector<std::pair<std::string, std::string>> row = {
            {"Prod_Run_No", "S_TAKE"},       {"Recipe_No", Int(product.recipe)},
            {"Family_Name", product.family}, {"Family_Type", product.type},
            {"Product_Size", product.size},  {"Package_Size", Int(product.package)}};
        // The wizard puts the count into stock as the run's production and its transfer alike.
        std::string counted = Num(100.0 * Between(1, 20), 2);
        // Copied before the transfer columns are added to row, so that both rows start from the
        // same product key.
        auto runRow = row;
        runRow.insert(runRow.end(), {{"Prod_Date", Day(lastDay_ - 30)},
                                     {"Time_Produced", "12:00:00"},
                                     {"Qty_Produced", counted},
                                     {"Next_Seq_No", "1"},
                                     {"Archive", "No"},
                                     {"Qty_Units", "kg"},
                                     {"Status", "Completed"}});
        // The run S_TAKE exists in the tables only. It is not added to runs_, so Sales does not
        // deliver from it.
        Put("Master_Product_Runs", runRow);
        // The transfer takes its number from the same counter as the runs' transfers and repeats
        // the counted weight, so production and stock agree.
        row.insert(row.end(), {{"Transfer_Date", Day(lastDay_ - 30)},
                               {"Next_Seq_Num", Int(++transferSeq_)},
                               {"Qty_Transfered", counted},
                               {"Warehouse_Name", warehouses_[0]},
                               {"Archive", "No"},
                               {"Comment", "STOCK TAKE"},
                               {"Person_Name", "SYSTEM"},
                               {"Prod_Date", Day(lastDay_ - 30)}});
        Put("Master_Product_Transfer", row);
    }
}

// Works in three passes. The first goes through the order items, delivers from the runs' remaining
// stock and adds up the pallets in customerPallets_. The second writes the customers and needs
// those totals complete, so it cannot come earlier. The third draws complaints from the same
// items. FinishedStock must have run before, as it settles what each run has left.
void TDemoPlant::Sales() {
    // Orders and their items, with allocations and dockets for what was delivered.
    std::string lastOrder;
    // Counts deliveries over all orders and does not restart with each order. The allocation and
    // the docket of one delivery carry the same value.
    int invSeq = 0;
    for (TOrderItem& item : items_) {
        const TProduct& product = products_[item.product];
        // One order row is written each time the number changes, with the day and status of the
        // order's first item. This relies on the items of an order standing next to each other in
        // items_; items A, B, A would write order A twice.
        if (item.orderNo != lastOrder) {
            lastOrder = item.orderNo;
            Put("Master_Orders", {{"Cust_No", item.cust},
                                  {"Order_No", item.orderNo},
                                  {"Order_Date", Day(item.orderDay)},
                                  {"Status", item.status}});
        }
        // A negative index means that no run is assigned, which becomes a null pointer here.
        // Otherwise it points into runs_, so the deduction below is seen by the next item served
        // from the same run.
        TRun* run = item.run >= 0 ? &runs_[item.run] : nullptr;
        double delivered = 0;
        int deliveredDay = 0;
        if (item.status == "Completed" && run && run->stockStatus != "Estimate") {
            // What is on hold stays in the warehouse.
            delivered = std::max(0.0, std::min(item.qty, std::floor(run->remaining - run->onHold)));
            // Deliveries are whole kilograms, limited by the order and by the free stock. An order
            // of 3000 from a run with 2800.6 left and 500 on hold gets 2300, leaving 500.6. When
            // the hold exceeds what is left, the result is 0 and not a negative delivery.
            run->remaining -= delivered;
            // Drawn even when nothing could be delivered, so the number of draws does not depend
            // on the stock found. The date stops at the last day of the data.
            deliveredDay = std::min(lastDay_, run->day + Between(1, 4));
        }
        // The columns shared by the item, programme, allocation and docket rows. Cust_No must stay
        // first, because two of those rows rename entry 0.
        std::vector<std::pair<std::string, std::string>> key = {{"Cust_No", item.cust},
                                                                {"Order_No", item.orderNo},
                                                                {"Order_Date", Day(item.orderDay)},
                                                                {"Seq_Number", Int(item.seq)},
                                                                {"Recipe_No", Int(product.recipe)},
                                                                {"Family_Name", product.family},
                                                                {"Family_Type", product.type},
                                                                {"Product_Size", product.size},
                                                                {"Package_Size", Int(product.package)}};
        auto row = key;
        // The programme date is the day before production but not earlier than the order: ordered
        // on day 40 and produced on day 40 gives 40, not 39. Without a run both dates stay empty.
        // The price is the quantity times the item's unit price.
        row.insert(row.end(), {{"Name", item.custName},
                               {"Qty_Ordered", Num(item.qty, 2)},
                               {"Status", item.status},
                               {"Prod_Date", run ? Day(run->day) : ""},
                               {"Programme_Date", run ? Day(std::max(item.orderDay, run->day - 1)) : ""},
                               {"Order_Price", Num(item.qty * item.price, 2)}});
        Put("Master_Order_Items", row);
        // Only an open order that already has a run is put on the production programme; an active
        // item without one has no planned weight to show.
        if (item.status == "Active" && run) {
            auto programme = key;
            // This table spells the column Cust_no, so the first entry of the copied key is
            // renamed.
            programme[0].first = "Cust_no";
            // One batch and one pallet per full 1000 kg planned, and at least one: 2500 gives 2,
            // and 600 gives 1.
            programme.insert(programme.end(),
                             {{"Name", item.custName},
                              {"Qty_to_produce", Num(run->planned, 2)},
                              {"Batches_Req", Int(std::max(1, static_cast<int>(run->planned / 1000)))},
                              {"Pallets_Required", Int(std::max(1, static_cast<int>(run->planned / 1000)))}});
            Put("Master_Product_Programme", programme);
        }
        // Items that are not completed, or whose run had no free stock, end here without an
        // allocation, a docket or a change to the pallets.
        if (delivered <= 0)
            continue;
        ++invSeq;
        // Each started 1000 kg takes a pallet, so 2300 kg go out on 3.
        int out = std::max(1, static_cast<int>(std::ceil(delivered / 1000)));
        // From 0 up to the number sent out, so a delivery never brings back more pallets than it
        // takes and the balance owed does not fall.
        int in = Below(out + 1);
        // This customer is kept out of the pallets owing, although its dockets still show pallets
        // in and out.
        if (item.cust != "A0001")
            customerPallets_[item.cust] += out - in;
        // From here on run cannot be null: delivered is above zero only when the branch that tests
        // the pointer was taken.
        auto allocation = key;
        allocation[0].first = "Cust_no";
        // The RN_ columns describe the product of the run the goods come from, which here is the
        // product ordered. The time starts at 10:00 and moves on a second per delivery; the
        // remainder by 20000 keeps it before 15:34 on the same day however many deliveries there
        // are.
        allocation.insert(allocation.end(), {{"Name", item.custName},
                                             {"RN_Family_Name", product.family},
                                             {"RN_Family_Type", product.type},
                                             {"Warehouse_Name", run->warehouse},
                                             {"Date_Allocated", Day(deliveredDay)},
                                             {"Inv_Seq", Int(invSeq)},
                                             {"RN_Package_Size", Int(product.package)},
                                             {"Qty_to_Allocate", Num(delivered, 2)},
                                             {"RN_Recipe_No", Int(product.recipe)},
                                             {"RN_Product_Size", product.size},
                                             {"Prod_Run_No", run->number},
                                             {"Time_Allocated", Clock(10 * 3600 + invSeq % 20000)},
                                             {"Prod_Date", Day(run->day)}});
        Put("Master_Order_Qty_Allocated", allocation);
        // Taken once and kept, because it is both the docket's Invoice_No and the base of the
        // return docket's number. OlderSales goes on counting from the same member for its
        // raw-material invoices, so the two kinds do not share numbers.
        std::string docket = Int(++docket_);
        // Now and then a customer sends part of a delivery back on a return docket of its own.
        static const char* const reasons[] = {"Torn bags", "Wrong pellet size", "Damp product",
                                              "Over supplied"};
        double returned = 0;
        std::string returnDate, returnDocket, reason;
        // A return needs at least two days between delivery and the end of the data. Without one,
        // the quantity stays 0 and the date, docket number and reason stay empty in the row below.
        // The draws use aux_, so they leave the plant's main draws alone.
        if (deliveredDay + 2 <= lastDay_ && aux_.Chance(0.08)) {
            // Between 1 and 8 percent of the delivery, rounded to whole kilograms and at least 1:
            // 2300 kg at 0.05 gives 115, while 30 kg at 0.01 would round to 0 and becomes 1. The
            // weight is only recorded on the docket and is not added back to the run.
            returned = std::max(1.0, std::round(delivered * aux_.Real(0.01, 0.08)));
            returnDate = Day(std::min(lastDay_, deliveredDay + aux_.Between(2, 10)));
            returnDocket = "R" + docket;
            reason = reasons[aux_.Below(4)];
        }
        auto dockets = key;
        // Bags are counted whole, 2300 kg in 25 kg bags being 92, and a package size of 0 gives 0
        // instead of a division by zero. With the last day at 100, deliveries on days 98 to 100
        // are still Active and earlier ones are Printed. The carrier index starts at 3 to pass
        // over the entries for stock takes and the unknown carrier.
        dockets.insert(
            dockets.end(),
            {{"Name", item.custName},
             {"Shipping_Carrier", carriers_[3 + Below(4)]},
             {"Delivered_Date", Day(deliveredDay)},
             {"No_Bags", Int(product.package > 0 ? static_cast<long>(delivered / product.package) : 0)},
             {"Inv_Seq", Int(invSeq)},
             {"Status", deliveredDay > lastDay_ - 3 ? "Active" : "Printed"},
             {"Pallets_In", Int(in)},
             {"Pallets_Out", Int(out)},
             {"Qty_Delivered", Num(delivered, 2)},
             {"Qty_Returned", Num(returned, 2)},
             {"Return_Date", returnDate},
             {"Return_Docket_No", returnDocket},
             {"Reason", reason},
             {"Invoice_No", docket},
             {"Carrier_Name", carriers_[3 + Below(4)]},
             {"Location_Name", Pick(towns_)}});
        Put("Delivery_Docket", dockets);
    }

    // The index is needed as well as the entry: customerCategory_ runs parallel to customers_, and
    // the town and the optional rows are chosen by position.
    for (size_t c = 0; c < customers_.size(); ++c) {
        const auto& [number, name] = customers_[c];
        int adjust = 0;
        // The customers at positions 5, 10, 15 and so on get an adjustment of 0, -1 or -2 pallets.
        // A row is written even when the draw is 0.
        if (c > 0 && c % 5 == 0) {
            adjust = -Below(3);
            Put("Pallets_Adjustment", {{"Cust_No", number}, {"Adjust_Qty", Int(adjust)}});
        }
        // Pallets_Owing is the balance of the dockets written above plus the adjustment, so it can
        // be recomputed from those two tables.
        Put("Customer", {{"Cust_no", number},
                         {"Name", name},
                         {"Address", Int(Between(1, 300)) + " Farm Road, " + towns_[c % towns_.size()]},
                         {"Phone", "07 " + Int(Between(4000, 4999)) + " " + Int(Between(1000, 9999))},
                         {"Sales_Tax", "10"},
                         {"Account_Name", name},
                         {"Feed_Manager", Pick(people_)},
                         {"Pallets_Owing", Int(customerPallets_[number] + adjust)},
                         {"Customer_Category", customerCategory_[c]},
                         {"Account_No", "A" + Int(3000 + c)},
                         {"Archive", "No"}});
        // The town is chosen by the same expression as in the address, so the customer's location
        // and address agree.
        Put("cust_location", {{"Cust_No", number}, {"Location_Name", towns_[c % towns_.size()]}});
        // Positions 2, 4, 6 and so on get one letter each; the first customer gets none.
        if (c > 0 && c % 2 == 0)
            Put("Customer_Correspondence", {{"Cust_no", number},
                                            {"Con_Date", Day(Between(35, lastDay_))},
                                            {"Subject", "Feed performance"},
                                            {"Title", "Trial results"},
                                            {"Body", "Growth rates met the targets agreed for the season."}});
    }
    // Complaints about delivered runs.
    int complaints = Scaled(5);
    // The count is an upper limit, since a draw that lands on an unsuitable item uses up its turn.
    // The test for an empty list keeps the draw below from being asked for a number out of none.
    for (int k = 0; k < complaints && !items_.empty(); ++k) {
        const TOrderItem& item = items_[Below(static_cast<int>(items_.size()))];
        // An item without a run has no production to complain about, and an estimated run has no
        // stock rows to refer to. The number is taken only after this test, so the complaint
        // numbers have no gaps.
        if (item.run < 0 || runs_[item.run].stockStatus == "Estimate")
            continue;
        const TRun& run = runs_[item.run];
        const TProduct& product = products_[run.product];
        // Entered 10 days after production and completed after 20, each capped at the last day.
        // For a run made 5 days before the end, both dates fall on that last day.
        Put("Customer_Complaint", {{"Complaint_No", Int(++complaint_)},
                                   {"Cust_no", item.cust},
                                   {"Complaint_Date", Day(std::min(lastDay_, run.day + 10))},
                                   {"Prod_Date", Day(run.day)},
                                   {"Created_Date", Day(std::min(lastDay_, run.day + 10))},
                                   {"Date_Completed", Day(std::min(lastDay_, run.day + 20))},
                                   {"Prod_Run_No", run.number},
                                   {"Pallet_No", "1"},
                                   {"Recipe_No", Int(product.recipe)},
                                   {"Family_Name", product.family},
                                   {"Family_Type", product.type},
                                   {"Product_Size", product.size},
                                   {"Package_Size", Num(product.package, 2)},
                                   {"Created_Time", "11:00:00"},
                                   {"Complaint_Details", "Fines in the bags"},
                                   {"Entered_By", Pick(staff_)},
                                   {"Follow_Up", "Replacement sent"},
                                   {"Followed_Up_By", Pick(people_)}});
    }
}

// The older order, invoice and price tables that the first docket printing still reads, and customers'
// orders of raw materials.
void TDemoPlant::OlderSales() {
    // The older sales orders stand on their own: they take nothing from the runs' stock and are
    // written as fully delivered. The raw-material orders further down do draw on stock.
    int orders = Scaled(10);
    for (int o = 0; o < orders; ++o) {
        // The first customer is left out by drawing among the others and adding 1. This needs at
        // least two customers, as does the remainder taken for the history row below.
        const auto& customer = customers_[1 + Below(static_cast<int>(customers_.size()) - 1)];
        // Goes through the products in turn and starts again after the last, so the list must not
        // be empty.
        const TProduct& product = products_[o % products_.size()];
        std::string orderNo = "OO" + Int(5000 + o);
        int day = Between(35, lastDay_);
        std::string prodName = product.family + " " + product.size;
        // The product's first version supplies both the date and the time. Product_Control,
        // Invoice and stock_item repeat the pair together with the product name, so it has to be
        // identical in all three, and each product needs at least one version.
        std::string created = Day(product.versions[0].day);
        Put("orders", {{"Order_No", orderNo},
                       {"Cust_no", customer.first},
                       {"Order_Date", Day(day)},
                       {"Status", "Completed"}});
        Put("Product_Control", {{"Prod_Name", prodName},
                                {"Package_Type", "BAG"},
                                {"Created_Date", created},
                                {"Created_Time", product.versions[0].time},
                                {"Product_Size", product.size},
                                {"Package_Size", Int(product.package)},
                                {"Tonne_Price", Num(Real(900, 1500), 2)},
                                {"Mixed_Tonne_Price", Num(Real(950, 1600), 2)},
                                {"Retail_Price", Num(Real(1100, 1900), 2)}});
        // Whole tonnes from 1000 to 4000 kg. The same figure is used as ordered, delivered and
        // invoiced, which fits the Completed status.
        double qty = 1000.0 * Between(1, 4);
        Put("Order_Item", {{"Cust_No", customer.first},
                           {"Order_No", orderNo},
                           {"Order_Date", Day(day)},
                           {"Seq_Number", "1"},
                           {"Total_Delivered", Num(qty, 2)},
                           {"Qty_Ordered", Num(qty, 2)},
                           {"Status", "Completed"}});
        // These invoices are numbered from oldDocket_, a counter separate from the docket_ used by
        // the newer dockets. Price_Type alternates between 1 and 2 from order to order, and a part
        // bag is dropped: 4000 kg in 15 kg bags counts as 266.
        Put("Invoice", {{"Cust_No", customer.first},
                        {"Order_No", orderNo},
                        {"Status", "Printed"},
                        {"Package_Type", "BAG"},
                        {"Prod_Name", prodName},
                        {"Invoice_No", Int(++oldDocket_)},
                        {"Order_Date", Day(day)},
                        {"Created_Date", created},
                        {"Seq_Number", "1"},
                        {"Inv_Seq", Int(o + 1)},
                        {"Package_Size", Int(product.package)},
                        {"No_Bags", Int(product.package > 0 ? static_cast<long>(qty / product.package) : 0)},
                        {"Created_Time", product.versions[0].time},
                        {"Product_Size", product.size},
                        {"Qty_Delivered", Num(qty, 2)},
                        {"Qty_Returned", "0.00"},
                        {"Price_Type", Int(1 + o % 2)},
                        {"Pallets_In", "0"},
                        {"Pallets_Out", Int(Between(1, 4))},
                        {"Cost_Price", Num(Real(0.9, 1.6), 6)}});
        // Any run may be named here, not necessarily one of this product. With no runs the number
        // "1" is written, which avoids a draw from an empty list.
        Put("stock_item",
            {{"cust_no", customer.first},
             {"order_no", orderNo},
             {"order_date", Day(day)},
             {"seq_number", "1"},
             {"pr_name", prodName},
             {"c_date", created},
             {"c_time", product.versions[0].time},
             {"prod_run_no", runs_.empty() ? "1" : runs_[Below(static_cast<int>(runs_.size()))].number}});
        // One history row per customer: a row is known by its customer and its pallet counts.
        Put("His_Invoice", {{"Cust_No", customers_[1 + o % (customers_.size() - 1)].first},
                            {"Pallets_In", Int(Below(3))},
                            {"Pallets_Out", Int(Between(1, 4))}});
    }
    int rawOrders = Scaled(10);
    for (int o = 0; o < rawOrders; ++o) {
        // Unlike the orders above, the first customer can be drawn here too.
        const auto& customer = customers_[Below(static_cast<int>(customers_.size()))];
        const TRaw& raw = raws_[Below(static_cast<int>(raws_.size()))];
        std::string orderNo = "RO" + Int(7000 + o);
        int day = Between(35, lastDay_);
        // In the material's packs: a pallet of grain, a drum of pigment.
        double qty = std::max(
            raw.kind.pack, std::round(100.0 * Between(1, 20) * raw.kind.lot / raw.kind.pack) * raw.kind.pack);
        // Orders from the last days stay open: with the last day at 100, an order of day 94 is
        // delivered and one of day 95 is still Active.
        bool delivered = day < lastDay_ - 5;
        Put("Cust_Raw_Order", {{"Cust_No", customer.first},
                               {"Order_No", orderNo},
                               {"Order_Date", Day(day)},
                               {"Status", delivered ? "Completed" : "Active"}});
        // The order is delivered completely or not at all, so delivered and undelivered always add
        // up to the ordered quantity. That quantity is rounded to whole packs and is at least one:
        // with a pack of 25 and a lot factor of 0.1, a draw of 1 gives 10 kg, which rounds to no
        // packs and is raised to 25.
        Put("Cust_Raw_Order_Item", {{"Order_No", orderNo},
                                    {"Cust_no", customer.first},
                                    {"Order_Date", Day(day)},
                                    {"Raw_Material_Name", raw.name},
                                    {"Location_Name", raw.locations[0]},
                                    {"Status", delivered ? "Completed" : "Active"},
                                    {"Qty_Units", "kg"},
                                    {"Qty_Ordered", Num(qty, 2)},
                                    {"Total_Delivered", Num(delivered ? qty : 0, 2)},
                                    {"Total_Undelivered", Num(delivered ? 0 : qty, 2)},
                                    {"Archive", "No"}});
        // An open order stops here, so it uses no docket number and draws no stock.
        if (!delivered)
            continue;
        // Sold from the material's first location on the order day.  The docket line is the movement:
        // the system's stock figures take what was delivered off the location's receipts, so a sale
        // writes no receipt row; what it needs is bought first like production's draws.
        std::string docket = Int(++docket_);
        // The material's index is found by subtracting addresses. This works only because raw is a
        // reference to an element of raws_; with a copy the result would be meaningless. Location,
        // day and quantity are the ones written on the invoice below, so the stock drawn and the
        // docket line agree.
        DrawFromStock(static_cast<int>(&raw - &raws_[0]), raw.locations[0], day, qty);
        Put("Raw_Material_Invoice", {{"Cust_No", customer.first},
                                     {"Order_No", orderNo},
                                     {"Location_Name", raw.locations[0]},
                                     {"Invoice_No", docket},
                                     {"Order_Date", Day(day)},
                                     {"Status", "Printed"},
                                     {"Raw_Material_Name", raw.name},
                                     {"Pallets_In", "0"},
                                     {"Pallets_Out", "1"},
                                     {"Qty_Delivered", Num(qty, 2)},
                                     {"Qty_Returned", "0.00"}});
    }
}
