// The parameter dialog shown: every field type filled and read back, lists and combo boxes from literals
// and from SQL on both databases, the ways a dialog ends (buttons, Enter, Escape, the close box) and
// change handlers.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

#include "asciitext.h"
#include "capture.h"
#include "fielddialog.h"
#include "report_fixture.h"
#include "seam_recorders.h"

using namespace report;

namespace {

// What the test does with the shown dialog (from inside its modal loop).
std::function<void(TFieldDialog&, HWND)> onShown;

void CallOnShown(TFieldDialog& dialog, HWND window) {
    if (onShown)
        onShown(dialog, window);
}

// Runs the dialog with `script` acting on it once it is shown.
int RunWith(TFieldDialog& dialog, std::function<void(TFieldDialog&, HWND)> script) {
    EnsureReportClasses();
    onShown = std::move(script);
    FieldDialogShownHook previous = SetFieldDialogShownHook(CallOnShown);
    int result = dialog.Run(nullptr);
    SetFieldDialogShownHook(previous);
    onShown = nullptr;
    return result;
}

void Click(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

void Key(HWND window, WPARAM key) {
    PostMessageA(window, WM_KEYDOWN, key, 0);
    PostMessageA(window, WM_KEYUP, key, 0);
}

int Rows(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
}

int Columns(HWND list) {
    return static_cast<int>(SendMessageA(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)),
                                         HDM_GETITEMCOUNT, 0, 0));
}

std::string Cell(HWND list, int row, int column) {
    char text[256] = "";
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::string Heading(HWND list, int column) {
    char text[256] = "";
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&c));
    return text;
}

