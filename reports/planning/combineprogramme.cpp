// The production programme: items of the working master programme are scheduled in a chosen order,
// edited, and issued for a produce date.  Each issued item becomes a production run with the next run
// number, leaves the programme, marks its order item as programmed and gets a row on the sheet the
// blending and packing crews print.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "buffile.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "numbers.h"
#include "planning/estimatorwrites.h"
#include "planning/plansql.h"
#include "planning/programmelists.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "reportunit.h"
#include "rptutil.h"
#include "seams.h"
#include "seqnum.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

const char* const Title = "Combine Products for the Master Product Programme";
const char* const WarningCaption = "Warning Message";

// Replaces the text a list field holds. The field owns its Extra string, so the old one is freed
// before DupString stores a fresh copy in the same pointer. A name the dialog does not have is
// passed over silently.
void SetListText(TFieldDialog& dialog, const char* name, const std::string& text) {
    if (TDialogField* field = dialog.FindField(name)) {
        FreeString(&field->Extra);
        DupString(&field->Extra, text.c_str());
    }
}

// Copies both list texts into the dialog's fields, and redraws the controls only when there is a
// window. Run passes null because the dialog is not on screen then: the stored texts are shown the
// next time it runs. The button handlers pass the live window.
void ShowLists(TFieldDialog& dialog, const TProgrammeLists& lists, HWND window) {
    SetListText(dialog, "CurProd", lists.CurrentText);
    SetListText(dialog, "ProdSel", lists.ScheduledText);
    if (window)
        dialog.FillControls(window);
}

// A list button: acts on a click only, on the row selected in its list, and keeps the dialog open.
int ListButton(TFieldDialog* dialog, HWND window, int kind, void* argument, const char* list,
               bool (TProgrammeLists::*operation)(long)) {
    if (kind != 2 || !dialog || !argument)
        return 0;
    // The argument is the &lists_ that Run registered with the handler, so the cast holds only
    // while each handler using this function is registered with a TProgrammeLists.
    auto* lists = static_cast<TProgrammeLists*>(argument);
    // The controls are read back into the dialog first, since GetSelection is given only the field
    // name and answers from what the dialog holds.
    dialog->ReadValues(window);
    lists->SelectedIndex = dialog->GetSelection(list);
    // The operation is one of the four TProgrammeLists methods the button handlers pass in. The
    // lists are redrawn only when it reports true; otherwise the screen stays as it is.
    if ((lists->*operation)(lists->SelectedIndex))
        ShowLists(*dialog, *lists, window);
    return 0;
}

// Adding works on the row selected in the upper list, CurProd. The other three handlers work on
// the schedule, ProdSel, so each handler has to name the list its operation takes its index from.
int AddProductButton(TFieldDialog* dialog, HWND window, int kind, WPARAM, LPARAM, void* argument) {
    return ListButton(dialog, window, kind, argument, "CurProd", &TProgrammeLists::AddProduct);
}
int MoveUpButton(TFieldDialog* dialog, HWND window, int kind, WPARAM, LPARAM, void* argument) {
    return ListButton(dialog, window, kind, argument, "ProdSel", &TProgrammeLists::MoveUp);
}
int MoveDownButton(TFieldDialog* dialog, HWND window, int kind, WPARAM, LPARAM, void* argument) {
    return ListButton(dialog, window, kind, argument, "ProdSel", &TProgrammeLists::MoveDown);
}
int RemoveButton(TFieldDialog* dialog, HWND window, int kind, WPARAM, LPARAM, void* argument) {
    return ListButton(dialog, window, kind, argument, "ProdSel", &TProgrammeLists::Remove);
}

// A typed whole number: empty is 0; anything but a whole number is refused.
bool WholeText(const char* text, long& value) {
    // Set before the test, so that an empty field, which never reaches TypedWholeNumber, still
    // gives 0.
    value = 0;
    return !*text || TypedWholeNumber(text, value);
}

// Like WholeText but for a number with decimals, and limited to ten characters: "1234567.89" has
// exactly ten and goes on to TypedNumber, while "12345678.9" passes as well and "12345678.90",
// with eleven, is refused. Empty gives 0.
bool QuantityText(const char* text, double& value) {
    value = 0;
    return !*text || (std::strlen(text) <= 10 && TypedNumber(text, value));
}

