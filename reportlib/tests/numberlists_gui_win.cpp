// Lists of numbers in the report dialogs are in the order of the numbers: each row of the report table is
// run on the demo plant and every list and combo box of the dialog it shows first is read as the user sees
// it.  A column of whole numbers whose rows stand in the order of their texts ("102", "105", "11") and not
// in the order of their values is a list sorted as text.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo_report_fixture.h"
#include "dispatch.h"
#include "fielddialog.h"
#include "report_fixture.h"
#include "seam_recorders.h"

using namespace report;

namespace {

using TRows = std::vector<std::vector<std::string>>;

TRows ListRows(HWND list) {
    TRows rows;
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < std::max(columns, 1); ++c) {
            char text[512] = "";
            LVITEMA item{};
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, r, reinterpret_cast<LPARAM>(&item));
            row.push_back(text);
        }
    }
    return rows;
}

TRows ComboRows(HWND combo) {
    TRows rows;
    int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
        LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, r, 0);
        std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
        SendMessageA(combo, CB_GETLBTEXT, r, reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::strlen(text.c_str()));
        rows.push_back({text});
    }
    return rows;
}

bool IsWholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 15)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Whether column `c` of the rows is sorted as text and not as numbers: within each run of rows whose
// earlier columns are equal (a column sorted after others), every neighbour pair of number cells stands
// in text order one way, and at least one pair stands against the order of its numbers that way.
bool SortedAsText(const TRows& rows, size_t c) {
    for (const auto& row : rows)
        if (c >= row.size() || (!row[c].empty() && !IsWholeNumber(row[c])))
            return false;
    for (int direction : {1, -1}) {
        bool textOrder = true, againstNumbers = false;
        int pairs = 0;
        for (size_t r = 1; r < rows.size() && textOrder; ++r) {
            bool sameGroup = true;
            for (size_t e = 0; e < c; ++e)
                sameGroup = sameGroup && rows[r][e] == rows[r - 1][e];
            const std::string &a = rows[r - 1][c], &b = rows[r][c];
            if (!sameGroup || a.empty() || b.empty())
                continue;
            ++pairs;
            int byText = a.compare(b) * direction;
            double x = std::atof(a.c_str()), y = std::atof(b.c_str());
            if (byText > 0)
                textOrder = false;
            else if ((x - y) * direction > 0)
                againstNumbers = true;
        }
        if (textOrder && againstNumbers && pairs >= 2)
            return true;
    }
    return false;
}

struct TFound {
    std::string Row, Caption, Field, Column;
};
std::vector<TFound>* found = nullptr;
std::string currentRow;

void CheckListsAndClose(TFieldDialog& dialog, HWND window) {
    for (TDialogField* field = dialog.FirstField; field; field = static_cast<TDialogField*>(field->Next)) {
        HWND control = GetDlgItem(window, field->ControlId);
        TRows rows;
        if (field->Type == FieldList || field->Type == FieldMultiList)
            rows = ListRows(control);
        else if (field->Type == FieldCombo)
            rows = ComboRows(control);
        else
            continue;
        if (rows.size() < 3)
            continue;
        for (size_t c = 0; c < rows[0].size(); ++c)
            if (SortedAsText(rows, c)) {
                std::string first;
                for (size_t r = 0; r < rows.size() && r < 6; ++r)
                    first += rows[r][c] + " ";
                found->push_back({currentRow, dialog.Caption, field->Name, std::to_string(c) + ": " + first});
            }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
}

// The test of the rule itself, on lists made up to show it.
TEST(NumberListOrder, AColumnOfNumbersInTextOrderIsFoundAndOneInNumberOrderIsNot) {
    struct TCase {
        TRows Rows;
        size_t Column;
        bool Text;
    };
    const TCase cases[] = {
        {{{"102"}, {"105"}, {"11"}}, 0, true},
        {{{"11"}, {"105"}, {"102"}}, 0, true}, // descending as text
        {{{"11"}, {"102"}, {"105"}}, 0, false},
        {{{"105"}, {"102"}, {"11"}}, 0, false},
        {{{"A1"}, {"A10"}, {"A2"}}, 0, false}, // no numbers
        {{{"2"}, {"1"}, {"10"}}, 0, false},    // no order at all
        {{{"B", "102"}, {"B", "105"}, {"B", "11"}, {"A", "3"}}, 1, true},
        {{{"A", "102"}, {"B", "105"}, {"C", "11"}}, 1, false}, // not sorted within equal leading cells
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SortedAsText(c.Rows, c.Column), c.Text)
            << c.Rows[0][c.Column] << " " << c.Rows[1][c.Column];
}

// The table's rows are walked in four parts, each its own test, so that each keeps within a test's time.
class NumberListTest : public DemoReportTest {
protected:
    void WalkRows(size_t part) {
        ASSERT_NO_FATAL_FAILURE(BuildDemo());
        std::vector<TFound> lists;
        found = &lists;
        FieldDialogShownHook hook = SetFieldDialogShownHook(CheckListsAndClose);
        ScriptedMessageBoxes boxes;
        ShellOpenRecorder opened;
        ProgressWindowCloser closer;
        size_t index = 0;
        for (const TReportKey& row : ReportTable()) {
            if ((!row.Entry && !row.Standard) || index++ % 4 != part)
                continue;
            currentRow = row.Key;
            RunReportRow(row, nullptr);
        }
        SetFieldDialogShownHook(hook);
        found = nullptr;
        for (const TFound& f : lists)
            ADD_FAILURE() << f.Row << " \"" << f.Caption << "\" " << f.Field << " column " << f.Column;
    }
};

TEST_P(NumberListTest, EveryListOfNumbersInTheFirstQuarterOfTheReportsIsInNumberOrder) {
    WalkRows(0);
}
TEST_P(NumberListTest, EveryListOfNumbersInTheSecondQuarterOfTheReportsIsInNumberOrder) {
    WalkRows(1);
}
TEST_P(NumberListTest, EveryListOfNumbersInTheThirdQuarterOfTheReportsIsInNumberOrder) {
    WalkRows(2);
}
TEST_P(NumberListTest, EveryListOfNumbersInTheLastQuarterOfTheReportsIsInNumberOrder) {
    WalkRows(3);
}

INSTANTIATE_TEST_SUITE_P(Db, NumberListTest, ::testing::Values(TestDbKind::Sqlite), KorvelDatabaseName);

} // namespace
