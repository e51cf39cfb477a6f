// Quality: NIR and QC results of production runs and of raw-material receipts, laboratory results, the
// test schedules and environment monitoring.
#include <algorithm>
#include <cmath>

#include "demoplant.h"

// What a raw material's sample is tested for: protein where it has any, else its fat, else moisture.
std::string TDemoPlant::RawSampleConstituent(const TRaw& raw) {
    // RawSampleResult picks its typical figure by the same order of tests. Change both together,
    // or a result would be stored under the wrong constituent.
    return raw.protein > 0 ? "PROTEIN" : raw.fat > 0 ? "FAT" : "MOISTURE";
}

// A sample's result about the material's typical figure, within its specification.
double TDemoPlant::RawSampleResult(const TRaw& raw) {
    std::string constituent = RawSampleConstituent(raw);
    double typical = raw.protein > 0 ? raw.protein : raw.fat > 0 ? raw.fat : raw.moisture;
    double low = RawSpecLow(constituent, typical), high = RawSpecHigh(constituent, typical);
    // Draws from the middle three fifths of the specification: limits of 10 and 12 give 10.4 to
    // 11.6. The rows that use it can therefore state In_Tolerence as Yes without a comparison.
    return Real(low + (high - low) * 0.2, high - (high - low) * 0.2);
}