int SelectedRow(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectRows(HWND list, std::initializer_list<int> rows) {
    for (int row : rows) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
}

TEST(FieldDialogShown, EveryFieldTypeIsFilledAndReadBack) {
    TFieldDialog dialog("Every Field", "Version No : 1.00 14/12/2026");
    dialog.SetSize(260, 215);
    dialog.AddField(FieldStatic, 5, 5, 60, 10, "Customer:");
    dialog.AddField(FieldList, 5, 18, 120, 50, "3", "Table", "A\tB;1\t2;3\t4");
    dialog.AddField(FieldMultiList, 135, 18, 120, 50, "", "Items", "x;y;z;");
    dialog.AddField(FieldEdit, 70, 5, 80, 12, "Layer Mash", "Family");
    dialog.AddField(FieldCheck, 5, 75, 80, 10, "Sample Only", "Sample", 1);
    dialog.AddField(FieldGroup, 100, 72, 150, 45, "Sort By");
    dialog.AddField(FieldRadio, 110, 82, 60, 10, "Date", "ByDate", 0);
    dialog.AddField(FieldRadio, 110, 92, 60, 10, "Family", "ByFamily", 1);
    dialog.AddField(FieldRadio, 110, 102, 60, 10, "Size", "BySize", 1);
    dialog.AddField(FieldCombo, 5, 90, 80, 60, "Be", "Pack", "Alpha;Beta;Gamma");
    dialog.AddField(FieldDate, 5, 125, 0, 0, "2008-07-21", "From");
    dialog.AddField(FieldTime, 80, 125, 0, 0, "14:35:50", "At");
    dialog.AddField(FieldDate, 155, 125, 0, 0, "", "To");
    dialog.AddField(FieldFile, 5, 145, 120, 12, "c:\\data\\in.csv", "File", "");
    dialog.AddField(FieldDefaultButton, 60, 170, 50, 14, "&View", "View");
    dialog.AddField(FieldCancelButton, 130, 170, 50, 14, "&Cancel", "Cancel");
    std::string shownDate, shownTime;
    int result = RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        HWND table = GetDlgItem(w, d.GetId("Table"));
        EXPECT_EQ(Columns(table), 2);
        EXPECT_EQ(Heading(table, 1), "B");
        EXPECT_EQ(Rows(table), 2);
        EXPECT_EQ(SelectedRow(table), 1);  // the row whose first cell is the value
        HWND items = GetDlgItem(w, d.GetId("Items"));
        EXPECT_EQ(Rows(items), 3);
        EXPECT_EQ(SelectedRow(items), -1);
        EXPECT_EQ(IsDlgButtonChecked(w, d.GetId("Sample")), BST_CHECKED);
        // Of a run of radio buttons, the last one set is chosen.
        EXPECT_EQ(IsDlgButtonChecked(w, d.GetId("ByDate")), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(w, d.GetId("ByFamily")), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(w, d.GetId("BySize")), BST_CHECKED);
        EXPECT_EQ(SendMessageA(GetDlgItem(w, d.GetId("Pack")), CB_GETCURSEL, 0, 0), 1);  // "Be" begins Beta
        char text[64] = "";
        GetWindowTextA(GetDlgItem(w, d.GetId("From")), text, sizeof text);
        shownDate = text;
        GetWindowTextA(GetDlgItem(w, d.GetId("At")), text, sizeof text);
        shownTime = text;
        SYSTEMTIME none{};
        EXPECT_EQ(SendMessageA(GetDlgItem(w, d.GetId("To")), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&none)),
                  GDT_NONE);
        SelectRows(items, {0, 2});
        SaveWindowPng(w, ScreenshotPath("param-dialog.png"));
        Click(w, d.GetId("View"));
    });
    EXPECT_EQ(result, dialog.GetId("View"));
    EXPECT_EQ(shownDate, "21/07/2008");
    EXPECT_EQ(shownTime, "02:35 PM");
    EXPECT_STREQ(dialog.GetText("Table"), "3");
    EXPECT_STREQ(dialog.GetCell("Table", 1), "4");
    EXPECT_STREQ(dialog.GetCell("Table", 5), "4");
    EXPECT_EQ(dialog.GetSelection("Table"), 1);
    EXPECT_STREQ(dialog.GetCell("Items", 0, 1), "z");
    EXPECT_EQ(dialog.GetSelection("Items"), 0);
    EXPECT_STREQ(dialog.GetText("Family"), "Layer Mash");
    EXPECT_EQ(dialog.GetCheck("Sample"), 1);
    EXPECT_EQ(dialog.GetCheck("ByFamily"), 0);
    EXPECT_EQ(dialog.GetCheck("BySize"), 1);
    EXPECT_STREQ(dialog.GetText("Pack"), "Beta");
    EXPECT_EQ(dialog.GetSelection("Pack"), 1);
    EXPECT_STREQ(dialog.GetText("From"), "2008-07-21");
    EXPECT_STREQ(dialog.GetText("At"), "14:35:00");
    EXPECT_STREQ(dialog.GetText("To"), "");
    EXPECT_STREQ(dialog.GetText("File"), "c:\\data\\in.csv");

    // Run again: the same ids, the same columns, and the choices read back are shown again.
    int rows = -1, columns = -1, selected = -1;
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        HWND table = GetDlgItem(w, d.GetId("Table"));
        rows = Rows(table);
        columns = Columns(table);
        selected = SelectedRow(table);
        Click(w, d.GetId("Cancel"));
    });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(selected, 1);
}

// Rows may share their first cell (two materials received under one goods-received note): run again, the
// dialog shows the row that was chosen, not the last of those that begin alike.  A value without a tab, as a
// report gives it at first, still chooses by the first cell.
TEST(FieldDialogShown, ARowChosenStaysChosenWhenRowsShareTheirFirstCell) {
    TFieldDialog dialog("Receipts", nullptr);
    dialog.SetSize(200, 100);
    dialog.AddField(FieldList, 5, 5, 180, 60, "", "Grn",
                    "GRN\tMaterial;5001\tFISH MEAL;5001\tSOY MEAL;5002\tOATS");
    dialog.AddField(FieldDefaultButton, 60, 75, 50, 14, "&View", "View");
    dialog.AddField(FieldCancelButton, 120, 75, 50, 14, "&Cancel", "Cancel");
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        SelectRows(GetDlgItem(w, d.GetId("Grn")), {0});
        Click(w, d.GetId("View"));
    });
    EXPECT_STREQ(dialog.GetCell("Grn", 1), "FISH MEAL");
    int selected = -1;
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        selected = SelectedRow(GetDlgItem(w, d.GetId("Grn")));
        Click(w, d.GetId("View"));
    });
    EXPECT_EQ(selected, 0);
    EXPECT_STREQ(dialog.GetCell("Grn", 1), "FISH MEAL");

    TFieldDialog first("Receipts", nullptr);
    first.SetSize(200, 100);
    first.AddField(FieldList, 5, 5, 180, 60, "5002", "Grn", "GRN\tMaterial;5001\tFISH MEAL;5002\tOATS");
    first.AddField(FieldCancelButton, 120, 75, 50, 14, "&Cancel", "Cancel");
    RunWith(first, [&](TFieldDialog& d, HWND w) {
        selected = SelectedRow(GetDlgItem(w, d.GetId("Grn")));
        Click(w, d.GetId("Cancel"));
    });
    EXPECT_EQ(selected, 1);
}

