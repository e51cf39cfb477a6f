// The entry of a raw material sample's QC items: up to 15 items in one list dialog, more item by item.
// Each result is judged against the item's range; a result outside it is asked about (Yes: FROC, No:
// FAILED, Cancel: enter it again).  The sample's status only gets worse once an answer has settled it.
// Every statement runs on its own in autocommit.
#include <string>
#include <vector>

#include "fielddialog.h"
#include "numbers.h"
#include "quality/rawqc.h"
#include "rawmat_maint/rawpage.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

namespace {

const char* const Caption = "Quality Control Wizard";
const char* const Warning = "Warning Message";
constexpr COLORREF Label = RGB(0, 0, 0xCD); // #0000CD
constexpr COLORREF Value = RGB(0, 0, 0);
constexpr int MostItemsInAList = 15;

struct TItem {
    std::string Name;
    double Minimum = 0, Maximum = 0, Target = 0;
    bool Inside(double result) const { return Minimum <= result && result <= Maximum; }
};

std::string Numbered(const char* name, int n) {
    return name + std::to_string(n);
}

// The item's range as the specification holds it now.
void ReadRange(HWND parent, TSQLStatement& work, const std::string& material, TItem& item) {
    TTextBuffer sql("select Min_Value,Max_Value,Target_Value,Tolerence from Raw_Mat_QC_Spec where");
    AppendSameAnyCase(sql, "Raw_Material_Name", material.c_str());
    sql += " and Item_Name=";
    AppendSqlLiteral(sql, item.Name.c_str());
    if (RunLogged(parent, work, sql.GetText()) && IsFetchedRow(work.Fetch())) {
        item.Minimum = work.GetDouble(0);
        item.Maximum = work.GetDouble(1);
        item.Target = work.GetDouble(2);
    }
    work.CloseCursor();
}

void AppendSampleKey(TTextBuffer& sql, const TRawQcSample& sample) {
    sql += " where Record_Id=";
    sql += SqlNumber(static_cast<double>(sample.RecordId));
    sql += " and Sample_Id=1 and Sample_Date=";
    AppendSqlLiteral(sql, sample.Date.c_str());
}

bool Stored(HWND parent, TSQLStatement& work, const TRawQcSample& sample, const std::string& item) {
    TTextBuffer sql("select count(*) from QC_Results");
    AppendSampleKey(sql, sample);
    sql += " and Item_Name=";
    AppendSqlLiteral(sql, item.c_str());
    sql += " and Pallet_No=";
    AppendSqlLiteral(sql, sample.Pallet.c_str());
    return QueryFigure(parent, work, sql.GetText()) != 0;
}

void StoreResult(HWND parent, TSQLStatement& work, const TRawQcSample& sample, const TItem& item,
                 double result, const char* status, const std::string& comment) {
    TTextBuffer sql(
        "insert into QC_Results (Record_Id,Sample_Id,Sample_Date,Item_Name,Result_Value,Pallet_No,QC_Status,"
        "Min_Value,Max_Value,Target_Value,Comment) VALUES(");
    sql += SqlNumber(static_cast<double>(sample.RecordId));
    sql += ", 1, ";
    AppendSqlLiteral(sql, sample.Date.c_str());
    sql += ", ";
    AppendSqlLiteral(sql, item.Name.c_str());
    sql += ", ";
    sql += SqlNumber(result, 2);
    sql += ", ";
    AppendSqlLiteral(sql, sample.Pallet.c_str());
    sql += ", ";
    AppendSqlLiteral(sql, status);
    for (double limit : {item.Minimum, item.Maximum, item.Target}) {
        sql += ", ";
        sql += SqlNumber(limit, 2);
    }
    sql += ", ";
    AppendSqlLiteral(sql, comment.c_str());
    sql += ")";
    RunLogged(parent, work, sql.GetText());
}

// The answer to a result outside its range: IDYES (FROC), IDNO (FAILED) or IDCANCEL (enter it again).
int AskOutside(HWND parent, const std::string& text) {
    return AppMessageBox(parent, text.c_str(), Warning, MB_YESNOCANCEL | AppBoxIconError);
}

// Applies an answer (or, without one, the range test) to the sample; the row's own status.
const char* Judge(HWND parent, TSQLStatement& work, TRawQcSample& sample, const TItem& item, double result,
                  int answer) {
    if (answer == IDNO) {
        SetRawQcSampleStatus(parent, work, sample, "FAILED");
        sample.Settled = true;
        return "FAILED";
    }
    if (answer == IDYES && !sample.Settled) {
        SetRawQcSampleStatus(parent, work, sample, "FROC");
        sample.Settled = true;
        return "FROC";
    }
    const char* status = item.Inside(result) ? "PASSED" : "FROC";
    if (answer == 0 && !sample.Settled)
        SetRawQcSampleStatus(parent, work, sample, status);
    return status;
}

std::vector<TItem> ListItems(HWND parent, TSQLStatement& items, const std::string& material) {
    TTextBuffer sql(
        "select rm.Item_Name,rm.Min_Value,rm.Max_Value,rm.Target_Value from Raw_Mat_QC_Spec as rm join "
        "Quality_Control_Item as qc on UPPER(qc.item_name) = UPPER(rm.item_name) where");
    // The material and its items in any letter case, as its count and the receipts offered take them:
    // an item the specification names 'Ash' is the QC item ASH, and is listed.
    AppendSameAnyCase(sql, "Raw_Material_Name", material.c_str());
    // Items of one place in the wizard's order keep one order on every database.
    sql += " order by qc.Order_Wizard,rm.Item_Name";
    std::vector<TItem> list;
    if (RunLogged(parent, items, sql.GetText()))
        while (IsFetchedRow(items.Fetch())) {
            TItem item;
            item.Name = ColumnString(items, 0);
            item.Minimum = items.GetDouble(1);
            item.Maximum = items.GetDouble(2);
            item.Target = items.GetDouble(3);
            list.push_back(item);
        }
    items.CloseCursor();
    return list;
}

// A limit or result as the dialogs and questions show it: a limit of 0 is a figure, never a blank.
std::string Figure(double value) {
    return ::FormatNumber(value, "2");
}

TRawQcItemsEnd EnterList(HWND parent, TRawQcSample& sample, const std::vector<TItem>& items,
                         TSQLStatement& work) {
    const int count = static_cast<int>(items.size());
    TFieldDialog d(Caption);
    d.SetSize(540, 20 * count + 110);
    d.AddField(FieldStatic, 10, 10, 70, 10, "Quality Control", "", "", Label);
    d.AddField(FieldStatic, 10, 20, 70, 10, "Description", "", "", Label);
    d.AddField(FieldStatic, 100, 10, 60, 10, "Min Value", "", "", Label);
    d.AddField(FieldStatic, 180, 10, 60, 10, "Max Value", "", "", Label);
    d.AddField(FieldStatic, 260, 10, 60, 10, "Target Value", "", "", Label);
    d.AddField(FieldStatic, 340, 10, 100, 10, "Enter Result Value", "", "", Label);
    d.AddField(FieldStatic, 340, 20, 100, 10, "(Blank will skip this record)", "", "", Label);
    d.AddField(FieldStatic, 460, 10, 60, 10, "Spec Result", "", "", Label);
    for (int n = 2; n < count + 2; ++n) {
        const TItem& item = items[n - 2];
        d.AddField(FieldStatic, 10, 20 * n, 100, 12, item.Name.c_str(), Numbered("Item_Name", n).c_str());
        d.AddField(FieldStatic, 100, 20 * n, 60, 10, Figure(item.Minimum).c_str(), "", "", Value);
        d.AddField(FieldStatic, 180, 20 * n, 60, 10, Figure(item.Maximum).c_str(), "", "", Value);
        d.AddField(FieldStatic, 260, 20 * n, 60, 10, Figure(item.Target).c_str(), "", "", Value);
        std::string result = Numbered("ResultValue", n);
        d.AddField(FieldEdit, 340, 20 * n, 60, 12, "", result.c_str());
        d.SetNumberField(result.c_str(), item.Name.c_str());
        std::string spec = Numbered("SpecResult", n);
        d.AddField(FieldEdit, 460, 20 * n, 60, 12, "", spec.c_str());
        d.Enable(spec.c_str(), 0);
    }
    const int m = count + 2;
    d.AddField(FieldStatic, 10, 20 * m, 160, 10, "Enter Comment (Non Mandatory)", "", "", Value);
    d.AddField(FieldEdit, 10, 20 * m + 10, 420, 12, "", "Comment");
    d.AddField(FieldDefaultButton, 160, 20 * m + 30, 70, 14, "&Update / Skip", "Process");
    d.AddField(FieldCancelButton, 260, 20 * m + 30, 70, 14, "&Cancel", "Cancel");
    for (;;) {
        int pressed = d.Run(parent);
        if (pressed <= 0 || pressed == d.GetId("Cancel"))
            return TRawQcItemsEnd::ListCancelled;
        std::string comment = d.GetText("Comment");
        for (int n = 2; n < count + 2; ++n) {
            // After a Cancel answer the rest of the pass waits for the list to come back.
            if (sample.ReEnter)
                break;
            TItem item = items[n - 2];
            std::string spec = Numbered("SpecResult", n);
            std::string text = d.GetText(Numbered("ResultValue", n).c_str());
            // A blank row is no result: it is neither judged nor stored, and leaves the sample as it is.
            if (text.empty())
                continue;
            // A row stored in an earlier pass of the list keeps what it was stored with.
            if (Stored(parent, work, sample, item.Name))
                continue;
            double result = d.GetDouble(Numbered("ResultValue", n).c_str());
            ReadRange(parent, work, sample.Material, item);
            int answer = 0;
            if (!item.Inside(result)) {
                std::string question =
                    "The Result Value (" + text + " ) entered for : " + item.Name +
                    (result < item.Minimum ? " is less than the Min (" + Figure(item.Minimum)
                                           : " is greater than the Max (" + Figure(item.Maximum)) +
                    ") Value of the Spec Range click Yes for FROC else click No for FAIL or click "
                    "Cancel to re-enter";
                answer = AskOutside(parent, question);
                if (answer != IDYES && answer != IDNO) {
                    sample.ReEnter = true;
                    d.SetText(spec.c_str(), "Re-enter");
                    break;
                }
            }
            const char* status = Judge(parent, work, sample, item, result, answer);
            d.SetText(spec.c_str(), status);
            StoreResult(parent, work, sample, item, result, status, comment);
        }
        if (!sample.ReEnter)
            return TRawQcItemsEnd::ListDone;
        // The list again, as it was typed, so that the row asked about can be corrected.
        sample.ReEnter = false;
    }
}

TRawQcItemsEnd EnterOneByOne(HWND parent, TRawQcSample& sample, const std::vector<TItem>& items,
                             TSQLStatement& work) {
    for (TItem item : items) {
        TFieldDialog d(Caption);
        d.SetSize(300, 170);
        d.AddField(FieldStatic, 20, 10, 150, 10, "Quality Control Description", "", "", Label);
        d.AddField(FieldStatic, 20, 20, 150, 10, item.Name.c_str(), "", "", Value);
        d.AddField(FieldStatic, 20, 40, 80, 10, "Min Value", "", "", Label);
        d.AddField(FieldStatic, 120, 40, 80, 10, "Max Value", "", "", Label);
        d.AddField(FieldStatic, 220, 40, 80, 10, "Target Value", "", "", Label);
        d.AddField(FieldStatic, 20, 50, 150, 10, Figure(item.Minimum).c_str(), "", "", Value);
        d.AddField(FieldStatic, 120, 50, 150, 10, Figure(item.Maximum).c_str(), "", "", Value);
        d.AddField(FieldStatic, 220, 50, 150, 10, Figure(item.Target).c_str(), "", "", Value);
        d.AddField(FieldStatic, 20, 70, 160, 10, "Enter Result Value (Blank will skip this record)", "", "",
                   Label);
        d.AddField(FieldEdit, 20, 80, 60, 12, "", "ResultValue");
        d.SetNumberField("ResultValue", item.Name.c_str());
        d.AddField(FieldStatic, 20, 100, 150, 10, "Enter Comment", "", "", Value);
        d.AddField(FieldEdit, 20, 110, 220, 12, "", "Comment");
        d.AddField(FieldCheck, 20, 130, 160, 12, "Tick Here for ZERO Result", "ResultZero");
        d.AddField(FieldDefaultButton, 60, 150, 70, 14, "&Update / Skip", "Process");
        d.AddField(FieldCancelButton, 140, 150, 70, 14, "&Cancel", "Cancel");
        for (;;) {
            int pressed = d.Run(parent);
            if (pressed <= 0 || pressed == d.GetId("Cancel"))
                return TRawQcItemsEnd::ItemsDone;
            std::string text = d.GetText("ResultValue");
            if (text.empty() && !d.GetCheck("ResultZero"))
                break; // skipped
            if (text.empty())
                text.assign(1, '0');
            double result = d.GetDouble("ResultValue");
            ReadRange(parent, work, sample.Material, item);
            int answer = 0;
            if (!item.Inside(result)) {
                std::string question =
                    "The Result Value (" + text + " ) entered for : " + item.Name +
                    " is greater or less than the Max (" + Figure(item.Maximum) + ") Value or Min Value (" +
                    Figure(item.Minimum) +
                    ") of the Spec Range click Yes for FROC else click No for FAIL or click "
                    "Cancel to re-enter";
                answer = AskOutside(parent, question);
                if (answer != IDYES && answer != IDNO)
                    continue; // the item's dialog again, to correct the result
            }
            const char* status = Judge(parent, work, sample, item, result, answer);
            if (!Stored(parent, work, sample, item.Name))
                StoreResult(parent, work, sample, item, result, status, d.GetText("Comment"));
            break;
        }
    }
    return TRawQcItemsEnd::ItemsDone;
}

} // namespace

void SetRawQcSampleStatus(HWND parent, TSQLStatement& work, const TRawQcSample& sample, const char* status) {
    TTextBuffer sql("update NIR_Result SET QC_Status = ");
    AppendSqlLiteral(sql, status);
    AppendSampleKey(sql, sample);
    RunLogged(parent, work, sql.GetText());
    work.CloseCursor();
}

TRawQcItemsEnd EnterRawQcItems(HWND parent, TRawQcSample& sample, TSQLStatement& items, TSQLStatement& work) {
    std::vector<TItem> list = ListItems(parent, items, sample.Material);
    if (sample.Items <= MostItemsInAList)
        return EnterList(parent, sample, list, work);
    return EnterOneByOne(parent, sample, list, work);
}

} // namespace report
