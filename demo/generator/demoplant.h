// The demo feed plant's data set: a deterministic, seeded generator that fills every table of the plant
// with data that hangs together across tables.  Scale 1 gives a few hundred rows per table for the demo;
// the row count grows linearly with the scale (scale 100: about a million rows in all).
//
// What holds in the generated data (the consistency tests check it):
//   - every production run's product and recipe version exist, and every row of a run's tables matches
//     the run's nine identifying values;
//   - the raw-material stock ledger adds up: a location's quantity on hand is the sum of the material's
//     receipts there (purchases, stock takes and negative draws by production), none is below zero, and
//     a material's total is the sum over its locations;
//   - finished-product stock is never allocated beyond what a run produced;
//   - dates run in order: orders before receipts and deliveries, recipe versions before the runs that
//     use them, production before packing and transfer;
//   - values that parts of the system read as 16-bit numbers (record numbers, sequence numbers, pallet
//     counts) stay at or below 32767, at every scale;
//   - each sequence-number row of SEQNUM is past every number already used.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demoschema.h"
#include "tablewriter.h"

class TSQLConnection;

struct TDemoOptions {
    int scale = 1;
    uint64_t seed = 20240101;
    // Rows written between two commits.
    int commitEvery = 5000;
};

class TDemoPlant {
public:
    TDemoPlant(TSQLConnection* connection, std::vector<TDemoTable> tables, const TDemoOptions& options);
    ~TDemoPlant();
    // Writes the whole data set in transactions.  False with Error() at the first refused row; the
    // rows of the transaction that failed are rolled back.
    bool Generate();
    const std::string& Error() const { return error_; }
    // Rows written per table, in script order.
    std::vector<std::pair<std::string, long>> RowCounts() const;
    long TotalRows() const;

    using TValues = std::initializer_list<std::pair<const char*, std::string>>;

private:
    // --- writing
    void Put(const char* table, TValues values);
    void Put(const char* table, const std::vector<std::pair<std::string, std::string>>& values);
    TTableWriter* Writer(const char* table);
    void Fail(const std::string& message);
    bool failed_ = false;
    std::string error_;
    TSQLConnection* connection_;
    std::vector<TDemoTable> tables_;
    std::vector<std::unique_ptr<TTableWriter>> writers_;
    std::map<std::string, TTableWriter*> byName_; // lower-case table name
    TDemoOptions options_;
    long sinceCommit_ = 0;

    // --- deterministic values
    uint64_t state_;
    uint64_t Next();
    int Below(int n);                     // 0 .. n-1
    int Between(int low, int high);       // low .. high
    double Real(double low, double high); // [low, high)
    bool Chance(double p);
    template <class T> const T& Pick(const std::vector<T>& items) {
        return items[Below(static_cast<int>(items.size()))];
    }
    int Scaled(int perScale) const { return perScale * options_.scale; }

    // --- the areas, in the order they are generated
    void Reference();
    void RawMaterials();
    void Purchasing();
    void Products();
    void Customers();
    void Production();
    void FinishedStock();
    void Sales();
    void OlderSales();
    void Quality();
    void Maintenance();
    void Uploads();
    void Ledger();
    void Sequences();

    // --- what the areas share
    struct TReceiptBatch {
        int day;
        std::string code;
        std::string grn; // the goods-received number; "STOCKTAKE" for the opening stock
        std::string supplier;
    };
    struct TRaw {
        std::string name;
        int number;
        std::string category, units;
        bool pigment = false;
        std::vector<std::string> locations;
        std::vector<int> suppliers;
        double price = 1;                   // per kg
        std::vector<TReceiptBatch> batches; // by day
        int specDay = 0;
        std::string specTime;
    };
    struct TVersion {
        int number;
        int day;
        std::string time;
        std::vector<std::pair<int, double>> ingredients; // raw index, percent
    };
    struct TProduct {
        int recipe;
        std::string family, type, size;
        int package;
        int expireMonths;
        std::vector<TVersion> versions;
        std::vector<std::string> qcItems;
        std::vector<std::string> expenses;
    };
    struct TOrderItem {
        std::string cust, custName, orderNo;
        int orderDay;
        int seq;
        int product;
        double qty;
        double price;
        std::string status; // Pending, Active, Completed
        int run = -1;       // the run made for it
    };
    struct TRun {
        std::string number;
        int day;
        int product;
        int version;
        double planned, produced = 0, waste = 0, remill = 0;
        std::string stockStatus; // Estimate, Not Transferred, Transferred
        std::string startTime, batchCode;
        int pallets = 0;
        int orderItem = -1;
        double remaining = 0; // stock left to allocate
        std::string warehouse;
    };
    std::vector<std::string> locations_, warehouses_, people_, staff_, families_, sizes_, constituents_,
        qcItems_, expenseItems_, categories_, carriers_, towns_;
    std::vector<int> packages_;
    std::vector<std::string> suppliers_;
    std::vector<TRaw> raws_;
    std::vector<TProduct> products_;
    std::vector<std::pair<std::string, std::string>> customers_; // number, name
    std::vector<TOrderItem> items_;
    std::vector<TRun> runs_;
    std::map<std::pair<int, std::string>, double> onHand_; // (raw, location) -> sum of receipts
    std::map<std::string, int> customerPallets_;           // pallets owing
    int lastDay_ = 0;
    int grn_ = 0;
    int purchaseOrder_ = 0;
    int transferSeq_ = 0, returnSeq_ = 0, nirRecord_ = 0, complaint_ = 0, maintRequest_ = 0, labRecord_ = 0,
        docket_ = 0, oldDocket_ = 0;
    // Records of NIR_Result and QC_Results are read as 16-bit numbers: the samples stop short of that.
    static constexpr int MaxRecordId = 32000;

public:
    // Texts of values, shared by the areas.
    static std::string Day(int day);      // yyyy-mm-dd, day 0 = the plant's first day
    static std::string Clock(int second); // hh:mm:ss
    static std::string Num(double value, int digits);
    static std::string Int(long value) { return std::to_string(value); }
    static std::string Code(const char* prefix, long value) { return std::string(prefix).append(Int(value)); }
};