// The date as a picker holds it: yyyymmdd, or 0 when it holds none.
int PickerDate(HWND picker) {
    SYSTEMTIME time{};
    if (SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return 0;
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

// Ticks (or clears) a picker's check box as a click does.  Wine draws the box as a child button.
void TickPicker(HWND picker) {
    HWND box = FindWindowExA(picker, nullptr, "Button", nullptr);
    ASSERT_TRUE(box);
    SendMessageA(box, BM_CLICK, 0, 0);
}

// An empty picker ticked shows the program's today, from the program's clock (which a walked day or a test
// sets), not the system's.
TEST(FieldDialogShown, AnEmptyDatePickerTicksToTheProgramsToday) {
    FixedClock clock(2031, 7, 9, 16, 45);
    TFieldDialog dialog("Dates", nullptr);
    dialog.SetSize(200, 80);
    dialog.AddField(FieldDate, 5, 5, 0, 0, "", "From");
    dialog.AddField(FieldDate, 80, 5, 0, 0, "2008-07-21", "To");
    dialog.AddField(FieldDefaultButton, 60, 50, 50, 14, "&View", "View");
    int empty = -1, ticked = -1, given = -1;
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        HWND from = GetDlgItem(w, d.GetId("From"));
        empty = PickerDate(from);
        TickPicker(from);
        ticked = PickerDate(from);
        given = PickerDate(GetDlgItem(w, d.GetId("To")));
        Click(w, d.GetId("View"));
    });
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(ticked, 20310709);
    EXPECT_EQ(given, 20080721);
    EXPECT_STREQ(dialog.GetText("From"), "2031-07-09");
}

TEST(FieldDialogShown, RefillingReplacesRowsAndRadioRunsChooseTheirButton) {
    TFieldDialog dialog("Refill");
    dialog.AddField(FieldList, 5, 5, 100, 60, "", "Plain", "x;;z");
    dialog.AddField(FieldRadio, 5, 70, 50, 10, "a", "A", 0);
    dialog.AddField(FieldRadio, 5, 80, 50, 10, "b", "B", 0);
    dialog.AddField(FieldRadio, 5, 90, 50, 10, "c", "C", 0);
    dialog.AddField(FieldCombo, 5, 100, 60, 50, "", "Ends", "one;two;;three");
    dialog.AddField(FieldDefaultButton, 5, 120, 40, 14, "Ok", "Ok");
    int rowsBefore = 0, rowsAfter = 0, combo = 0;
    bool first = false;
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        HWND list = GetDlgItem(w, d.GetId("Plain"));
        rowsBefore = Rows(list);
        d.FillControls(w);
        rowsAfter = Rows(list);
        first = IsDlgButtonChecked(w, d.GetId("A")) == BST_CHECKED;
        combo = static_cast<int>(SendMessageA(GetDlgItem(w, d.GetId("Ends")), CB_GETCOUNT, 0, 0));
        Click(w, d.GetId("Ok"));
    });
    EXPECT_EQ(rowsBefore, 3);  // the empty item is an empty row
    EXPECT_EQ(rowsAfter, 3);
    EXPECT_TRUE(first);  // none set: the first of the run
    EXPECT_EQ(combo, 2);  // literal items end at the first empty one
}

