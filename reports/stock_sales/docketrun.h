// What the three docket wizards share around their own printing loops: the order from the calling
// record, the docket-number dialog and the drawing of the number, the delivery location, the customer,
// the queries and the writes of a run, and the word at its end when some write failed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "docketlayout.h"
#include "reportctx.h"
#include "statementpair.h"
#include "textbuffer.h"

namespace report {

using TRows = std::vector<std::vector<std::string>>;

// The fixed customer whose docket prints prices (on the older order tables) and whose pallet balance is
// never written.
constexpr const char* CASH_CUSTOMER = "A0001";

// Where a docket takes its number: the rows of `Table` whose `KeyColumn` is `Key` hold the next number in
// `Column`.
struct TDocketCounter {
    const char *Table, *Column, *KeyColumn, *Key;
};
// Docket_No's "DOCKET" rows (the delivery and raw material dockets) and SEQNUM's "DOCKET_NO" row (the
// docket on the older order tables).
extern const TDocketCounter DocketNoCounter;
extern const TDocketCounter SeqnumDocketCounter;

class TDocketRun;
// Inserts the first docket number into Docket_No, in the table's column order (Table_Name, Next_Docket_No).
void InsertDocketNo(TDocketRun& run, long number);

// A figure of a row read as text: 0 for NULL and for a text that is no number.
double NumberOf(const std::string& text);

class TDocketRun {
public:
    TDocketRun(HWND parent, const char* title, const char* outputName);
    ~TDocketRun();
    TDocketRun(const TDocketRun&) = delete;
    TDocketRun& operator=(const TDocketRun&) = delete;

    // Reads Cust_No, Order_No and Order_Date of the calling record of `table`.  False after "Could not
    // read values from dialog" (only when `sayUnreadable`) or "Customer must be entered in Edit Screen.".
    bool ReadOrder(const char* table, bool sayUnreadable);
    // " where Cust_No=... and Order_No=... and Order_Date=..." of the order.
    void AppendOrder(TTextBuffer& sql, const char* custColumn = "Cust_No");

    // Every row of a query, each column as text; a failure is shown and logged and gives no rows.
    TRows Rows(const char* sql);
    // Rows that tells a failed query (shown and logged) from one that found none: false.
    bool Rows(const char* sql, TRows& rows);
    // The first column of the first row, "" (or 0) when there is none or the query failed.
    std::string Text(const char* sql);
    double Number(const char* sql);
    // Number for a figure a decision rests on: 0 when there is no row, false when the query failed.
    bool Number(const char* sql, double& value);
    // A write on its own in autocommit; a failure is shown and logged and remembered for the end.  While
    // the docket prints, writes wait (HoldWrites).
    bool Write(const char* sql);
    // From now on the writes wait until the printing ends: they record that the docket was printed, and
    // whether it was is known only when the printer has taken its last page.
    void HoldWrites();
    // Ends the print job.  Printed, the writes that waited are made in their order; not printed (a page
    // the printer refused, or Cancel in its printing box), they are dropped, the number goes back and the
    // clerk is told, so that the lines wait for the next run.  True when the docket was printed.
    bool FinishPrinting(const TDocketCounter& counter, long number);
    // When a write failed: the box that the docket printed but some updates failed.
    void SayFailedWrites();
    // The customer's pallet balance (AppendCustomersPallets), the one figure the customer's row keeps
    // whichever docket wrote it last and every docket prints: pallets out less pallets in over every
    // delivery docket line of the customer (any order, any status, its number in any letter case), with
    // the pallets adjusted by hand.  0 when it cannot be read (shown and logged).
    int PalletBalance();
    // Sets the customer's Pallets_Owing to that balance, counted by the database as the write is made, so
    // a docket of any of the order tables leaves the figure it printed; the cash customer's is never
    // written.
    void WritePalletsOwing();
    // Takes the docket's number before it is shown: the counter is moved past it by a unit of work of its
    // own, so the number shown is the number stamped and no other docket is given it.  0, after a box that
    // nothing is printed, when the counter could not be read or moved.
    long DrawDocketNumber(const TDocketCounter& counter);
    // A docket that was not printed gives its number back, unless another docket has drawn one since.
    void GiveBackDocketNumber(const TDocketCounter& counter, long number);

    // The docket-number dialog until a whole number above 0 is entered (inserted by `insert`, which gets
    // the number) or it is cancelled (0).
    long AskDocketNumber(const char* caption, const char* status, int height, int buttonsY, bool blueLabel,
                         void (*insert)(TDocketRun& run, long number));
    // The delivery location of the customer: none, its one, or the user's choice among several.
    void ChooseLocation(const char* caption);
    // Name and Address of the customer.
    void ReadCustomer();

    // Pumps the waiting window messages; false once the user closed the progress window.
    bool Pump();

    HWND Parent;
    TReportContext Context;
    TDocketHeader Header;
    std::string OrderDate;
    bool WriteFailed = false;

private:
    // The balance as an expression of its own sub-queries.
    void AppendPalletBalance(TTextBuffer& sql);

    TStatementPair query_;
    bool holding_ = false;
    std::vector<std::string> held_;
};

} // namespace report
