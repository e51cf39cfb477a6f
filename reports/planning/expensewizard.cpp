// One expense item assigned to every master product: the item open in the Expense_Item form is added to
// each product's expense list, or, where the product has that expense already, its cost is set.  The
// cost is read from the form's values as a number before anything is written; a product whose write
// fails is counted and named in the closing box.
#include <windows.h>

#include <string>

#include "heapstr.h"
#include "numbers.h"
#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

// The wizard checks the form's values first, then walks the master products with one statement
// while a second one counts, inserts or updates the matching Expense_List row. Each write stands
// on its own: a failure on one product is logged and counted, the loop goes on to the next, and
// nothing already written is taken back. The tally of successes and failures picks the closing
// message. The work sits in a lambda so that each early return still reaches the release of the
// temporary path.
const char* const Title = "Assign to all Master Product Expense Wizard";

// Runs a write; a failure other than no data is logged and gives false.
bool Written(HWND parent, TSQLStatement& statement, const std::string& sql) {
    int rc = statement.ExecDirect(sql.c_str());
    // Code 100 is ODBC's SQL_NO_DATA, which an UPDATE that matches no row can return; it counts as
    // done.
    bool done = statement.Succeeded() || rc == 100;
    if (!done)
        LogSqlError(parent, &statement, sql.c_str());
    // Closed on success and failure alike, and only after logging, because the caller runs the
    // next product's SQL on this same statement.
    statement.CloseCursor();
    return done;
}

} // namespace

} // namespace report

void MasterProductExpenseWizard(HWND parent) {
    using namespace report;
    char* path = nullptr;
    TakeTempString(&path);
    TReportContext values(Title, Title);
    values.SetOutputName(path, "wzexpense");
    auto run = [&]() {
        if (!values.ReadFieldValues("Expense_Item", parent))
            return;
        const std::string description = values.GetValue("Expense_Description");
        if (description.empty()) {
            AppMessageBox(parent, "Expense Description not filled in.", "Warning Message", AppBoxIconError);
            return;
        }
        double cost = 0;
        if (!TypedNumber(values.GetValue("Expense_Cost"), cost)) {
            std::string text = std::string("The Expense Cost is not a number: \"") +
                               values.GetValue("Expense_Cost") + "\"\n\nNothing was changed.";
            AppMessageBox(parent, text.c_str(), "Warning Message", AppBoxIconError);
            return;
        }
        const std::string units = values.GetValue("Units");
        const std::string scale = values.GetValue("Apply_Scale_Factor");

        // Two statements are needed because the product cursor stays open for the whole loop;
        // running the count or a write on it would lose the position in the product list.
        TStatementPair productsPair, writesPair;
        TSQLStatement& products = *productsPair.Statement;
        TSQLStatement& writes = *writesPair.Statement;
        const char* sql = "select Recipe_No,Family_Name,Family_Type,Product_Size from master_product "
                          "order by Family_Name,Recipe_No,Family_Type,Product_Size";
        RunLogged(parent, products, sql);
        values.Output(parent, "Processing data please stand by...");
        int failed = 0, done = 0;
        while (products.Succeeded() && IsFetchedRow(products.Fetch()) && values.IsOutputWindowOpen()) {
            DispatchWaitingMessages();
            // The recipe number goes into the SQL unquoted, unlike the text parts of the key, so
            // it is passed through SqlNumberText first.
            const std::string recipeNo = SqlNumberText(ColumnString(products, "Recipe_No"));
            const std::string familyName = ColumnString(products, "Family_Name");
            const std::string familyType = ColumnString(products, "Family_Type");
            const std::string productSize = ColumnString(products, "Product_Size");
            // The same condition serves the count and the UPDATE, so the rows counted are the rows
            // changed. It names the four key columns and the description.
            const std::string match = " where Family_Name = " + SqlText(familyName) +
                                      " and Product_Size = " + SqlText(productSize) +
                                      " and Recipe_No = " + recipeNo +
                                      " and Family_Type = " + SqlText(familyType) +
                                      " and Expense_Description = " + SqlText(description);
            // A count of 0 leads to an INSERT with Total_Units 1 and Archive 'No'. A count of 1 or
            // more leads to an UPDATE that sets the cost in each matching row and leaves its units
            // and scale factor as they were.
            const double count =
                QueryFigure(parent, writes, ("SELECT count(*) FROM Expense_List " + match).c_str());
            bool ok;
            if (count == 0)
                ok = Written(
                    parent, writes,
                    "INSERT INTO Expense_List (Family_Name,Product_Size,Recipe_No,Family_Type,"
                    "Expense_Description,Expense_Cost,Units,Total_Units,Apply_Scale_Factor,Archive) VALUES(" +
                        SqlText(familyName) + ", " + SqlText(productSize) + ", " + recipeNo + ", " +
                        SqlText(familyType) + ", " + SqlText(description) + ", " + SqlNumber(cost, 3) + ", " +
                        SqlText(units) + ", 1, " + SqlText(scale) + ", 'No')");
            else
                ok = Written(parent, writes,
                             "UPDATE Expense_List SET Expense_Cost = " + std::string(SqlNumber(cost, 3)) +
                                 match);
            // The conditional yields the counter itself, so exactly one of the two goes up for
            // each product.
            ++(ok ? done : failed);
        }
        products.CloseCursor();
        if (failed == 0) {
            AppMessageBox(parent, "Expense Record has been Added / Updated for Master Product Records",
                          "Information Message", AppBoxIconInformation);
            return;
        }
        // With 3 failures and 97 successes the text reads "3 of 100 master products".
        std::string text = "The expense could not be added or updated for " + std::to_string(failed) +
                           " of " + std::to_string(failed + done) +
                           " master products; the failures are listed in ERRORLOG.log.";
        AppMessageBox(parent, text.c_str(), "Warning Message", AppBoxIconError);
    };
    run();
    ReleaseTempString(&path);
}