TEST(FieldDialogShown, AComboSelectsFromItsSecondItemRoundToTheFirst) {
    const struct {
        const char* items;
        const char* value;
        int selected;
    } cases[] = {
        {"Barley Mix;Oats;Barley Meal", "bar", 2}, // from the second item on
        {"Barley;Oats", "BAR", 0},                 // round to the first
        {"Barley;Barley Mix", "Barley", 0},        // the item that is the value wins over a longer one
        {"Oats;Barley", "Barley", 1},
        {"Same;Same", "Same", 1},
        {"Oats;Wheat", "Rye", -1},
    };
    for (const auto& c : cases) {
        TFieldDialog dialog("Combo");
        dialog.AddField(FieldCombo, 5, 5, 80, 60, c.value, "Grain", c.items);
        dialog.AddField(FieldDefaultButton, 5, 70, 40, 14, "Ok", "Ok");
        int selected = -2;
        RunWith(dialog, [&](TFieldDialog& d, HWND w) {
            selected = static_cast<int>(SendMessageA(GetDlgItem(w, d.GetId("Grain")), CB_GETCURSEL, 0, 0));
            Click(w, d.GetId("Ok"));
        });
        EXPECT_EQ(selected, c.selected) << c.items << " / " << c.value;
    }
}

// A dialog run again keeps its values: a combo item chosen and then cleared comes back empty, not as the
// item chosen before.
TEST(FieldDialogShown, AComboClearedStaysEmptyWhenTheDialogRunsAgain) {
    TFieldDialog dialog("Again");
    dialog.AddField(FieldCombo, 5, 5, 80, 60, "", "Grain", "Barley;Oats");
    dialog.AddField(FieldDefaultButton, 5, 70, 40, 14, "Ok", "Ok");
    auto answer = [](const char* text) {
        return [text](TFieldDialog& d, HWND w) {
            HWND combo = GetDlgItem(w, d.GetId("Grain"));
            LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(text));
            SendMessageA(combo, CB_SETCURSEL, index, 0);
            SetWindowTextA(combo, text);
            Click(w, d.GetId("Ok"));
        };
    };
    RunWith(dialog, answer("Oats"));
    EXPECT_EQ(dialog.GetText("Grain"), std::string("Oats"));
    RunWith(dialog, answer(""));
    EXPECT_EQ(dialog.GetText("Grain"), std::string(""));
    std::string shown = "?";
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        char text[64] = "";
        GetWindowTextA(GetDlgItem(w, d.GetId("Grain")), text, sizeof text);
        shown = text;
        Click(w, d.GetId("Ok"));
    });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(dialog.GetText("Grain"), std::string(""));
}

// How a dialog ends: the action on the shown dialog, and the result of Run by the field that gives it.
enum class TAction { CloseBox, Escape, Enter };

TEST(FieldDialogShown, EscapeAndTheCloseBoxCancelAndEnterPressesTheDefaultButton) {
    const struct {
        bool WithCancel;
        bool DigitFirst;  // a plain button is the first field, as on the PIN keypad
        TAction Action;
        const char* Ends;  // the button whose id Run gives, "" for 0
    } cases[] = {
        {false, false, TAction::CloseBox, ""},  {false, false, TAction::Escape, ""},
        {false, false, TAction::Enter, "Ok"},   {true, false, TAction::CloseBox, "Cancel"},
        {true, false, TAction::Escape, "Cancel"}, {true, true, TAction::Escape, "Cancel"},
        {true, true, TAction::Enter, "Ok"},
    };
    for (const auto& c : cases) {
        TFieldDialog dialog("Ending");
        dialog.SetSize(120, 60);
        if (c.DigitFirst)
            dialog.AddField(FieldButton, 5, 5, 25, 12, "1", "1");
        dialog.AddField(FieldDefaultButton, 5, 30, 40, 14, "Ok", "Ok");
        if (c.WithCancel)
            dialog.AddField(FieldCancelButton, 60, 30, 40, 14, "Cancel", "Cancel");
        int result = RunWith(dialog, [&](TFieldDialog&, HWND w) {
            if (c.Action == TAction::CloseBox)
                PostMessageA(w, WM_CLOSE, 0, 0);
            else
                Key(w, c.Action == TAction::Escape ? VK_ESCAPE : VK_RETURN);
        });
        EXPECT_EQ(result, *c.Ends ? dialog.GetId(c.Ends) : 0)
            << "cancel " << c.WithCancel << " digit " << c.DigitFirst << " action " << static_cast<int>(c.Action);
    }
}

