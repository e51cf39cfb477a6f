// The raw material stock take wizard: a count of the raw materials at one location on one date, either
// one figure per material (the feed plants) or one per receipt container (every other plant).  Each count
// becomes a stock-take row of the receipts ledger with its completed pseudo order, the material is
// registered at the location, and the variance page values every difference at the material's latest
// price.  The feed count lives in stocktake.cpp, the container count in stocktakecontainer.cpp.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "rawpage.h"
#include "statementpair.h"

class TSQLStatement;

namespace report {

class TFieldDialog;
class TReportUnit;

class TStockTakeWizard {
public:
    explicit TStockTakeWizard(HWND parent);
    ~TStockTakeWizard();
    TStockTakeWizard(const TStockTakeWizard&) = delete;
    TStockTakeWizard& operator=(const TStockTakeWizard&) = delete;
    void Run();

private:
    // One counted row: a material (feed count) or one of its containers.
    struct TCount {
        std::string Material, Units, Container, InternalBatch;
        double OnHand = 0;      // C: what the ledger holds before the count
        double Counted = 0;     // Q
        double RowQuantity = 0; // R: what the stock-take row of the ledger holds
        double Adjustment = 0;  // Q - C: what the count changes, as the page shows it and values the variance
        bool ContainerRow = false;
    };
    // A row of the day already written for the count: its quantity, date and time.
    struct TDayRow {
        bool Found = false;
        double Quantity = 0;
        std::string Date, Time;
    };
    // What a dialog row was answered: counted or skipped, and the typed quantity.
    struct TAnswer {
        bool Counted;
        double Quantity;
    };
    // A container listed in the container dialog.
    struct TContainer {
        std::string Reference, Supplier, Container, InternalBatch;
        double Received = 0, OnHand = 0;
    };

    bool AskFirstDialog();
    bool FirstDialogComplete();
    void StartPass();
    std::string DefaultFamilyType();
    void ChooseCarrier();
    void Walk(bool feed);

    // The feed count of one material; false when the user cancelled the walk.
    bool CountMaterial(const std::string& material, const std::string& units, const std::string& number);
    // The container count of one material; false when the user cancelled the walk.
    bool CountContainers(const std::string& material, const std::string& units, const std::string& number);
    std::vector<TContainer> ListContainers(const std::string& material);
    bool AskContainerPage(const std::string& material, const std::string& units, const std::string& number,
                          const std::vector<TContainer>& containers, size_t first, size_t count,
                          std::vector<TAnswer>& answers, int& pressed);

    // The row of the day for the count (with the container's own keys for a container row).
    TDayRow FindDayRow(const TCount& count);
    // Books a count: the row of the day updated when there is one, else a new stock-take.  Each is one
    // unit with the location's and the material's stored figures, which follow the ledger.  A count that
    // was booked gets its page row and enters the totals; one that was not, neither.
    void BookCount(const TCount& count, const TDayRow& day);
    void UpdateStockTakeRow(TReportUnit& unit, const TCount& count, const TDayRow& day);
    // True when the new stock-take was written (committed).
    bool WriteNewStockTake(const TCount& count);
    void WritePageRow(const TCount& count, double price);
    void WritePriceRow(const std::string& material);
    void Finish();

    // A quantity as the page and the dialogs show it (two decimals, 0.00 for nothing).
    static const char* Quantity(double value);
    // Statements of the run; a failure other than no data is logged.  True when it succeeded.
    bool Exec(TSQLStatement& statement, const std::string& sql);
    double Figure(const std::string& sql);
    double LatestPrice(const std::string& material);
    void CountIntoTotals(const TCount& count, double price);

    HWND parent_;
    TRawPage page_;
    TStatementPair list_, work_, figure_, rows_;
    std::unique_ptr<TFieldDialog> first_;
    std::string date_, person_, location_, material_, carrier_;
    double onHandTotal_ = 0, countedTotal_ = 0, stockValueTotal_ = 0, varianceTotal_ = 0;
    int rowsWritten_ = 0;
    bool returnToFirst_ = false;
};

} // namespace report
