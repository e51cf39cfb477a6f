// Plant maintenance (schedules, check lists, the dates work was done, requests, spare parts and their
// orders), the tables filled by uploads from outside systems, and the sequence numbers.
#include <algorithm>

#include "demoplant.h"

// Writes the schedules with their check lists and service history, then the requests, then the
// parts and their orders. Dates are day numbers counted against lastDay_ and become text only
// through Day. It advances maintRequest_, which Sequences reads, so it has to run before
// Sequences.
void TDemoPlant::Maintenance() {
    const char* const sections[][2] = {{"10", "RECEIVAL"}, {"20", "GRINDING"}, {"30", "EXTRUSION"},
                                       {"40", "DRYING"},   {"50", "COATING"},  {"60", "PACKING"}};
    const char* const periods[] = {"Weekly", "Fortnightly", "Monthly", "3 Monthly", "6 Monthly", "Yearly"};
    const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // Every schedule was done at its period until the work fell behind: a third are due this week, a
    // third later this month, and a third are overdue (their last service longer ago than their period,
    // with a specific date past).
    const int periodDays[] = {7, 14, 30, 91, 182, 365};
    int schedules = Scaled(15);
    // s starts at 1 and picks section and period by s % 6, so schedule 1 is GRINDING and
    // Fortnightly and schedule 6 is RECEIVAL and Weekly. The three arrays indexed this way must
    // keep six entries each.
    for (int s = 1; s <= schedules; ++s) {
        const auto& section = sections[s % 6];
        int period = periodDays[s % 6];
        int due = s % 3 == 0   ? lastDay_ + 1 + s % 6
                  : s % 3 == 1 ? lastDay_ + 8 + s % 20
                               : lastDay_ - 1 - s % 10;
        // The service before the due day. It can fall in the future: for s = 7 the period is 14
        // and due is lastDay_ + 15, which gives lastDay_ + 1. That is why it is capped with
        // lastDay_ wherever it is written as a date. The row below also needs more than two
        // entries in people_, since it takes a remainder by the size less 2; the first two people
        // are not chosen there.
        int lastDone = due - period;
        std::vector<std::pair<std::string, std::string>> row = {
            {"Schedule_No", Int(s)},
            {"Section_No", section[0]},
            {"Section_Name", section[1]},
            {"Item_Id", std::string(section[0]) + "-" + Int(s)},
            {"Name", std::string(section[1]) + " UNIT " + Int(s)},
            {"Maint_Details", "Inspect, clean and lubricate"},
            {"Specific_Time", Clock(7 * 3600 + (s % 8) * 3600)},
            {"Frequency", Int(1 + s % 4)},
            {"Schedule_Name", people_[2 + s % (people_.size() - 2)]},
            {"Period", periods[s % 6]},
            {"Specific_Date1", Day(std::min(lastDay_, lastDone))},
            {"Specific_Date2", Day(s % 3 == 2 ? lastDay_ + 3 + s % 25 : due)}};
        // The column names are built from the day names, as Monday and Monday_Pm, so a changed
        // spelling in days changes the columns written.
        for (int d = 0; d < 7; ++d) {
            row.emplace_back(days[d], (s + d) % 3 == 0 ? "1" : "0");
            row.emplace_back(std::string(days[d]) + "_Pm", (s + d) % 5 == 0 ? "1" : "0");
        }
        Put("Maint_Schedule", row);
        int checks = Between(3, 5);
        for (int c = 1; c <= checks; ++c)
            Put("check_list", {{"Schedule_No", Int(s)},
                               {"Title_Name", std::string(section[1]) + " CHECKS"},
                               {"Description", "Check point " + Int(c)},
                               {"Name", Pick(staff_)},
                               {"check_order", Int(c)}});
        // The dates it was done, back from the last one at its period; an overdue one was last done
        // longer ago than its period.
        int last =
            s % 3 == 2 ? std::min(lastDay_ - 1, lastDone - period / 2 - 1) : std::min(lastDay_, lastDone);
        // For s = 2 the period is 30, due is lastDay_ - 3 and lastDone is lastDay_ - 33, so last
        // becomes lastDay_ - 49, well over one period ago. The list stays empty when last is
        // before day 0, and the schedule then gets no history rows.
        std::vector<int> done;
        for (int day = last; day >= 0; day -= period)
            done.push_back(day);
        // The days were collected newest first; walking them in reverse writes the history oldest
        // first.
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            Put("Schedule", {{"schedule_no", Int(s)}, {"schedule_date", Day(*it) + " 08:00:00"}});
    }
    const char* const statuses[] = {"Requested", "Acknowledged", "Pending", "Scheduled", "Completed"};
    int requests = Scaled(30);
    for (int r = 0; r < requests; ++r) {
        // Stopping five days before lastDay_ leaves room for the action, which comes up to five
        // days after the request.
        int day = Between(0, lastDay_ - 5);
        // All but the last five requests are completed. The remainder by 4 leaves out the fifth
        // status, so those five are open: with 30 requests, r = 25 to 29 give Acknowledged,
        // Pending, Scheduled, Requested, Acknowledged. The action date, name and text stay blank
        // for them.
        const char* status = r < requests - 5 ? "Completed" : statuses[r % 4];
        bool done = std::string(status) == "Completed";
        const auto& section = sections[r % 6];
        // The number is raised before use, so maintRequest_ is left at the last number given, and
        // Sequences adds one to it.
        Put("Maint_Request",
            {{"Maint_No", Int(++maintRequest_)},
             {"Request_Date", Day(day)},
             {"Ack_Date", Day(day + 1)},
             {"Action_Date", done ? Day(day + Between(1, 5)) : ""},
             {"Status", status},
             {"Request_Name", Pick(staff_)},
             {"Section_No", section[0]},
             {"Section_Name", section[1]},
             {"Item_Id", std::string(section[0]) + "-" + Int(1 + r % std::max(1, schedules))},
             {"Name", std::string(section[1]) + " UNIT"},
             {"Ack_Name", Pick(people_)},
             {"Ack_Details", "Seen"},
             {"Request_Details", "Noise from the drive"},
             {"Action_Name", done ? Pick(people_) : ""},
             {"Action_Taken", done ? "Bearing replaced" : ""},
             {"Assigned_Name", people_[2 + r % (people_.size() - 2)]}});
    }
    int parts = Scaled(25);
    // Number and name both come from p: part 0 is P-10000, PART 1. The order lines below rebuild
    // them by the same formulas instead of looking them up, so both places must change together.
    for (int p = 0; p < parts; ++p)
        Put("part", {{"name", "PART " + Int(p + 1)},
                     {"reorder", Int(Between(2, 10))},
                     {"min_order", Int(Between(1, 5))},
                     {"max_order", Int(Between(10, 40))},
                     {"part_no", "P-" + Int(10000 + p)}});
    int orders = Scaled(15);
    for (int o = 0; o < orders; ++o) {
        std::string orderNo = "PO-" + Int(3000 + o);
        // The receipt is seven days after the order, so a margin of ten days keeps it within the
        // plant's days. Every fifth order, starting with the first, has no receipt date or number
        // yet.
        int day = Between(0, lastDay_ - 10);
        Put("Parts_Orders", {{"Order_No", orderNo},
                             {"Person_Name", Pick(people_)},
                             {"Supplier_Name", Pick(suppliers_)},
                             {"Order_Date", Day(day)},
                             {"Received_Date", o % 5 == 0 ? "" : Day(day + 7)},
                             {"Recevied_No", o % 5 == 0 ? "" : Code("R", o)}});
        int lines = Between(1, 3);
        for (int l = 0; l < lines; ++l) {
            // The lines of one order take neighbouring parts and wrap at the end: with 25 parts,
            // order 8 takes parts 24, 0 and 1. The remainder needs at least one part.
            int part = (o * 3 + l) % parts;
            Put("Parts_Order_Items", {{"Order_No", orderNo},
                                      {"Part_No", "P-" + Int(10000 + part)},
                                      {"Part_Name", "PART " + Int(part + 1)},
                                      {"Qty_Ordered", Int(Between(1, 12))}});
        }
    }
}

