// The parameter dialog without a window: its field list, lookups and read-back getters, the template it
// builds, and the list operations.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "fielddialog.h"
#include "heapstr.h"
#include "template_decoder.h"

using namespace report;

namespace {

TEST(FieldDialog, FieldsAreFoundByNameInAnyCaseAndBadTypesAddNothing) {
    TFieldDialog dialog("Find");
    // A dialog that is never given SetSize measures 300 by 300.
    EXPECT_EQ(dialog.Width, 300);
    EXPECT_EQ(dialog.Height, 300);
    // Two fields may carry names that differ only in case. Both are added, and the lookup further
    // down gives the one added first.
    TDialogField* first = dialog.AddField(FieldEdit, 10, 10, 50, 12, "", "Customer");
    dialog.AddField(FieldEdit, 10, 30, 50, 12, "", "CUSTOMER");
    // A refused type leaves its message in ErrorText and adds no field, so "Bad" is not found
    // afterwards and takes no id from the fields that follow.
    for (int bad : {14, -1}) {
        EXPECT_EQ(dialog.AddField(bad, 0, 0, 1, 1, "x", "Bad"), nullptr);
        EXPECT_STREQ(dialog.ErrorText, "Unknown field type specified!");
    }
    dialog.AddField(FieldFile, 10, 50, 100, 12, "", "Path", "");
    dialog.AddField(FieldDefaultButton, 10, 70, 50, 14, "Ok", "Ok");
    EXPECT_EQ(dialog.FindField("CUSTOMER"), first);
    EXPECT_EQ(dialog.FindField("Bad"), nullptr);
    // Ids are given when the template is built: the third field is 102, a "Select File" button counts not.
    uint16_t size = 0;
    // The caller owns the handle and frees it. The ids stay with the fields, so GetId and
    // FindFieldById still answer after GlobalFree.
    HGLOBAL handle = dialog.BuildTemplate(&size);
    ASSERT_NE(handle, nullptr);
    GlobalFree(handle);
    // Ids run from 100 in the order of adding: the two customer fields have 100 and 101, so Path
    // is 102 and Ok 103.
    EXPECT_EQ(dialog.GetId("Path"), 102);
    EXPECT_EQ(dialog.GetId("Ok"), 103);
    EXPECT_EQ(dialog.FindFieldById(103), dialog.FindField("Ok"));
}

TEST(FieldDialog, MissingFieldsGiveNeutralValues) {
    TFieldDialog dialog("Empty");
    // Text getters give an empty string, not null, so callers can use the result without a check.
    EXPECT_STREQ(dialog.GetText("None"), "");
    EXPECT_STREQ(dialog.GetTextById(150), "");
    EXPECT_EQ(dialog.GetLong("None"), 0);
    EXPECT_EQ(dialog.GetDouble("None"), 0.0);
    // Row 0 is a real row, so only -1 can mean that nothing is selected.
    EXPECT_EQ(dialog.GetSelection("None"), -1);
    EXPECT_EQ(dialog.GetId("None"), 0);
    EXPECT_EQ(dialog.GetCheck("None"), 0);
    EXPECT_STREQ(dialog.GetCell("None", 2), "");
    dialog.SetText("None", "x");  // nothing happens
    dialog.Enable("None", 0);
}

TEST(FieldDialog, CellsOfARowReadBackAndColumnsPastTheEndGiveTheLast) {
    TFieldDialog dialog("Cells");
    TDialogField* list = dialog.AddField(FieldMultiList, 0, 0, 100, 50, "", "Rows", "a;b");
    // A list's value holds a line for each selected row, with tabs between the cells. It is set by
    // hand here because no window is there to read it from.
    AssignString(&list->Value, "A\tB\tC\nD\tE\tF\n");
    // GetCell holds the column within this count: with 3 columns, asking for column 5 gives column
    // 2, "C". It must be set along with the value, as no control has been filled.
    list->ColumnCount = 3;
    EXPECT_STREQ(dialog.GetText("Rows"), "A");
    // The number is read from the first cell only, and "A" is not a number.
    EXPECT_EQ(dialog.GetLong("Rows"), 0);
    const struct {
        int Column, Row;
        const char* Cell;
    } cases[] = {{0, 0, "A"}, {1, 0, "B"}, {2, 0, "C"}, {5, 0, "C"}, {0, 1, "D"}, {2, 1, "F"}};
    for (const auto& c : cases)
        EXPECT_STREQ(dialog.GetCell("Rows", c.Column, c.Row), c.Cell) << c.Column << "," << c.Row;
    list->ColumnCount = 0;  // columns unknown: every column is the first cell
    EXPECT_STREQ(dialog.GetCell("Rows", 2), "A");
    // Numbers read the first token; a whole number is its whole part.  A token that is not wholly a
    // number reads as 0, never as its leading digits.
    dialog.SetText("Rows", "12.5\tx");
    EXPECT_EQ(dialog.GetLong("Rows"), 12);
    EXPECT_DOUBLE_EQ(dialog.GetDouble("Rows"), 12.5);
    // Reading leading digits would give 1, 12 and 1.5 here, plausible but wrong amounts.
    for (const char* text : {"1,500", "12abc", "1.5.2"}) {
        dialog.SetText("Rows", text);
        EXPECT_EQ(dialog.GetInt("Rows"), 0) << text;
        EXPECT_DOUBLE_EQ(dialog.GetDouble("Rows"), 0) << text;
    }
    // Blanks around a number do not count against it.
    dialog.SetText("Rows", " 1500 ");
    EXPECT_EQ(dialog.GetInt("Rows"), 1500);
    dialog.SetText("Rows", "12.5");
    // A text set from the field's own token is copied before the old one goes.
    dialog.SetText("Rows", dialog.GetText("Rows"));
    EXPECT_STREQ(dialog.GetText("Rows"), "12.5");
}

TEST(FieldDialog, ItemDataKeepsItsBounds) {
    TDialogField field(FieldList, 0, 0, 10, 10, "", "L", "", 0);
    // The table has 128 entries, 0 to 127. An index just outside at either end is ignored.
    field.SetItemData(128, 7);
    field.SetItemData(-1, 7);
    field.SetItemData(127, 9);
    EXPECT_EQ(field.ItemData[127], 9);
    // Entries start at -1, and this one is still untouched after the writes on both sides of the
    // range.
    EXPECT_EQ(field.ItemData[0], -1);
    std::vector<int> values(200, 5);
    // Of the 200 values offered only the first 128 are stored, and the result is the number
    // stored.
    EXPECT_EQ(field.SetItemDataArray(values.data(), 200), 128);
    EXPECT_EQ(field.ItemData[127], 5);
}

// The links are part of the node itself, so the list functions work on nodes the test keeps on its
// stack.
struct TNode : TListLink {
    char Name;
};

// Checks each Prev while walking Next, so an operation that mends only the forward links fails
// even when the order looks right.
std::string Order(TListLink* head) {
    std::string order;
    TListLink* last = nullptr;
    for (TListLink* n = head; n; n = n->Next) {
        order += static_cast<TNode*>(n)->Name;
        EXPECT_EQ(n->Prev, last);
        last = n;
    }
    return order;
}

TEST(FieldDialog, ListNodesSwapAdjacentOrApartInEitherOrder) {
    // Neighbours point at each other, which a plain exchange of links would turn into a node
    // pointing at itself. Cases with node 0 must also move the head, and those with node 3 the end
    // of the list.
    const struct {
        int A, B;
        const char* After;
    } cases[] = {{0, 1, "bacd"}, {1, 0, "bacd"}, {0, 2, "cbad"}, {1, 3, "adcb"}, {3, 2, "abdc"}, {0, 3, "dbca"}};
    for (const auto& c : cases) {
        TNode nodes[4];
        TListLink* head = nullptr;
        for (int i = 0; i < 4; ++i) {
            nodes[i].Name = static_cast<char>('a' + i);
            ListAppend(&head, &nodes[i]);
        }
        EXPECT_EQ(ListSwapNodes(&head, &nodes[c.A], &nodes[c.B]), 1);
        EXPECT_EQ(Order(head), c.After) << c.A << " with " << c.B;
    }
    TListLink* head = nullptr;
    TNode x;
    x.Name = 'x';
    EXPECT_EQ(ListSwapNodes(&head, &x, nullptr), 0);
    EXPECT_EQ(ListInsertAt(&head, 0, &x), 0);  // an empty list takes nothing
    TNode a, b, c;
    a.Name = 'a', b.Name = 'b', c.Name = 'c';
    ListAppend(&head, &a);
    // The new node goes behind the node at the index: c at 0 lands after a, giving "ac", and b
    // then goes on the end.
    EXPECT_EQ(ListInsertAt(&head, 0, &c), 1);
    EXPECT_EQ(ListInsertAt(&head, 9, &b), 1);  // past the end: appended
    EXPECT_EQ(Order(head), "acb");
    EXPECT_EQ(ListNodeAt(&head, 2), &b);
    EXPECT_EQ(ListNodeAt(&head, 3), nullptr);
    // Takes out c. Order then also checks that b points back to a.
    ListRemoveAt(&head, 1);
    EXPECT_EQ(Order(head), "ab");
    EXPECT_EQ(RoundUpTo4(13), 16);
    EXPECT_EQ(RoundUpTo4(16), 16);
}

TEST(FieldDialog, TemplateHoldsEveryFieldTypeWithItsClassStyleAndPlace) {
    TFieldDialog dialog("Stock Report", "Version No : 1.00");
    dialog.SetSize(250, 140);
    dialog.AddField(FieldStatic, 5, 5, 60, 10, "Family:");
    // The three lists share one place, which does no harm as the dialog is only built, not shown.
    dialog.AddField(FieldList, 5, 20, 240, 40, "", "Plain", "Master_Product_Runs");
    dialog.AddField(FieldList, 5, 20, 240, 40, "", "Query", "select a, b from t");
    dialog.AddField(FieldMultiList, 5, 20, 240, 40, "", "Multi", "x;y");
    dialog.AddField(FieldCheck, 5, 65, 60, 10, "Sample", "Sample");
    dialog.AddField(FieldRadio, 5, 75, 60, 10, "One", "One");
    dialog.AddField(FieldGroup, 70, 60, 80, 30, "Range");
    dialog.AddField(FieldEdit, 5, 90, 60, 12, "abc", "Edit");
    dialog.AddField(FieldCombo, 70, 90, 60, 60, "", "Combo", "a;b");
    // The 99 by 99 given here is not used: both pickers come out as 65 by 12 in the table below.
    dialog.AddField(FieldDate, 5, 105, 99, 99, "", "From");
    dialog.AddField(FieldTime, 80, 105, 99, 99, "", "At");
    // A file field makes two items: its edit, 111, and a "Select File" button, 2111, which is 2000
    // more. The button starts 2 units past the edit (5 + 80 + 2 = 87) and 1 unit higher, and the
    // next field still gets 112.
    dialog.AddField(FieldFile, 5, 120, 80, 12, "c:\\x.txt", "File", "");
    dialog.AddField(FieldDefaultButton, 150, 120, 40, 14, "&View", "View");
    dialog.AddField(FieldCancelButton, 195, 120, 40, 14, "&Cancel", "Cancel");
    dialog.AddField(FieldButton, 195, 100, 40, 14, "More", "More");
    uint16_t size = 0;
    HGLOBAL handle = dialog.BuildTemplate(&size);
    ASSERT_NE(handle, nullptr);
    TDecodedTemplate t = DecodeTemplate(handle);
    GlobalFree(handle);
    // Items in a Win32 dialog template start on 4-byte boundaries, which is what RoundUpTo4
    // provides for.
    EXPECT_EQ(size % 4, 0);
    EXPECT_EQ(t.Style, 0x90C80850u);  // with the system menu: the close box is Cancel
    EXPECT_EQ(t.Title, "Stock Report");
    EXPECT_EQ(t.Face, "MS Sans Serif");
    EXPECT_EQ(t.PointSize, 8);
    EXPECT_EQ(t.Cx, 250);
    EXPECT_EQ(t.Cy, 140);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Items stand in the order of adding. A class such as "#128" is a predefined Windows class
    // given by number: 128 button, 129 edit, 130 static, 133 combo box. The version line comes
    // last with the next free id, 10 units above the bottom (140 - 10 = 130) and 6 units wide for
    // each of its 17 characters.
    const struct {
        int Id;
        const char* Class;
        DWORD Style;
        int X, Y, Cx, Cy;
        const char* Text;
    } items[] = {
        {100, "#130", 0x20A00, 5, 5, 60, 10, "Family:"},
        {101, "SysListView32", 0x83400D, 5, 20, 240, 40, ""},  // no comma: no headings
        {102, "SysListView32", 0x83000D, 5, 20, 240, 40, ""},
        {103, "SysListView32", 0x834009, 5, 20, 240, 40, ""},
        {104, "#128", 0x30003, 5, 65, 60, 10, "Sample"},
        {105, "#128", 0x10009, 5, 75, 60, 10, "One"},
        {106, "#128", 0x7, 70, 60, 80, 30, "Range"},
        {107, "#129", 0x830080, 5, 90, 60, 12, "abc"},
        {108, "#133", 0xA30042, 70, 90, 60, 60, ""},
        {109, "SysDateTimePick32", 0x830022, 5, 105, 65, 12, ""},
        {110, "SysDateTimePick32", 0x83002B, 80, 105, 65, 12, ""},
        {111, "#129", 0x830080, 5, 120, 80, 12, "c:\\x.txt"},
        {2111, "#128", 0x38000, 87, 119, 60, 14, "Select File"},
        {112, "#128", 0x38001, 150, 120, 40, 14, "&View"},
        {113, "#128", 0x38000, 195, 120, 40, 14, "&Cancel"},
        {114, "#128", 0x38000, 195, 100, 40, 14, "More"},
        {115, "#130", 0x20A00, 1, 130, 6 * 17, 9, "Version No : 1.00"},
    };
    // Fifteen fields, the file button and the version line make 17. The loop indexes both arrays
    // together, so a wrong count has to stop the test here.
    ASSERT_EQ(t.Items.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        const TDecodedItem& item = t.Items[i];
        SCOPED_TRACE(items[i].Id);
        EXPECT_EQ(item.Id, items[i].Id);
        EXPECT_EQ(item.Class, items[i].Class);
        // The table leaves out the child and visible bits, which every item has, and they are
        // added here.
        EXPECT_EQ(item.Style, items[i].Style | child);
        EXPECT_EQ(item.X, items[i].X);
        EXPECT_EQ(item.Y, items[i].Y);
        EXPECT_EQ(item.Cx, items[i].Cx);
        EXPECT_EQ(item.Cy, items[i].Cy);
        EXPECT_EQ(item.Text, items[i].Text);
    }
}

}  // namespace