int handlerCalls = 0;
int KeepOpenOnce(TFieldDialog*, HWND, int kind, WPARAM, LPARAM) {
    EXPECT_EQ(kind, 2);
    return ++handlerCalls > 1;
}
// Refills the dialog from inside its own handler, and changes its own edit: neither may call it again.
int Refill(TFieldDialog* dialog, HWND window, int, WPARAM, LPARAM) {
    ++handlerCalls;
    dialog->SetText("Note", "changed");
    dialog->FillControls(window);
    return 1;
}

TEST(FieldDialogShown, HandlersDecideButtonsAndCannotCallThemselves) {
    TFieldDialog dialog("Handlers");
    dialog.AddField(FieldList, 5, 5, 100, 40, "1", "Rows", "N\tM;1\ta;2\tb;3\tc");
    dialog.AddField(FieldEdit, 5, 50, 100, 12, "", "Note");
    dialog.AddField(FieldDefaultButton, 5, 70, 40, 14, "Ok", "Ok");
    dialog.AddField(FieldCancelButton, 60, 70, 40, 14, "Cancel", "Cancel");
    dialog.SetChangeHandler("Rows", Refill);
    dialog.SetChangeHandler("Note", Refill);
    dialog.SetChangeHandler("Cancel", KeepOpenOnce);
    handlerCalls = 0;
    int afterFill = -1, afterSelect = -1, afterTyping = -1;
    int result = RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        if (afterFill < 0) {
            afterFill = handlerCalls;  // filling (with its pre-selected row) called no handler
            SelectRows(GetDlgItem(w, d.GetId("Rows")), {2});
            afterSelect = handlerCalls;
            SetWindowTextA(GetDlgItem(w, d.GetId("Note")), "typed");
            afterTyping = handlerCalls;
            handlerCalls = 0;
            PostMessageA(w, WM_CLOSE, 0, 0);  // Cancel's handler keeps it open the first time
            PostMessageA(w, FIELD_DIALOG_SCRIPT_MESSAGE, 0, 0);
        } else {
            PostMessageA(w, WM_CLOSE, 0, 0);
        }
    });
    EXPECT_EQ(afterFill, 0);
    EXPECT_GE(afterSelect, 1);
    EXPECT_LE(afterSelect, 2);  // the old row's and the new row's change, no more
    EXPECT_GE(afterTyping - afterSelect, 1);  // the edit's update and change, each once
    EXPECT_LE(afterTyping - afterSelect, 2);
    EXPECT_EQ(handlerCalls, 2);
    EXPECT_EQ(result, dialog.GetId("Cancel"));
    EXPECT_STREQ(dialog.GetText("Note"), "changed");
}

std::string seenByHandler;
int RefillFromPick(TFieldDialog* dialog, HWND window, int, WPARAM, LPARAM) {
    seenByHandler = dialog->GetText("Grain");
    dialog->FillControls(window);
    return 1;
}

// A pick from a combo's list, as the control makes it: the list's selection moves and the change is told
// before the edit part shows the item.  The handler sees the item picked, and its refill keeps it.
TEST(FieldDialogShown, AComboPickIsTheValueItsHandlerSees) {
    TFieldDialog dialog("Pick");
    dialog.AddField(FieldCombo, 5, 5, 80, 60, "Barley", "Grain", "Barley;Oats;Wheat");
    dialog.AddField(FieldDefaultButton, 5, 70, 40, 14, "Ok", "Ok");
    dialog.SetChangeHandler("Grain", RefillFromPick);
    seenByHandler = "?";
    std::string shown;
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        HWND combo = GetDlgItem(w, d.GetId("Grain"));
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        SendMessageA(info.hwndList, LB_SETCURSEL, 1, 0);
        SendMessageA(w, WM_COMMAND, MAKEWPARAM(d.GetId("Grain"), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        char text[64] = "";
        GetWindowTextA(combo, text, sizeof text);
        shown = text;
        Click(w, d.GetId("Ok"));
    });
    EXPECT_EQ(seenByHandler, "Oats");
    EXPECT_EQ(shown, "Oats");
    EXPECT_STREQ(dialog.GetText("Grain"), "Oats");
}