// "Extra / Change Info": the item's quantity, bags, pallets and batches; false when cancelled.
bool ChangeOptions(HWND parent, TProgrammeItem& item) {
    TFieldDialog dialog("Change Options");
    dialog.SetSize(190, 170);
    char quantity[64];
    // The quantity is offered with two decimals, and OK stores what the field says. An item
    // holding 12.346 is shown as 12.35 and becomes 12.35 even if nobody touches the field.
    std::snprintf(quantity, sizeof quantity, "%0.2f", item.QtyToProduce);
    std::string bags = FormatNumber(item.BagsRequired, ""), pallets = FormatNumber(item.PalletsRequired, ""),
                batches = FormatNumber(item.BatchesRequired, "");
    dialog.AddField(FieldStatic, 20, 10, 100, 10, "Qty to Produce:");
    dialog.AddField(FieldStatic, 20, 40, 100, 10, "Bags Required:");
    dialog.AddField(FieldStatic, 20, 70, 100, 10, "Pallets Required");
    dialog.AddField(FieldStatic, 20, 100, 100, 10, "Batches Required");
    dialog.AddField(FieldEdit, 20, 20, 100, 12, quantity, "QtyToProduce");
    dialog.AddField(FieldEdit, 20, 50, 100, 12, bags.c_str(), "BagsRequired");
    dialog.AddField(FieldEdit, 20, 80, 100, 12, pallets.c_str(), "PalletsRequired");
    dialog.AddField(FieldEdit, 20, 110, 100, 12, batches.c_str(), "BatchesRequired");
    dialog.AddField(FieldDefaultButton, 20, 140, 60, 14, "&OK", "OK");
    dialog.AddField(FieldCancelButton, 90, 140, 60, 14, "&Cancel", "Cancel");
    // Runs the same dialog again after each refusal, until the four values are all accepted or the
    // user cancels.
    for (;;) {
        int pressed = dialog.Run(parent);
        // A result of zero or less counts as a cancel, and the item is left as it was.
        if (pressed == dialog.GetId("Cancel") || pressed <= 0)
            return false;
        // The fields are parsed into locals first. The item is written only after all four have
        // passed, so a refusal followed by Cancel cannot leave it half changed.
        long newBags = 0, newPallets = 0, newBatches = 0;
        double newQuantity = 0;
        const char* refusal = nullptr;
        // The chain stops at the first bad field, so one message is shown at a time, in the order
        // bags, quantity, pallets, batches.
        if (!WholeText(dialog.GetText("BagsRequired"), newBags))
            refusal = "Bags Required field is not an integer.";
        else if (!QuantityText(dialog.GetText("QtyToProduce"), newQuantity))
            refusal = "Qty To Produce field is not a number.";
        else if (!WholeText(dialog.GetText("PalletsRequired"), newPallets))
            refusal = "Pallets Required field is not an integer.";
        else if (!WholeText(dialog.GetText("BatchesRequired"), newBatches))
            refusal = "Batches Required field is not an integer.";
        if (refusal) {
            AppMessageBox(parent, refusal, WarningCaption, AppBoxIconError);
            continue;
        }
        item.BagsRequired = newBags;
        item.QtyToProduce = newQuantity;
        item.PalletsRequired = newPallets;
        item.BatchesRequired = newBatches;
        return true;
    }
}

// The programme sheet for the crews: HTML only.
class TProgrammeSheet {
public:
    // Closes the file on any way out of Issue; after an explicit Close it does nothing, since
    // file_ is null by then.
    ~TProgrammeSheet() { Close(); }
    // Must succeed before Head or Row is called, because Put writes to file_ without testing it.
    bool Open(const char* path) {
        file_ = BufFOpen(path, "w");
        return file_ != nullptr;
    }
    void Head(const char* path, const char* today, const char* produceDate);
    void Row(const TProgrammeItem& item, int runNo);
    // Writes the closing tags that end the table and page begun by Head, then closes the file.
    // Clearing file_ makes a second call harmless, which the destructor relies on.
    void Close() {
        if (file_) {
            BufFPutS("  </table>\n</body>\n</html>\n", file_);
            BufFClose(file_);
            file_ = nullptr;
        }
    }

private:
    void Put(const std::string& text) { BufFPutS(text.c_str(), file_); }
    TBufferedFile* file_ = nullptr;
};