// Needs runs_, products_, raws_ and sizes_ filled, so it comes after Production.
void TDemoPlant::Uploads() {
    const char* const readings[] = {"FEEDRATE",    "OILFLOW",     "WATERFLOWD",  "STEAMFLOW",   "SCREWSPEED",
                                    "MOTORLOAD",   "DIETEMP",     "DIEPRESSURE", "CUTTERSPEED", "BARRELTEMP1",
                                    "BARRELTEMP2", "BARRELTEMP3", "CONDTEMP",    "DRYERTEMP",   "COOLERTEMP"};
    int count = Scaled(100);
    // One row an hour from day 0: e = 50 is day 2 at 2 o'clock.
    for (int e = 0; e < count; ++e) {
        std::vector<std::pair<std::string, std::string>> row = {{"Operating_Date", Day(e / 24)},
                                                                {"Operating_Time", Clock(e % 24 * 3600)}};
        for (const char* r : readings)
            row.emplace_back(r, Int(Between(10, 900)));
        Put("Extruder_Performance", row);
    }
    // Takes the first runs of runs_, which Production puts in day order, and no more than exist.
    // The batch total is cut to whole thousands of kilograms but is at least 1: 2040 kg gives 2
    // and 500 kg gives 1.
    int scada = std::min<int>(static_cast<int>(runs_.size()), Scaled(50));
    for (int r = 0; r < scada; ++r) {
        const TRun& run = runs_[r];
        Put("runtable", {{"run", run.number},
                         {"formula", Int(products_[run.product].recipe)},
                         {"batch_total", Int(std::max(1, static_cast<int>(run.planned / 1000)))}});
    }
    // The last ten of the runs just written, or all of them when there are fewer: with 50 the loop
    // covers 40 to 49.
    for (int r = std::max(0, scada - 10); r < scada; ++r)
        Put("runtablelatest", {{"run", runs_[r].number},
                               {"formula", Int(products_[runs_[r].product].recipe)},
                               {"batch_total", "1"}});
    int history = Scaled(10);
    for (int h = 0; h < history; ++h) {
        // The remainder lets the history be longer than the list of raw materials, which then
        // repeats; the list must not be empty.
        Put("MP_Raw_Material_History",
            {{"Product_Size", Pick(sizes_)}, {"Raw_Material_Name", raws_[h % raws_.size()].name}});
        Put("Raw_Material_Return", {{"Raw_Material_Name", raws_[(h * 3) % raws_.size()].name}});
    }
}