// Lists and combo boxes from SQL, on both databases.
class FieldDialogSqlTest : public ReportDbTest {};

TEST_P(FieldDialogSqlTest, ListsAndCombosFillFromTablesAndQueries) {
    ASSERT_TRUE(Exec("CREATE TABLE Feed (Code VARCHAR(10), Name VARCHAR(40))"));
    ASSERT_TRUE(Exec("INSERT INTO Feed VALUES ('L1', 'Layer Mash'), ('C2', 'Calf Starter'), ('P3', 'O''Brien Pellets')"));
    TFieldDialog dialog("From SQL");
    dialog.SetSize(300, 200);
    dialog.AddField(FieldList, 5, 5, 240, 50, "", "Table", "Feed");
    dialog.AddField(FieldList, 5, 60, 240, 50, "c2", "Query", "select Code, Name from Feed order by Code");
    dialog.AddField(FieldCombo, 5, 115, 100, 60, "O'Brien", "Names", "select Name from Feed order by Name");
    dialog.AddField(FieldList, 5, 135, 240, 40, "", "Broken", "select nothing from nowhere");
    dialog.AddField(FieldDefaultButton, 5, 180, 40, 14, "Ok", "Ok");
    int tableRows = 0, tableColumns = 0, queryRows = 0, selected = -1, width = 0, broken = -1;
    int refilledRows = 0, refilledColumns = 0, items = 0;
    std::string heading;
    DWORD tableStyle = 0, queryStyle = 0;
    RunWith(dialog, [&](TFieldDialog& d, HWND w) {
        HWND table = GetDlgItem(w, d.GetId("Table")), query = GetDlgItem(w, d.GetId("Query"));
        tableRows = Rows(table);
        tableColumns = Columns(table);
        tableStyle = static_cast<DWORD>(GetWindowLongA(table, GWL_STYLE));
        queryStyle = static_cast<DWORD>(GetWindowLongA(query, GWL_STYLE));
        queryRows = Rows(query);
        heading = Heading(query, 1) + "|" + Cell(query, 0, 0) + "|" + Cell(query, 2, 1);
        selected = SelectedRow(query);
        width = static_cast<int>(SendMessageA(query, LVM_GETCOLUMNWIDTH, 0, 0));
        broken = Rows(GetDlgItem(w, d.GetId("Broken")));
        items = static_cast<int>(SendMessageA(GetDlgItem(w, d.GetId("Names")), CB_GETCOUNT, 0, 0));
        d.FillControls(w);
        refilledRows = Rows(query);
        refilledColumns = Columns(query);
        Click(w, d.GetId("Ok"));
    });
    EXPECT_EQ(tableRows, 3);
    EXPECT_EQ(tableColumns, 2);
    EXPECT_TRUE(tableStyle & LVS_NOCOLUMNHEADER);  // a bare table name: no headings
    EXPECT_FALSE(queryStyle & LVS_NOCOLUMNHEADER);
    EXPECT_EQ(queryRows, 3);
    EXPECT_TRUE(SameNoCase(heading.c_str(), "Name|C2|O'Brien Pellets")) << heading;
    EXPECT_EQ(selected, 0);  // "C2" in any case
    EXPECT_EQ(width, (240 + 120 - 22) / 2);
    EXPECT_EQ(broken, 0);  // a failing query leaves the list empty, without a word
    EXPECT_EQ(items, 3);
    EXPECT_EQ(refilledRows, 3);
    EXPECT_EQ(refilledColumns, 2);
    EXPECT_STREQ(dialog.GetCell("Query", 1), "Calf Starter");
    EXPECT_STREQ(dialog.GetText("Names"), "O'Brien Pellets");
}

INSTANTIATE_TEST_SUITE_P(Db, FieldDialogSqlTest, KorvelDatabases(), KorvelDatabaseName);

}  // namespace