// One heading cell. The word goes into the HTML as it stands, so callers pass plain literals; text
// that comes from data has to go through HtmlEscaped first, as Row does.
std::string Heading(const char* word, bool blue, const char* width = "9%") {
    return std::string("      <td width='") + width + "' align='center'" +
           (blue ? " bgcolor='#A6CAF0'" : "") + "><font face='Arial' size='2'><b>" + word +
           "</b></font></td>\n";
}

// Writes everything above the item rows: the title line, the band naming the two crews, two lines
// of column headings and a line with the produce date. Both dates are expected in ISO form, since
// they go through IsoToDisplayDate.
void TProgrammeSheet::Head(const char* path, const char* today, const char* produceDate) {
    Put("<html>\n<head>\n<title>Production Programme</title>\n</head>\n<body>\n");
    Put(std::string("<font face='Arial' size='1'>Production Program (") + HtmlEscaped(path) + ")&nbsp;" +
        IsoToDisplayDate(today) + "</FONT>\n");
    Put("  <table border=1 width=100% cellspacing=0 bordercolorlight=#999999 bordercolordark=#EEEEEE "
        "bordercolor=#EEEEEE>\n");
    // The two bands span 5 and 4 columns, together the nine columns of the table below. Adding or
    // removing a column means changing these spans, the Columns table, the date line and Row
    // together.
    Put("    <tr bgcolor='#A6CAF0'>\n"
        "      <td width='9%' align='center' colspan=5>\n"
        "        <font face='Arial' size='2'><b>Blendermen</b></font></td>\n"
        "      <td align='center' width='46%' colspan='4'>\n"
        "        <font face='Arial' size='2'><b>Packermen</font></b></td>\n"
        "    </tr>\n");
    // Each heading is split over two table rows: the first pass prints the Upper words of all nine
    // columns, the second the Lower words. Run and No. therefore stand above one another in the
    // second column.
    static const struct {
        const char *Upper, *Lower;
        bool Blue;
    } Columns[] = {{"PELLET", "Size", false},     {"Run", "No.", false},      {"Colour", "Type", true},
                   {"Grams", "Added", true},      {"Astax", "ppm", false},    {"Bag", "Size ", false},
                   {"Tonnes", "Required", false}, {"No Of", "Batches", true}, {"Tonnes", "Packed", false}};
    for (int line = 0; line < 2; ++line) {
        Put("    <tr bgcolor='#A6CAF0'>\n");
        for (int i = 0; i < 9; ++i)
            Put(Heading(line == 0 ? Columns[i].Upper : Columns[i].Lower, Columns[i].Blue,
                        i == 8 ? "10%" : "9%"));
        Put("    </tr>\n");
    }
    // The date line fills the same nine columns: the date spans the first five, and four single
    // cells follow, Sheet and Stickers standing over the bag size and tonnes columns.
    Put("    <tr bgcolor='#A6CAF0'>\n");
    Put(std::string("      <td width='9%' align='right' colspan=5>") + IsoToDisplayDate(produceDate) +
        "&nbsp;&nbsp;&nbsp;</td>");
    Put(Heading("Sheet", false));
    Put(Heading("Stickers", false));
    Put("      <td width='9%' align='center' bgcolor='#A6CAF0'>&nbsp;</td>\n");
    Put("      <td width='10%' align='center'>&nbsp;</td>\n");
    Put("    </tr>\n");
}

// One issued item as nine cells, in the order of the headings in Head. Only size, run number, bag
// size, tonnes and batches are filled in; the colour, grams, astax and packed cells are printed
// empty.
void TProgrammeSheet::Row(const TProgrammeItem& item, int runNo) {
    const std::string blue = "      <td width='9%' align='center' bgcolor='#A6CAF0'>&nbsp;</td>\n";
    // The text goes in unescaped so that "&nbsp;" can be passed as it is; the item's own texts are
    // escaped by the caller.
    auto cell = [](const std::string& text) {
        return "      <td width='9%' align='center'>" + text + "</td>\n";
    };
    Put("    <tr>\n");
    Put(cell(HtmlEscaped(item.Texts[ProductSize].c_str())));
    Put(cell(std::to_string(runNo)));
    Put(blue);
    Put(blue);
    Put(cell("&nbsp;"));
    Put(cell(HtmlEscaped(item.Texts[PackageSize].c_str())));
    // Quantities are kilograms; the crews read tonnes.
    Put(cell(FormatNumber(item.QtyToProduce / 1000.0, "2")));
    Put(std::string("      <td width='9%' align='center' bgcolor='#FFFF00'>") +
        FormatNumber(item.BatchesRequired, "0") + "</td>\n");
    Put("      <td width='10%' align='center'>&nbsp;</td>\n");
    Put("    </tr>\n");
}

