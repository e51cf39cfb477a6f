// The Genius batching upload's line, the state it keeps from line to line, and the usage posting that
// books one dosing against its production item.
#pragma once

#include <string>

#include "statementpair.h"
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

class TReportUnit;

// What a production item is known by besides its run: the current product set-up.
struct TProductSetUp {
    std::string FamilyType = "FEED";
    std::string ProductSize;
    long PackageSize = 0;
    std::string CreatedDate, CreatedTime;
};

// One run of the wizard over the export.
class TGeniusUpload {
public:
    explicit TGeniusUpload(TUploadWizard& wizard) : Wizard(wizard) {}

    // Handles one line; false when the user ended the wizard in a dialog.
    bool Line(const std::string& text);

    // A row of the log: the line's date, run, recipe, family and version, the raw material cell and the
    // error text.
    void ErrorRow(const TGeniusLine& line, const std::string& rawCell, const char* error);
    // Books one dosing of a booked line (the run set-up done), as one unit of work: its usage, the batch
    // row that tells a later upload of the same file the dosing is booked, its run totals and its stock
    // movement stand or fall together.  A line that could not be booked whole is listed on the page.
    void PostGeniusUsage(TGeniusLine& line);

    TUploadWizard& Wizard;
    TStatementPair Pair, Letters;
    long PreviousRun = 0, PreviousBatch = 0;
    // The line whose run could not be read, while the lines after it name no run of their own; 0 when none.
    long UnreadRunAt = 0;
    TProductSetUp SetUp;
    bool ErrorsWritten = false;
    std::string DefaultLocation;

private:
    // The statement of the line's unit of work while it is booked, else the wizard's own.
    TSQLStatement& S() { return Booking ? *Booking : *Pair.Statement; }
    TSQLStatement* Booking = nullptr;
    // The line's unit of work while it is booked.
    TReportUnit* Unit = nullptr;
    // The bookings of PostGeniusUsage.
    void BookUsage(TGeniusLine& line);
    std::string RemoveLetterF(const std::string& text);
    bool RawMaterial(TGeniusLine& line);
    // False when the user ended the wizard.
    bool RunSetUp(TGeniusLine& line, bool& posted);
    bool AskProductSize(const TGeniusLine& line);
    // 1 created, 0 not created (logged), -1 the user ended the wizard.
    int CreateProductionItem(const TGeniusLine& line);
    bool ExpenseRowExists(const TGeniusLine& line);
    // The negative receipt of a stock-controlled raw material at the default location, and the stored
    // figures that follow it.
    void StockMovement(const TGeniusLine& line, const std::string& internalCode,
                       const std::string& supplierCode);
    void InsertDraw(const TGeniusLine& line, const std::string& receiptText, const std::string& internalCode,
                    const std::string& supplierCode);
};

} // namespace report
