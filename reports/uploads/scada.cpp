// The Scada upload: the runs the Scada system leaves in runtablelatest are copied into runtable, each run
// once.  No report name leads to it; it is called by its entry alone.
#include <memory>
#include <optional>
#include <string>

#include "paramdialog.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"

namespace report {

namespace {

// The grouping drops exact repeats only. A run listed with two formulas still gives two rows; the
// first is inserted, and the second then finds the run present and is skipped.
const char* const RunsSql = "select run,formula,batch_total from runtablelatest"
                            " group by run,formula,batch_total"
                            " order by run";

// A column as the Scada system left it; no value for NULL.
std::optional<std::string> Column(TSQLStatement& statement, int column) {
    // The length is tested before the text is used. The text is copied into a string, so the value
    // does not depend on the statement's buffer afterwards.
    int length = 0;
    const char* text = statement.ColumnText(column, &length);
    if (length == SQL_VALUE_NULL || length == SQL_VALUE_FAILED)
        return std::nullopt;
    return std::string(text);
}

// NULL goes in as a bare word, while an empty text remains a quoted literal, so the two stay
// distinct in runtable.
void AppendValue(TTextBuffer& sql, const std::optional<std::string>& value) {
    if (value)
        AppendSqlLiteral(sql, value->c_str());
    else
        sql += "NULL";
}

// Copies the runs; `failed` counts the statements that failed (each logged).  Returns how many runs
// were inserted.
int CopyRuns(HWND parent, int& failed) {
    // Two statements, because the cursor over runs stays open while each row is counted and
    // inserted; running those on the outer statement would disturb the rows still to be fetched.
    TStatementPair runs, each;
    TSQLStatement& outer = *runs.Statement;
    int rc = outer.ExecDirect(RunsSql);
    if (!outer.Succeeded() && rc != 100) {
        ++failed;
        LogSqlError(parent, &outer, RunsSql);
        return 0;
    }
    int inserted = 0;
    for (;;) {
        rc = outer.Fetch();
        if (!IsFetchedRow(rc)) {
            // A return of 100 is the normal end of the rows. Any other code counts as a failure
            // and ends the copy, but the runs inserted so far still count.
            if (rc != 100) {
                ++failed;
                LogSqlError(parent, &outer, RunsSql);
            }
            break;
        }
        std::optional<std::string> run = Column(outer, 0), formula = Column(outer, 1),
                                   batchTotal = Column(outer, 2);
        TSQLStatement& s = *each.Statement;
        TTextBuffer count("select count(*) from runtable where run=");
        AppendValue(count, run);
        rc = s.ExecDirect(count.GetText());
        // Starts as true so that a failed count falls through to the skip below.
        bool present = true;
        if (s.Succeeded() && IsFetchedRow(s.Fetch()))
            present = s.GetLong(0) > 0;
        else {
            // A run whose presence is unknown is not inserted on a guess.
            ++failed;
            LogSqlError(parent, &s, count.GetText());
        }
        // The same statement runs the insert next, so the count's cursor has to be closed first.
        s.CloseCursor();
        if (present)
            continue;
        TTextBuffer insert("insert into runtable (run,formula,batch_total) values (");
        AppendValue(insert, run);
        insert += ",";
        AppendValue(insert, formula);
        insert += ",";
        AppendValue(insert, batchTotal);
        insert += ")";
        // A failed insert is counted and logged, and the loop goes on with the next run.
        s.ExecDirect(insert.GetText());
        if (s.Succeeded())
            ++inserted;
        else {
            ++failed;
            LogSqlError(parent, &s, insert.GetText());
        }
    }
    outer.CloseCursor();
    return inserted;
}

} // namespace

void ScadaUploadWizard(HWND parent) {
    std::unique_ptr<TParamDialog> dialog(
        MakeParamDialog("Scada Upload Wizard", "version no: 3.0 11/08/2003"));
    if (!dialog)
        return;
    dialog->SetSize(200, 80);
    dialog->AddField({FieldStatic, 20, 10, 160, 10, "This Wizard will upload Scada Data based ", "", ""});
    dialog->AddField({FieldStatic, 20, 20, 160, 10, "on Run No, Batch No, Bin Names", "", ""});
    dialog->AddField({FieldStatic, 20, 30, 160, 10, "to the Run Table and Bin Batch Table", "", ""});
    dialog->AddField({FieldDefaultButton, 20, 50, 70, 14, "&OK", "OK", ""});
    dialog->AddField({FieldCancelButton, 110, 50, 70, 14, "&Cancel", "Cancel", ""});
    int result = dialog->Run(parent);
    // A result of 0 is refused before the comparison, so it cannot pass as OK whatever GetId
    // returns.
    if (result == 0 || result != dialog->GetId("OK"))
        return;
    int failed = 0;
    const int inserted = CopyRuns(parent, failed);
    // Any inserted run selects the first text, even beside failures: 3 inserted and 1 failed gives
    // that text, then "1 statement failed", under the error icon. The last text also appears when
    // every run was in runtable already.
    std::string text = inserted > 0
                           ? "Records have been found and inserted into the Run Table, Bin Batch Data, "
                             "and Batch Table"
                       : failed > 0 ? "No records have been inserted into the Run Table."
                                    : "No records found for selection criteria";
    if (failed > 0)
        text += "\n\n" + std::to_string(failed) + (failed == 1 ? " statement" : " statements") +
                " failed; each is listed in ERRORLOG.log in the report folder.";
    AppMessageBox(parent, text.c_str(), "Information Message",
                  failed > 0 ? AppBoxIconError : AppBoxIconInformation);
}

} // namespace report
