// The readers of the upload formats: each upload file's line made into the record its wizard writes,
// or the verdict that refuses, skips or passes over the line.  They read the line alone: what a record
// becomes in the database, and which line belongs to which product, is the wizard's.
#pragma once

#include <functional>
#include <string>

#include "uploadfields.h"

namespace report {

// The accounting package's customer file: a line of at least nine fields.
struct TCustomerLine {
    std::string Number, Name, Address, FeedManager, Phone; // the name in upper case
};
TLineVerdict ReadCustomerLine(const std::string& line, TCustomerLine& customer);

// The accounting package's purchase-order file: one receipt of one order line.
struct TPoLine {
    std::string Order, Account, Supplier, OrderDate, RawName, Units, LocNo, Batch, ReceivedDate, Grn;
    std::string RawNoText;
    long RawNo = 0;
    double Qty = 0, QtyRec = 0, Price = 0, CostRec = 0;
};
// A line without an order number, a goods-received number or an inventory number is passed over; its
// order number is read even then.
TLineVerdict ReadPoLine(const std::string& line, TPoLine& po);

// The extruder controller's log: the operating date and time as stored, and fifteen whole readings;
// readings missing at the end of the line are 0.
constexpr int EXTRUDER_READINGS = 15;
struct TExtruderReading {
    std::string Date, Time;
    long Values[EXTRUDER_READINGS] = {};
};
TLineVerdict ReadExtruderLine(const std::string& line, TExtruderReading& reading);

// The formulation program's dat files.  A line's kind is the first of the digits 2 to 5 among its last
// two characters: 2 a product, 3 its batch, 4 a recipe line, 5 its specification; 0 a line not read.
int DatLineKind(const std::string& line);
struct TDatProduct {
    long RecipeNo = 0, VersionNo = 0;
    std::string VersionText; // as the file wrote it, for the progress line
    std::string FamilyName;  // in upper case
};
TLineVerdict ReadDatProductLine(const std::string& line, TDatProduct& product);
struct TDatBatch {
    double Cost = 0, BatchSize = 0;
};
TLineVerdict ReadDatBatchLine(const std::string& line, TDatBatch& batch);
struct TDatIngredient {
    long RawNo = 0;
    std::string RawNoText, RawName;
    double QtyPer = 0;
};
TLineVerdict ReadDatRecipeLine(const std::string& line, TDatIngredient& ingredient);
// Up to three constituents; a pair whose constituent is shorter than two characters has no value.
struct TDatSpec {
    struct TPair {
        std::string Constituent;
        double Value = 0;
    } Pairs[3];
};
TLineVerdict ReadDatSpecLine(const std::string& line, TDatSpec& spec);

// The feed-formulation program's diet file: the kind first ("1" a diet, "4" an ingredient, "3" a
// specification), then the kind's own fields.  A line of another kind is passed over.
struct TDietLine {
    std::string Kind;
    long RecipeNo = 0;                               // a diet's or a specification's; an ingredient's code
    std::string RecipeText;                          // the recipe number or code as the file wrote it
    std::string ProductText, FamilyName, FamilyType; // a diet's product and what it is split into
    double BatchSize = 0;                            // a diet's
    double Quantity = 0;                             // an ingredient's
    std::string RawNoText, RawName;                  // an ingredient's raw material, the number as written
    double Value = 0;                                // a specification's
    std::string Constituent;
};
TLineVerdict ReadDietLine(const std::string& line, TDietLine& diet);
// The part before the first blank is the family name, the part after it the family type; without a
// blank both are the whole text; a leading blank leaves the name whole and the type without it.
void SplitProductText(const std::string& text, std::string& name, std::string& type);

// The Genius batching export: one dosing of one raw material into one batch of a run.
struct TGeniusLine {
    std::string RawNoText; // as the file wrote it
    long RawNo = 0;
    std::string RawName; // the file's name until the raw material is looked up by its number
    double Planned = 0, Used = 0;
    long Batch = 0, Recipe = 0, Version = 0;
    std::string Family, ProdDate;
    long Run = 0;                      // the line's own run number, 0 when it has none
    long EffectiveRun = 0;             // its own, else the run of the lines before
    bool RunRead = true;               // false: its run field holds no whole number, so its run is unknown
    bool Booked = false;               // its run is to be booked (the last field FALSE or 0)
    std::string Units, NoStockControl; // of the raw material, read for this line
};
// The export's heading line, which may stand again further down.
bool IsGeniusHeading(const std::string& line);
// `previousRun` is the run of the lines before; `versionText` gives the text of the version field
// whose number is read (the wizard takes its letter F out as the database does).  The run is read
// before the other numbers, so a line refused for one of those still names its run.  The quantities,
// recipe and version are read only for a booked line.
TLineVerdict ReadGeniusLine(const std::string& line, long previousRun,
                            const std::function<std::string(const std::string&)>& versionText,
                            TGeniusLine& genius);

// The NIR analyser's export: one sample and constituent.
struct TNirLine {
    std::string SampleDate; // "yyyy-mm-dd"
    std::string SupplierName, SupplierCode;
    std::string RawName, Constituent, InTolerance, SampleIdNo;
    bool RawSample = false;
    long Grn = 0, SampleId = 0, RawNo = 0;
    double Result = 0;
};
TLineVerdict ReadNirLine(const std::string& line, TNirLine& nir);

// The raw material list for production that the estimator wrote: a line the user marked with a y, its
// figures as the estimator prints them.  An unmarked line is passed over.
struct TRawListLine {
    std::string ProdDate, Family, Size, CreatedDate, CreatedTime, Type, RawName, InternalBatch, SupplierBatch,
        Container, Units;
    long Run = 0, Package = 0, Recipe = 0;
    double Qty = 0, Cost = 0;
};
TLineVerdict ReadRawListLine(const std::string& line, TRawListLine& item);

// The raw material specification file: the kind is the first character ('1' a raw material, '3' a
// specification item), field A stands between it and the first comma.  A raw material without a name
// or a number, a "[VOLUME]" item, and an item of a constituent shorter than two characters or without a
// value above 0 are passed over, as are lines of other kinds.
struct TRawSpecLine {
    char Kind = 0;
    long RawNo = 0;
    std::string RawName;              // a raw material's
    std::string RawNoText, ValueText; // an item's, as the file wrote them
    std::string Constituent;
    double Value = 0;
};
TLineVerdict ReadRawSpecLine(const std::string& line, TRawSpecLine& spec);

} // namespace report