// Reads runs_, products_ and the batches in raws_, so it must come after the steps that fill them.
// Run samples are numbered first and raw materials continue from the same counter.
void TDemoPlant::Quality() {
    long made = 0;
    for (const TRun& run : runs_)
        made += run.stockStatus != "Estimate";
    // Four records a sampled run (three constituents and the QC results), within four fifths of the
    // record numbers; raw-material samples take the rest.
    double share = made > 0 ? std::min(1.0, MaxRecordId * 0.8 / (4.0 * made)) : 0;
    for (const TRun& run : runs_) {
        if (run.stockStatus == "Estimate" || !Chance(share))
            continue;
        const TProduct& product = products_[run.product];
        const TVersion& version = product.versions[run.version];
        // Each call takes the next record number, so the order of the calls decides the numbering.
        // Run, product and version come from the surrounding loop; only the constituent, result
        // and tolerance differ between calls.
        auto sample = [&](const std::string& constituent, const std::string& result, const char* tolerance) {
            Put("NIR_Result", {{"Record_Id", Int(++nirRecord_)},
                               {"Sample_Id", "1"},
                               {"Sample_Date", Day(run.day)},
                               {"Sample_Id_No", "S" + run.number},
                               {"Supplier_Name", "KORVEL FEEDS PTY LTD"},
                               {"Family_Name", product.family},
                               {"Person_Responsible", Pick(people_)},
                               {"In_Tolerence", tolerance},
                               {"Accepted", "Yes"},
                               {"Location_Name", locations_[0]},
                               {"Prod_Run_No", run.number},
                               {"Recipe_No", Int(product.recipe)},
                               {"Family_Type", product.type},
                               {"Product_Size", product.size},
                               {"Storage_Location", locations_[0]},
                               {"Pallet_No", "1"},
                               {"MP_Constituent", constituent},
                               {"Result", result},
                               {"Spec_Date", Day(version.day)},
                               {"Spec_Time", version.time},
                               {"Prod_Date", Day(run.day)},
                               {"Version_No", Int(version.number)},
                               {"Pallet_Weight", "1000.00"},
                               {"QC_Status", "PASSED"}});
        };
        // The analysis against the product's specification: mostly within it, now and then just out.
        for (const auto& [constituent, range] :
             {std::pair{"PROTEIN", product.protein}, std::pair{"FAT", product.fat},
              std::pair{"MOISTURE", product.moisture}}) {
            double low = range[0], high = range[1];
            if (high <= 0)
                continue; // a premix is sold on its moisture alone
            double value = QcResult({low, high, (low + high) / 2});
            // Compares the rounded value that is stored, limits included, so the flag agrees with
            // the figure in the row.
            sample(constituent, Num(value, 2), value >= low && value <= high ? "Yes" : "No");
        }
        // This row has no figure of its own. It supplies the record number under which the checks
        // of the pallets are filed.
        sample("QC RESULTS", "", "Yes");
        // Must be read right after the call above, while the counter still holds that row's
        // number.
        int record = nirRecord_;
        // At most two pallets are checked, and a run without pallets gets no rows. Each pallet has
        // its own draw for every item, so one can pass where the other misses.
        for (int pallet = 1; pallet <= std::min(2, run.pallets); ++pallet)
            for (const std::string& item : product.qcItems) {
                TQcLimit limit = QcLimit(item, product.size);
                double value = QcResult(limit);
                Put("QC_Results",
                    {{"Record_Id", Int(record)},
                     {"Sample_Id", "1"},
                     {"Sample_Date", Day(run.day)},
                     {"Item_Name", item},
                     {"Pallet_No", Int(pallet)},
                     {"Result_Value", Num(value, 2)},
                     {"Min_Value", Num(limit.min, 2)},
                     {"Max_Value", Num(limit.max, 2)},
                     {"Target_Value", Num(limit.target, 2)},
                     {"QC_Status", value >= limit.min && value <= limit.max ? "PASSED" : "FROC"},
                     {"Pallet_Weight", "1000.00"},
                     {"Prod_Run_No", run.number},
                     {"Prod_Date", Day(run.day)},
                     {"Recipe_No", Int(product.recipe)}});
            }
    }
    // Raw-material samples of received batches, up to the last record number.
    for (const TRaw& raw : raws_)
        for (const TReceiptBatch& batch : raw.batches) {
            // Stocktake batches are skipped before any draw is made. Replenishment batches draw
            // from aux_ and the others from the plant's own Chance, both at 30%.
            if (batch.grn == "STOCKTAKE" || !(batch.replenishment ? aux_.Chance(0.3) : Chance(0.3)))
                continue;
            // Tested before the counter is raised, so the last number given out is MaxRecordId
            // itself. The break leaves one material's batches; the next materials meet the same
            // test and add nothing either.
            if (nirRecord_ >= MaxRecordId)
                break;
            Put("NIR_Result", {{"Record_Id", Int(++nirRecord_)},
                               {"Sample_Id", "1"},
                               {"Sample_Date", Day(batch.day)},
                               {"Supplier_Name", batch.supplier},
                               {"Supplier_Code", batch.supplier.substr(0, 6)},
                               {"Person_Responsible", Pick(people_)},
                               {"In_Tolerence", "Yes"},
                               {"Accepted", "Yes"},
                               {"Location_Name", raw.locations[0]},
                               {"Storage_Location", raw.locations[0]},
                               {"GRN_No", batch.grn},
                               {"Raw_Material_Name", raw.name},
                               {"R_Spec_Date", Day(raw.specDay)},
                               {"R_Spec_Time", raw.specTime},
                               {"Constituent", RawSampleConstituent(raw)},
                               {"R_Result", Num(RawSampleResult(raw), 2)}});
        }

    int labs = Scaled(20);
    for (int l = 0; l < labs; ++l) {
        bool forRun = l % 2 == 1 && !runs_.empty();
        const TRun& run = runs_[Below(static_cast<int>(runs_.size()))];
        const TProduct& product = products_[run.product];
        const TRaw& raw = raws_[Below(static_cast<int>(raws_.size()))];
        // Leaves ten days before lastDay_, because the invoice is dated ten days after the sample.
        // With lastDay_ at 365, a run on day 360 is sampled on day 355 and invoiced on day 365.
        int day = forRun ? std::min(lastDay_ - 10, run.day) : Between(10, lastDay_ - 10);
        // Holds the columns both kinds of sample share; the branches below append their own. The
        // max keeps the range for Sample_Id at one or more, so a purchaseOrder_ of 1000 or less
        // still gives 1000.
        std::vector<std::pair<std::string, std::string>> row = {
            {"Record_Id", Int(++labRecord_)},
            {"Sample_Id", Int(1000 + Below(std::max(1, purchaseOrder_ - 1000)))},
            {"Sample_Date", Day(day)},
            {"Date_Sent", Day(day + 1)},
            {"Date_Received", Day(day + 8)},
            {"Invoice_Date", Day(day + 10)},
            {"Lab_Name", "SYMBIO LABS"},
            {"Person_Responsible", Pick(people_)},
            {"Invoice_No", Code("L", 9000 + l)},
            {"Invoice_Amt", Num(Real(80, 400), 2)},
            {"In_Tolerence", "Yes"},
            {"Accepted", "Yes"}};
        if (forRun) {
            row.insert(row.end(), {{"Prod_Run_No", run.number},
                                   {"Prod_Date", Day(run.day)},
                                   {"Recipe_No", Int(product.recipe)},
                                   {"Family_Name", product.family},
                                   {"Family_Type", product.type},
                                   {"Product_Size", product.size},
                                   {"MP_Constituent", "PROTEIN"},
                                   {"Result", Num(Real(product.protein[0], product.protein[1]), 2)},
                                   {"Pallet_No", "1"}});
        } else {
            // Describes the last batch in the material's list, so each material must have at least
            // one by now.
            row.insert(row.end(), {{"Raw_Material_Name", raw.name},
                                   {"Supplier_Name", raw.batches.back().supplier},
                                   {"GRN_No", raw.batches.back().grn},
                                   {"Constituent", RawSampleConstituent(raw)},
                                   {"R_Result", Num(RawSampleResult(raw), 2)},
                                   {"R_Spec_Date", Day(raw.specDay)},
                                   {"R_Spec_Time", raw.specTime}});
        }
        Put("Lab_Result", row);
    }

    const char* const tests[] = {"MYCOTOXIN", "HEAVY METALS", "SALMONELLA", "PESTICIDES"};
    for (int year = YearOf(0); year <= YearOf(lastDay_); ++year)
        for (const char* test : tests) {
            // Even years start in January and odd years in February, then every second month
            // follows, so a test falls due six times a year.
            for (int month = 1 + year % 2; month <= 12; month += 2)
                Put("Test_Schedule_Product",
                    {{"Test_Year", Int(year)}, {"test_name", test}, {"test_month", Int(month)}});
            // The same leading materials are scheduled for each test and year. The smaller of the
            // two counts keeps the index inside raws_.
            for (int r = 0; r < std::min<int>(static_cast<int>(raws_.size()), Scaled(5)); ++r)
                Put("Test_Schedule_Raw",
                    {{"Test_Year", Int(year)}, {"test_name", test}, {"Raw_Material_Name", raws_[r].name}});
        }
    const char* const parameters[] = {"LISTERIA", "SALMONELLA", "TOTAL PLATE COUNT", "YEAST AND MOULD"};
    // Swabs are taken in the rooms people work in, not inside silos and tanks.
    std::vector<std::string> rooms;
    // Searching backwards from position 0 can match only at the start of the name, so this tests
    // for a prefix. At least one location must remain, because the size of rooms is a divisor
    // below.
    for (const std::string& l : locations_)
        if (l.rfind("SILO", 0) != 0 && l.rfind("MEAL BIN", 0) != 0 && l.rfind("OIL TANK", 0) != 0)
            rooms.push_back(l);
    int checks = Scaled(50);
    // Spreads the checks evenly from day 0. Multiplying before dividing keeps the spacing: with
    // 365 days and 50 checks the last falls on day 357, where dividing first would give 343.
    for (int e = 0; e < checks; ++e)
        Put("Environment_Parameter", {{"Monitoring_Date", Day(e * lastDay_ / checks)},
                                      {"Location_Name", rooms[e % rooms.size()]},
                                      {"Lab_Name", "SYMBIO LABS"},
                                      {"Parameter_Name", parameters[e % 4]},
                                      {"Test_Result", Num(Real(0, 100), 1)},
                                      {"Comment", e % 7 == 0 ? "Resampled" : ""}});
}