// Each sequence row is past every number in use.  NEXTID holds the next number to hand out, except for
// "PRODUCTION ITEM RUN NO", which holds the last run number given.
void TDemoPlant::Sequences() {
    // The members hold the last number given, so this has to run after the methods that advance
    // them. The run row takes the plain count because Production numbers runs from 1 without gaps,
    // which makes the count the last number.
    const std::pair<const char*, long> rows[] = {
        {"Customer_Complaint", complaint_ + 1L},
        {"Maint_Request", maintRequest_ + 1L},
        {"Lab_Result", labRecord_ + 1L},
        {"Master_Product_Transfer", transferSeq_ + 1L},
        {"Master_Product_Return", returnSeq_ + 1L},
        {"NIR_Result", nirRecord_ + 1L},
        {"Raw_Material_Order", purchaseOrder_ + 1L},
        {"Raw_Material_Received", grn_ + 1L},
        {"PRODUCTION ITEM RUN NO", static_cast<long>(runs_.size())},
        {"DOCKET_NO", oldDocket_ + 1L},
    };
    for (const auto& [name, next] : rows)
        Put("SEQNUM", {{"TABLENAME", name}, {"NEXTID", Int(next)}});
    // Dockets have two counters: docket_ feeds this table, while the DOCKET_NO row above comes
    // from oldDocket_.
    Put("Docket_No", {{"Table_Name", "DOCKET"}, {"Next_Docket_No", Int(docket_ + 1)}});
}