std::string Number(const std::string& text) {
    return SqlNumberText(text);
}

// " where Cust_no=... and Recipe_No=..." of an item's programme row and order item.
std::string ItemMatch(const TProgrammeItem& item) {
    // The nine texts together pick out the item, and the same clause serves the delete from the
    // programme and the update of the order item, so both statements must reach tables with these
    // column names. The leading space lets it be appended straight to a statement.
    const std::string* t = item.Texts;
    return " where Cust_no=" + SqlText(t[CustNo]) + " and Order_No=" + SqlText(t[OrderNo]) +
           " and Order_Date=" + SqlDate(t[OrderDate]) + " and Seq_Number=" + Number(t[SeqNumber]) +
           " and Family_Name=" + SqlText(t[FamilyName]) + " and Family_Type=" + SqlText(t[FamilyType]) +
           " and Product_Size=" + SqlText(t[ProductSize]) + " and Package_Size=" + Number(t[PackageSize]) +
           " and Recipe_No=" + Number(t[RecipeNo]);
}

// Run loads the programme into lists_, lets the user arrange it and hands the schedule to Issue,
// which calls IssueItem for each item. The object lives for one use of the wizard.
class TCombineWizard {
public:
    explicit TCombineWizard(HWND parent) : parent_(parent), context_(Title, Title) {}
    void Run();

private:
    bool Load();
    // Issues the scheduled items for the date; false when the sheet could not be made (nothing changed).
    bool Issue(const std::string& date);
    // The week number of the produce date, as the estimator gives its runs one (0 when it cannot be
    // worked out, logged).
    long WeekOf(const std::string& date);
    // One item: its run, its programme row out and its order item stamped, as one unit of work.  False
    // when any of them could not be written: nothing of the three stands and the item stays in the
    // programme.
    bool IssueItem(const TProgrammeItem& item, const std::string& date, long week, int runNo);

    HWND parent_;
    TReportContext context_;
    // Load, WeekOf and IssueItem share this one statement, so each closes its cursor before
    // returning or starting other work on it.
    TStatementPair pair_;
    TProgrammeLists lists_;
};

bool TCombineWizard::Load() {
    TSQLStatement& s = *pair_.Statement;
    // Stays 0 when the count query fails or returns no row, so that case ends with the same
    // message as an empty table and the wizard does not open.
    long count = 0;
    if (RunLogged(parent_, s, "select count(*) from Master_Product_Programme") && IsFetchedRow(s.Fetch()))
        count = s.GetLong(0);
    s.CloseCursor();
    if (count < 1) {
        AppMessageBox(parent_, "No records found in the Master Product Programme table.", "No Records",
                      AppBoxIconError);
        return false;
    }
    // The first nine columns must stay in the order of the Texts indexes, because the loop below
    // copies them by position. The four quantities are fetched by name and may stand anywhere
    // after them.
    const char* sql =
        "select Cust_no, Order_No, Order_Date, Seq_Number, Family_Name, Family_Type, Product_Size, "
        "Package_Size, Recipe_No, Qty_to_produce, Batches_Req, Bags_Required, Pallets_Required from "
        "Master_Product_Programme order by Cust_no, Order_No, Order_date";
    bool ran = RunLogged(parent_, s, sql);
    while (ran && s.Succeeded() && IsFetchedRow(s.Fetch())) {
        // Not deleted here: AddOrder puts the item into lists_, which holds it from then on.
        auto* item = new TProgrammeItem;
        for (int i = 0; i < 9; ++i)
            item->Texts[i] = ColumnString(s, i);
        item->QtyToProduce = s.GetDoubleByName("Qty_to_produce");
        item->BatchesRequired = s.GetLongByName("Batches_Req");
        item->BagsRequired = s.GetLongByName("Bags_Required");
        item->PalletsRequired = s.GetLongByName("Pallets_Required");
        lists_.AddOrder(item);
    }
    s.CloseCursor();
    // Done once after the last row, since ShowLists displays these texts and not the items
    // themselves.
    lists_.RebuildTexts();
    return true;
}

