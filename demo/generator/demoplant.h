// The demo feed plant's data set: a deterministic, seeded generator that fills every table of the plant
// with data that hangs together across tables.  Scale 1 gives a few hundred rows per table for the demo;
// the row count grows linearly with the scale (scale 100: about a million rows in all).
//
// What holds in the generated data (the consistency tests check it):
//   - every production run's product and recipe version exist, and every row of a run's tables matches
//     the run's nine identifying values;
//   - the raw-material stock ledger adds up: every movement of a material is a row of its receipts
//     (purchases, the opening and closing stock takes, production's draws and sales to customers as
//     negative rows), no location runs below zero on any day, a stock-controlled material's location
//     holds the sum of its rows there and its total the sum over its locations (a material whose stock
//     is not kept shows none); quantities and prices are those of a feed mill;
//   - finished-product stock is never allocated beyond what is left of a run: produced, less what went
//     back to waste or remill, what a later run re-used, what is on hold, with the count adjustments;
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
    // The plant's last day, "yyyy-mm-dd": its two years of history end on it.  Empty: today by the
    // program's clock (foundation/seams.h), so a plant made today has its history up to today.
    std::string lastDate;
    // Rows written between two commits.
    int commitEvery = 5000;
};

// How a kind of raw material is kept and bought: a location's usual stock in kg, the share of a grain lot
// an order of it brings and the pack it is counted in (kg).
struct TDemoStockKind {
    double stock;
    double lot;
    double pack;
};

// The plant's Company rows as the data set writes them, the reporting company first (columns not named
// are NULL).  A database made from the scripts alone takes them too, so its pages carry the plant's heading.
const std::vector<std::vector<std::pair<std::string, std::string>>>& DemoCompanyRows();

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
    // Rows that make the history add up (replenishments, stock takes, sales drawn from stock, failed and
    // returned product) take their values from a stream of their own, so that every other value stays
    // what the seed has always made it.
    struct TStream {
        uint64_t state;
        uint64_t Next();
        int Below(int n);
        int Between(int low, int high) { return low + Below(high - low + 1); }
        double Real(double low, double high);
        bool Chance(double p) { return Real(0, 1) < p; }
    };
    TStream aux_;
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

    void SetCalendar();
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
        bool replenishment = false; // bought because production or a sale needed it
    };
    struct TRaw {
        std::string name;
        std::string base; // the material without its grade ("WHEAT" of "WHEAT GRADE 2")
        int number;
        std::string category, units;
        bool pigment = false;
        bool stockKept = true; // No_Stock_Control 'Yes': the plant keeps this material's stock
        TDemoStockKind kind{};
        std::vector<std::string> locations;
        std::vector<int> suppliers;
        std::vector<double> quotes; // each supplier's own price per kg, as a share of the price
        double price = 1;           // per kg
        double protein = 0, fat = 0, moisture = 0; // typical analysis, %
        std::vector<TReceiptBatch> batches;        // by day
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
        double protein[2], fat[2], moisture[2]; // the analysis it is sold on, % from and to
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
        std::vector<std::string> palletStatus; // the quality status of each pallet packed
        std::vector<double> palletWeight;
        double onHold = 0;
        bool remillReused = false;
        int orderItem = -1;
        double remaining = 0; // stock left to allocate
        std::string warehouse;
    };

    // An expense of making `kg` of the product as the plant books it: the units it took and their cost
    // (maintenance a share of what the materials cost).
    std::pair<double, double> RunExpense(const std::string& expense, const TProduct& product, double kg,
                                         double materialCost);

    std::vector<std::string> locations_, warehouses_, people_, staff_, families_, sizes_, constituents_,
        qcItems_, expenseItems_, categories_, carriers_, towns_;
    std::vector<int> packages_;
    // The limits a finished product's QC results are held to, by item (a diameter's come from the size).
    struct TQcLimit {
        double min, max, target;
    };
    std::map<std::string, TQcLimit> qcLimits_;
    TQcLimit QcLimit(const std::string& item, const std::string& size) const;
    // A result of a check: mostly within its limits, now and then just outside.
    double QcResult(const TQcLimit& limit);
    std::vector<std::string> suppliers_;
    std::vector<TRaw> raws_;
    std::vector<TProduct> products_;
    std::vector<std::pair<std::string, std::string>> customers_; // number, name
    std::vector<std::string> customerFamily_;                    // the species each customer farms
    std::vector<std::string> customerCategory_;
    std::vector<std::string> supplierTrade_; // what each supplier sells
    std::vector<TOrderItem> items_;
    std::vector<TRun> runs_;
    // Every movement of the ledger by (raw, location): day and quantity, in the order written.
    std::map<std::pair<int, std::string>, std::vector<std::pair<int, double>>> ledger_;
    // Before a movement of `qty` out of the location on `day`: when the stock on that day or any later
    // one would fall below it, a replenishment order arrives the day before with what is missing and a
    // lot besides.  Then the movement is booked.
    void DrawFromStock(int raw, const std::string& location, int day, double qty);
    // The least stock of the material at the location at the end of `day` or of any later day with a
    // movement.
    double LeastStock(int raw, const std::string& location, int day);
    // Production draws from the production store (the default location).  Before a draw of `qty` on `day`
    // that would take the store's stock of a kept material below a working reserve, the store is filled
    // from the material's bulk store that morning: a transfer, booked as a pair of "STOCK TRANSFER" rows
    // (out of the bulk store, into the production store).  Gives the production store.
    const std::string& SupplyProductionStore(int raw, int day, double qty);
    // A purchase order of one material and its receipt into the location on the day.
    void Replenish(int raw, const std::string& location, int day, double qty);
    // The stock-take row and its completed pseudo order (as the stock-take wizard writes them).
    void WriteStockTake(int raw, const std::string& location, int day, const std::string& time, double qty,
                        const char* carrier, const std::string& batch, const std::string& comment);

    std::map<std::string, int> customerPallets_; // pallets owing
    int lastDay_ = 0;
    int grn_ = 0;
    int purchaseOrder_ = 0;
    int stockTransfer_ = 0; // raw-material transfers into the production store
    int transferSeq_ = 0, returnSeq_ = 0, nirRecord_ = 0, complaint_ = 0, maintRequest_ = 0, labRecord_ = 0,
        docket_ = 0, oldDocket_ = 0;
    // Records of NIR_Result and QC_Results are read as 16-bit numbers: the samples stop short of that.
    static constexpr int MaxRecordId = 32000;
    // A supplier's price per kg of a material on a day (its quote, raised 4 % in the second year).
    double SupplierPrice(const TRaw& raw, size_t quote, int day) const;
    // The accepted range of a constituent of a raw material about its typical figure.
    static double RawSpecLow(const std::string& constituent, double typical);
    static double RawSpecHigh(const std::string& constituent, double typical);
    static std::string RawSampleConstituent(const TRaw& raw);
    double RawSampleResult(const TRaw& raw);
    // Day 0 of the plant, in days from 1970-01-01; the last day is two years on.
    long firstDay_ = 0;

public:
    // Texts of values, shared by the areas.
    std::string Day(int day) const; // yyyy-mm-dd, day 0 = the plant's first day
    int YearOf(int day) const;
    int WeekOf(int day) const;            // the week of the year, weeks from Sunday, week 1 holds 1 January
    static std::string Clock(int second); // hh:mm:ss
    static std::string Num(double value, int digits);
    static std::string Int(long value) { return std::to_string(value); }
    static std::string Code(const char* prefix, long value) { return std::string(prefix).append(Int(value)); }
};
