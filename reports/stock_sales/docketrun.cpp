/*
 * Carries a docket from the calling record to the database: reads the order, draws a number,
 * gathers query rows as text and makes the writes that record the printing. ReadOrder comes first,
 * because the order and customer clauses are built from the Header and OrderDate it fills. Apart
 * from the drawing of the number, queries and writes share one statement, so each closes its
 * cursor before the next begins. Once HoldWrites is called, Write only queues its text while
 * queries still run at once, and FinishPrinting then makes the queued writes or drops them.
 */
#include "docketrun.h"

#include <memory>

#include "fielddialog.h"
#include "heapstr.h"
#include "colours.h"
#include "numbers.h"
#include "palletbalance.h"
#include "printmodule.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

TDocketRun::TDocketRun(HWND parent, const char* title, const char* outputName)
    : Parent(parent), Context(title, title) {
    ForgetReportOptions();
    char* path = nullptr;
    TakeTempString(&path);
    Context.SetOutputName(path, outputName);
    ReleaseTempString(&path);
}

TDocketRun::~TDocketRun() = default;

bool TDocketRun::ReadOrder(const char* table, bool sayUnreadable) {
    if (!Context.ReadFieldValues(table, Parent)) {
        // With sayUnreadable false a failed read goes on: the customer number is still empty on a
        // new run, so the customer box below ends it instead.
        if (sayUnreadable) {
            AppMessageBox(Parent, "Could not read values from dialog", "No Values", AppBoxIconError);
            return false;
        }
    } else {
        Header.CustomerNo = Context.GetValue("Cust_No");
        Header.OrderNo = Context.GetValue("Order_No");
        OrderDate = Context.GetValue("Order_Date");
    }
    if (Header.CustomerNo.empty()) {
        AppMessageBox(Parent, "Customer must be entered in Edit Screen.", "Warning Message", AppBoxIconError);
        return false;
    }
    return true;
}

// Writes the " where " itself, so it is called once per statement, after the table or set list;
// callers add further conditions with " and ...".
void TDocketRun::AppendOrder(TTextBuffer& sql, const char* custColumn) {
    sql += " where ";
    sql += custColumn;
    sql += "=";
    AppendSqlLiteral(sql, Header.CustomerNo.c_str());
    sql += " and Order_No=";
    AppendSqlLiteral(sql, Header.OrderNo.c_str());
    sql += " and Order_Date=";
    AppendSqlLiteral(sql, OrderDate.c_str());
}

TRows TDocketRun::Rows(const char* sql) {
    TRows rows;
    Rows(sql, rows);
    return rows;
}

// The return code is kept before the cursor is closed, because 100 (no data) is an empty result
// and not a failure: it gives true with no rows, and nothing is logged.
bool TDocketRun::Rows(const char* sql, TRows& rows) {
    rows.clear();
    TSQLStatement& statement = *query_.Statement;
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded()) {
        statement.CloseCursor();
        if (rc == 100)
            return true;
        LogSqlError(Parent, &statement, sql);
        return false;
    }
    int columns = statement.NumResultCols();
    if (!statement.Succeeded()) {
        LogSqlError(Parent, &statement, sql);
        statement.CloseCursor();
        return false;
    }
    for (;;) {
        rc = statement.Fetch();
        if (!IsFetchedRow(rc)) {
            if (rc == 100)
                break;
            // The rows fetched before the failure stay for the callers that list them.
            LogSqlError(Parent, &statement, sql);
            statement.CloseCursor();
            return false;
        }
        // Each row that is kept has one entry per result column, which lets callers index row[1]
        // or row[12] without a check of its size.
        std::vector<std::string>& row = rows.emplace_back();
        for (int column = 0; column < columns; ++column)
            if (!ReadColumn(statement, column, row.emplace_back())) {
                LogSqlError(Parent, &statement, sql);
                statement.CloseCursor();
                // Unlike a failed fetch, a failed column leaves the last row short. The rows are
                // dropped so that no caller indexes past its end.
                rows.clear();
                return false;
            }
    }
    statement.CloseCursor();
    return true;
}