long TCombineWizard::WeekOf(const std::string& date) {
    TSQLStatement& s = *pair_.Statement;
    // Remains 0 unless a row comes back, and that 0 is then written as the week_no of the runs.
    long week = 0;
    if (RunLogged(parent_, s, WeekOfDateQuery(date).c_str()) && IsFetchedRow(s.Fetch()))
        week = s.GetLongByName("Week_No");
    s.CloseCursor();
    return week;
}

bool TCombineWizard::IssueItem(const TProgrammeItem& item, const std::string& date, long week, int runNo) {
    const std::string* t = item.Texts;
    TSQLStatement& s = *pair_.Statement;
    // The run is made to the product's latest recipe version.  A version copied, duplicated or uploaded
    // carries no package size, so one made for no package serves every package of the product.
    std::string version =
        "select created_date,created_time from Master_Product_Control where recipe_no=" +
        Number(t[RecipeNo]) + " and family_name=" + SqlText(t[FamilyName]) +
        " and family_type=" + SqlText(t[FamilyType]) + " and Product_Size=" + SqlText(t[ProductSize]) +
        " and (Package_Size=" + Number(t[PackageSize]) + " or Package_Size is null) order by Version_No DESC";
    std::string createdDate, createdTime;
    // Only the first row is fetched, and the descending order makes it the highest version: of
    // versions 3, 5 and 4, the run takes the created date and time of 5.
    if (RunLogged(parent_, s, version.c_str()) && IsFetchedRow(s.Fetch())) {
        createdDate = ColumnString(s, "created_date");
        createdTime = ColumnString(s, "created_time");
    }
    s.CloseCursor();
    // The values follow the column list strictly by position, so a column added to one must be
    // added at the same place in the other. The run number is written as quoted text, and
    // next_seq_number takes the order item's sequence number.
    std::string insert =
        "insert into Master_Product_Production (Prod_Date, prod_run_no, recipe_no, family_name, family_type, "
        "product_size, package_size, created_date, created_time, batches_req, bags_required, "
        "pallets_required, qty_to_produced, next_seq_number, Stock_Status, week_no) values (" +
        SqlDate(date) + ", " + SqlText(std::to_string(runNo)) + ", " + Number(t[RecipeNo]) + ", " +
        SqlText(t[FamilyName]) + ", " + SqlText(t[FamilyType]) + ", " + SqlText(t[ProductSize]) + ", " +
        Number(t[PackageSize]) + ", " + SqlDate(createdDate) + ", " + SqlText(createdTime) + ", " +
        std::string(SqlNumber(item.BatchesRequired)) + ", " + std::string(SqlNumber(item.BagsRequired)) +
        ", " + std::string(SqlNumber(item.PalletsRequired)) + ", " +
        std::string(SqlNumber(item.QtyToProduce, 2)) + ", " + Number(t[SeqNumber]) +
        // A run issued from the programme waits to be put to stock, and is found under its week.
        ", 'Not Transferred', " + std::to_string(week) + ")";
    // The run, the programme row's removal and the order item's stamp stand or fall together: a run
    // without the other two would leave the item to be made a second run.
    TReportUnit unit(parent_);
    // The results of the three statements are not looked at one by one; the caller learns the
    // outcome from Commit alone.
    unit.Exec(insert.c_str());
    unit.Exec((" delete from Master_Product_Programme" + ItemMatch(item)).c_str());
    unit.Exec((" update Master_Order_Items set programme_date=" + SqlDate(date) + ItemMatch(item)).c_str());
    return unit.Commit();
}

// Opens the sheet, asks for confirmation, issues the schedule item by item, reports the outcome
// and shows the sheet. True tells Run to end the wizard, and that includes a declined confirmation
// or items that failed; only false brings the user back to the dialog.
bool TCombineWizard::Issue(const std::string& date) {
    char* path = nullptr;
    TakeTempString(&path);
    context_.SetOutputName(path, "PROGRAMM");
    // Copied before the temporary string is released, because the path is needed again for the
    // heading, the error text and opening the page.
    std::string page = path;
    ReleaseTempString(&path);
    TProgrammeSheet sheet;
    // Opened before any number is drawn or record written, so a failure here leaves the database
    // as it was.
    if (!sheet.Open(page.c_str())) {
        std::string text = "Could not open the temporary output file " + page + ".";
        AppMessageBox(parent_, text.c_str(), "Report: File creation error", AppBoxIconError);
        return false;
    }
    TSystemTime now = LocalTimeNow();
    char today[16];
    // Zero-padded ISO text, month 3 becoming "03", as IsoToDisplayDate takes it in Head.
    std::snprintf(today, sizeof today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    sheet.Head(page.c_str(), today, date.c_str());

    TFieldDialog confirm("Confirm Creation");
    confirm.SetSize(160, 70);
    confirm.AddField(FieldStatic, 20, 10, 140, 10, "Okay to create Production Item Records.");
    confirm.AddField(FieldDefaultButton, 20, 40, 60, 14, "&OK", "OK");
    confirm.AddField(FieldCancelButton, 90, 40, 60, 14, "&Cancel", "Cancel");
    int pressed = confirm.Run(parent_);
    bool confirmed = pressed == confirm.GetId("OK");
    std::string failed;
    int created = 0, scheduled = 0;
    if (confirmed) {
        // Looked up once, since all items of one issue share the produce date and so the week.
        const long week = WeekOf(date);
        // The first node is a list head and carries no item, so the walk starts at its Next. Items
        // are issued in schedule order, and run numbers are drawn in that order too.
        for (TListLink* node = lists_.Scheduled ? lists_.Scheduled->Next : nullptr; node; node = node->Next) {
            const auto& item = *static_cast<const TProgrammeItem*>(node);
            // Drawn before the item's unit of work begins, and anew for each item, so an item that
            // fails does not pass its number on to the next one.
            int runNo = NextSequenceNumber(RunNumberSequence, TSequenceRow::HoldsLast);
            // A number below 1 means none was obtained, and then IssueItem is not called at all.
            // Each item is its own unit, so one failure does not undo or stop the others.
            bool issued = runNo >= 1 && IssueItem(item, date, week, runNo);
            ++scheduled;
            if (issued) {
                // Written only after the item's unit has committed, so the sheet never tells the
                // crews to make a run that was not recorded.
                sheet.Row(item, runNo);
                ++created;
            } else {
                // Each failed item starts with a line break, so the list can be appended directly
                // to the message. The string doubles as the flag for whether anything failed.
                failed += "\n" + item.Texts[CustNo] + " " + item.Texts[OrderNo] + " " +
                          item.Texts[FamilyName] + " " + item.Texts[ProductSize];
            }
        }
    }
    // Closed before ShellOpenOrTell below, so that the page on disk is complete, with its closing
    // tags, when it is opened.
    sheet.Close();
    if (confirmed) {
        std::string text;
        if (failed.empty()) {
            // With five items scheduled and two failed, the other branch reads "3 of 5"; this one
            // appears only when no item failed.
            text = std::string("Production Items for Programme Date: ") + IsoToDisplayDate(date.c_str()) +
                   " have been created.";
            AppMessageBox(parent_, text.c_str(), "Records Created", AppBoxIconInformation);
        } else {
            // The box counts what was done: the items named stay in the programme, unchanged.
            text = std::to_string(created) + " of " + std::to_string(scheduled) +
                   " Production Items for Programme Date: " + IsoToDisplayDate(date.c_str()) +
                   " have been created.\nThese items could not be made production runs and stay in the "
                   "programme:" +
                   failed;
            AppMessageBox(parent_, text.c_str(), WarningCaption, AppBoxIconError);
        }
    }
    ShellOpenOrTell(parent_, page.c_str());
    return true;
}

// Loads the programme, then runs the main dialog in a loop. The list buttons act while it is open
// through their handlers; edit, issue and cancel end the dialog's Run and are handled here, after
// which the same dialog object is shown again.
void TCombineWizard::Run() {
    if (!Load())
        return;
    TFieldDialog dialog("Current Product Orders", "version no: 3.02 20/12/2004");
    dialog.SetSize(550, 390);
    dialog.AddField(FieldStatic, 20, 10, 150, 10, "Listed below are current product orders.");
    dialog.AddField(FieldStatic, 20, 20, 250, 10,
                    "Please select a product order to be issued for making for the week.");
    dialog.AddField(
        FieldStatic, 20, 30, 450, 10,
        "If the same product has been selected before you will be asked if you wish to combine this "
        "order and increase the qty required.");
    dialog.AddField(FieldList, 20, 50, 510, 80, "", "CurProd", "");
    dialog.AddField(FieldButton, 20, 140, 80, 12, "Add Product", "AddProduct");
    dialog.AddField(FieldStatic, 20, 160, 150, 10, "Products scheduled to be made.");
    dialog.AddField(FieldStatic, 20, 170, 450, 10,
                    "Edit Details allows you to change the product details to be made, Up and Down allow you "
                    "change the make order.");
    dialog.AddField(FieldList, 20, 190, 510, 80, "", "ProdSel", "");
    dialog.AddField(FieldButton, 20, 280, 80, 12, "Extra / Change Info", "ExtraChangeInfo");
    dialog.AddField(FieldButton, 110, 280, 60, 12, "Move Up", "MoveUp");
    dialog.AddField(FieldButton, 180, 280, 60, 12, "Move Down", "MoveDown");
    dialog.AddField(FieldButton, 250, 280, 60, 12, "Remove", "Remove");
    dialog.AddField(FieldStatic, 20, 300, 150, 10, "Produce Date (Mandatory):");
    dialog.AddField(FieldDate, 20, 310, 60, 12, "", "Date");
    dialog.AddField(FieldDefaultButton, 20, 360, 70, 14, "&Issue Programme", "IssueProgram");
    dialog.AddField(FieldCancelButton, 100, 360, 70, 14, "&Cancel", "Cancel");
    ShowLists(dialog, lists_, nullptr);
    // The handlers keep the address of lists_, a member of the wizard, which outlives this local
    // dialog.
    dialog.SetChangeHandlerWithArg("AddProduct", AddProductButton, &lists_);
    dialog.SetChangeHandlerWithArg("MoveUp", MoveUpButton, &lists_);
    dialog.SetChangeHandlerWithArg("MoveDown", MoveDownButton, &lists_);
    dialog.SetChangeHandlerWithArg("Remove", RemoveButton, &lists_);
    for (;;) {
        int pressed = dialog.Run(parent_);
        if (pressed == dialog.GetId("Cancel") || pressed <= 0)
            return;
        if (pressed == dialog.GetId("ExtraChangeInfo")) {
            // The selected row is turned into the item itself, so ChangeOptions edits the
            // scheduled item in place. No selection gives null and a message.
            TProgrammeItem* item = TProgrammeLists::ItemAt(&lists_.Scheduled, dialog.GetSelection("ProdSel"));
            if (!item) {
                AppMessageBox(parent_,
                              "Please select a product to edit out of the products that have been added.",
                              WarningCaption, AppBoxIconError);
            } else if (ChangeOptions(parent_, *item)) {
                // The list texts were built from the old quantities, so they are rebuilt before
                // the dialog is shown again.
                lists_.RebuildTexts();
                ShowLists(dialog, lists_, nullptr);
            }
            continue;
        }
        if (pressed != dialog.GetId("IssueProgram"))
            continue;
        // A schedule with only its list head counts as empty, the same layout Issue relies on when
        // it starts at Next.
        if (!lists_.Scheduled || !lists_.Scheduled->Next) {
            AppMessageBox(parent_, "You must add a product to make before issueing the Programme.",
                          WarningCaption, AppBoxIconError);
            continue;
        }
        // Passed on unchanged to SqlDate, WeekOf and the sheet; only an empty date is caught here.
        std::string date = dialog.GetText("Date");
        if (date.empty()) {
            AppMessageBox(parent_, "Please enter in a Produce Date before issueing the Programme.",
                          WarningCaption, AppBoxIconError);
            continue;
        }
        // False means the sheet file could not be made, and the loop goes on with the schedule
        // intact so the user can try again.
        if (Issue(date))
            return;
    }
}

} // namespace

} // namespace report

void CombineProductsForMasterProgramme(HWND parent) {
    report::TCombineWizard wizard(parent);
    wizard.Run();
}