std::string TDocketRun::Text(const char* sql) {
    TRows rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

double NumberOf(const std::string& text) {
    double value = 0;
    TypedNumber(text.c_str(), value);
    return value;
}

double TDocketRun::Number(const char* sql) {
    return NumberOf(Text(sql));
}

// The value is set to 0 on failure too, so only the return tells a failed query from a true 0. The
// form that returns the figure cannot show that difference.
bool TDocketRun::Number(const char* sql, double& value) {
    TRows rows;
    const bool read = Rows(sql, rows);
    value = !read || rows.empty() || rows[0].empty() ? 0 : NumberOf(rows[0][0]);
    return read;
}

// True while holding means only that the write was queued; its failure shows up later, in
// WriteFailed, when FinishPrinting makes it.
bool TDocketRun::Write(const char* sql) {
    if (holding_) {
        // The text is copied into the list, so a caller may reuse its buffer for the next
        // statement straight away.
        held_.emplace_back(sql);
        return true;
    }
    TSQLStatement& statement = *query_.Statement;
    int rc = statement.ExecDirect(sql);
    statement.CloseCursor();
    // An update that finds no row counts as done, such as GiveBackDocketNumber's when another
    // docket has moved the counter on.
    if (statement.Succeeded() || rc == 100)
        return true;
    LogSqlError(Parent, &statement, sql);
    WriteFailed = true;
    return false;
}

void TDocketRun::HoldWrites() {
    holding_ = true;
    held_.clear();
}

bool TDocketRun::FinishPrinting(const TDocketCounter& counter, long number) {
    const bool printed = ClosePrintJob(Parent) == -1;
    // Holding ends before anything else is written: otherwise giving the number back, or the held
    // writes themselves, would only be queued again.
    holding_ = false;
    std::vector<std::string> held = std::move(held_);
    held_.clear();
    if (!printed) {
        GiveBackDocketNumber(counter, number);
        AppMessageBox(
            Parent,
            "The docket did not print (the printer refused a page, or the printing was cancelled), "
            "so none of its lines has been marked printed. Print it again when the printer is ready.",
            "Print Error", AppBoxIconError);
        return false;
    }
    // Each write stands alone, so one that fails does not stop those after it. The result is still
    // true, since the paper is printed and its number is used up.
    for (const std::string& sql : held)
        Write(sql.c_str());
    return true;
}

void TDocketRun::SayFailedWrites() {
    if (WriteFailed)
        AppMessageBox(
            Parent,
            "The docket was printed, but some of its updates failed (see the SQL error log): check the "
            "docket's lines, the order's status and the customer's pallets before printing it again.",
            "Warning Message", AppBoxIconError);
}

// One expression serves both the figure that is printed and the one that is stored, so a change of
// the counting rule reaches both. COALESCE turns the null sum of a customer without pallet rows
// into 0.
void TDocketRun::AppendPalletBalance(TTextBuffer& sql) {
    sql += "(select COALESCE(sum(p.Balance),0) from ";
    AppendCustomersPallets(sql, TPalletsCounted{Header.CustomerNo, "", ""});
    sql += " p)";
}

int TDocketRun::PalletBalance() {
    TTextBuffer sql("select ");
    AppendPalletBalance(sql);
    return static_cast<int>(Number(sql.GetText()));
}

void TDocketRun::WritePalletsOwing() {
    if (Header.CustomerNo == CASH_CUSTOMER)
        return;
    // The balance is counted in the write itself: the rows as they are when the docket has printed.  The
    // customer's row is found as its lines are, in any letter case of its number.
    TTextBuffer sql("update customer set Pallets_Owing=");
    AppendPalletBalance(sql);
    sql += " where";
    AppendSameAnyCase(sql, "Cust_No", Header.CustomerNo.c_str());
    Write(sql.GetText());
}

const TDocketCounter DocketNoCounter = {"Docket_No", "Next_Docket_No", "Table_Name", "DOCKET"};
const TDocketCounter SeqnumDocketCounter = {"SEQNUM", "nextid", "tablename", "DOCKET_NO"};

namespace {

// The key is set between quotes as it stands, so a counter must be built from fixed names, as the
// two above are, and not from typed text.
std::string CounterWhere(const TDocketCounter& counter) {
    return std::string(" where ") + counter.KeyColumn + "='" + counter.Key + "'";
}

} // namespace

// Advances first and returns one less than it reads: a counter at 5001 becomes 5002 and the docket
// gets 5001. The lowest figure accepted after the advance is 2, which gives docket 1 and leaves 0
// free to mean failure. The commit is reached only when the advance, the read and the range check
// have all succeeded.
long TDocketRun::DrawDocketNumber(const TDocketCounter& counter) {
    // The update takes the row's lock before the number is read: two desks never read the same one.
    const std::string where = CounterWhere(counter);
    const std::string advance = std::string("update ") + counter.Table + " set " + counter.Column + "=" +
                                counter.Column + "+1" + where;
    const std::string read = std::string("select max(") + counter.Column + ") from " + counter.Table + where;
    double next = 0;
    TReportUnit unit(Parent);
    // The counter must hold a number past the one drawn, as a 32-bit whole number.
    if (unit.Exec(advance.c_str()) && unit.Number(read.c_str(), next) && next >= 2 && next <= 2147483647.0 &&
        unit.Commit())
        return static_cast<long>(next) - 1;
    AppMessageBox(Parent, "The next Docket No could not be taken, so nothing has been printed.",
                  "Warning Message", AppBoxIconError);
    return 0;
}

// Steps back only while the counter still stands one past the number. With 5001 drawn, 5002 goes
// back to 5001; if another desk has since taken 5002, the counter is at 5003, no row matches and
// 5001 stays unused. Adding 1 cannot overflow, because DrawDocketNumber accepts no counter above
// 2147483647. Call it while writes are not held, or it waits with them.
void TDocketRun::GiveBackDocketNumber(const TDocketCounter& counter, long number) {
    const std::string sql = std::string("update ") + counter.Table + " set " + counter.Column + "=" +
                            std::to_string(number) + CounterWhere(counter) + " and " + counter.Column + "=" +
                            std::to_string(number + 1);
    Write(sql.c_str());
}

void InsertDocketNo(TDocketRun& run, long number) {
    std::string sql = "insert into Docket_No values ('DOCKET'," + std::to_string(number) + ")";
    run.Write(sql.c_str());
}

long TDocketRun::AskDocketNumber(const char* caption, const char* status, int height, int buttonsY,
                                 bool blueLabel, void (*insert)(TDocketRun& run, long number)) {
    TFieldDialog dialog(caption, status);
    dialog.SetSize(170, height);
    dialog.AddField(FieldStatic, 10, 10, 150, 10, "Next Delivery Docket No has not been found.");
    dialog.AddField(FieldStatic, 10, 20, 150, 10, "Please enter the next available Docket No from");
    dialog.AddField(FieldStatic, 10, 30, 150, 10, "the tractor feed Printer Paper.");
    dialog.AddField(FieldStatic, 60, 60, 150, 10, "Next Docket No:", "", "",
                    blueLabel ? ParseColour("#0000CD") : 0);
    dialog.AddField(FieldEdit, 60, 70, 50, 12, "", "NextDocNo");
    const char* notes[] = {"This will set the Docket No in the Seq Number",
                           "Table as well as set the Docket No in the",
                           "next Dialog of this program.",
                           "This program will then increment the Docket",
                           "No automatically. To change the Docket No you",
                           "can type over the Docket No in the next Dialog",
                           "and it will then set the Seq Number Table to",
                           "use this number from then on."};
    // The eight notes start at 100 and step by 10, so the last one ends at 180; buttonsY has to
    // lie at or below that, and height has to leave room for the buttons.
    int y = 100;
    for (const char* note : notes) {
        dialog.AddField(FieldStatic, 10, y, 150, 10, note);
        y += 10;
    }
    dialog.AddField(FieldDefaultButton, 10, buttonsY, 70, 14, "&OK", "OK");
    dialog.AddField(FieldCancelButton, 90, buttonsY, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int result = dialog.Run(Parent);
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return 0;
        // Only a whole number above 0 numbers dockets: a negative one would end this run and every later
        // one without a word, and a text read as far as it goes would store another number than typed.
        long number = 0;
        if (!TypedWholeNumber(dialog.GetText("NextDocNo"), number) || number <= 0) {
            AppMessageBox(Parent, "Please enter a number.", "Warning Message", AppBoxIconError);
            continue;
        }
        // The number is stored as the next one to give, not as one already taken: after 7000 is
        // entered, the following draw moves the row to 7001 and returns 7000.
        insert(*this, number);
        return number;
    }
}

void TDocketRun::ChooseLocation(const char* caption) {
    TTextBuffer sql("select location_name from cust_location where Cust_No=");
    AppendSqlLiteral(sql, Header.CustomerNo.c_str());
    TRows locations = Rows(sql.GetText());
    if (locations.size() == 1)
        Header.DeliveryLocation = locations[0][0];
    if (locations.size() <= 1)
        return;
    // The same query serves twice: first to count the locations, then, with an order added, to
    // fill the combo box.
    sql += " order by Location_Name";
    TFieldDialog dialog(caption);
    dialog.SetSize(130, 100);
    dialog.AddField(FieldStatic, 10, 10, 110, 10, "Select Customer Location:");
    dialog.AddField(FieldCombo, 10, 20, 110, 150, "", "Location", sql.GetText());
    dialog.AddField(FieldCheck, 10, 50, 160, 12, "Sample Report Only", "Sample");
    dialog.AddField(FieldDefaultButton, 10, 70, 50, 14, "&OK", "OK");
    dialog.AddField(FieldCancelButton, 70, 70, 50, 14, "&Cancel", "Cancel");
    for (;;) {
        int result = dialog.Run(Parent);
        // Cancel leaves the delivery location as it was and the caller is not told, so the run
        // goes on without a chosen one.
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return;
        const char* chosen = dialog.GetText("Location");
        if (*chosen) {
            Header.DeliveryLocation = chosen;
            return;
        }
        AppMessageBox(Parent, "Please select a location.", "Warning Message", AppBoxIconError);
    }
}

void TDocketRun::ReadCustomer() {
    // Found in any letter case of its number, as its lines and balance are: a docket keyed "c1" is
    // customer C1's and prints C1's name and address.
    TTextBuffer sql("select Name,Address,Phone,Fax,Sales_Tax from customer where");
    AppendSameAnyCase(sql, "Cust_No", Header.CustomerNo.c_str());
    TRows rows = Rows(sql.GetText());
    // Without a matching row the name and address keep their empty start values.
    if (!rows.empty()) {
        Header.CustomerName = rows[0][0];
        Header.Address = rows[0][1];
    }
}

bool TDocketRun::Pump() {
    // Messages go first, so that a click that closes the window and is still waiting in the queue
    // already counts in the test below.
    DispatchWaitingMessages();
    return Context.IsOutputWindowOpen();
}

} // namespace report
