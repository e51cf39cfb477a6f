/*
 * Tests that load a small text model, generate dialog templates from it in memory and check the
 * decoded result against positions worked out by hand. Each test passes its model to Generate,
 * then fetches templates by name through Decoded and looks at their controls, or at the message
 * boxes recorded during generation. The layout settings in ScreenDesign and the window classes in
 * FormControlClasses are globals that generation reads, so a test changes them before it calls
 * Generate. The fixture resets both around each test, so that one test's settings do not move the
 * controls of the next.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "datamodel.h"
#include "formgen.h"
#include "formoptions.h"
#include "model_fixture.h"
#include "screendesign.h"
#include "seam_recorders.h"
#include "template_decoder.h"
#include "test_env.h"

namespace {

// ModelTest supplies the model loading. This class adds a clean generator state and the recorder
// that replaces real message boxes, which would otherwise wait for a click.
class FormGenerator : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ScreenDesign = TScreenDesign{};
        ResetFormControlClasses();
    }
    // The templates and settings go first and the base class last, the reverse of SetUp.
    void TearDown() override {
        FreeFormTemplates();
        ScreenDesign = TScreenDesign{};
        ResetFormControlClasses();
        ModelTest::TearDown();
    }
    // Loads the model and generates its templates; boxes shown meanwhile are kept in `boxes`.
    int Generate(const std::string& text) {
        boxes.reset(); // loading watches the boxes itself, and one recorder listens at a time
        TLoadOutcome loaded = LoadText(text);
        // Not ASSERT, because gtest's fatal checks need a function returning void. The -1 below
        // makes the caller's own comparison fail too when loading fails.
        EXPECT_EQ(loaded.result, 1) << loaded.message;
        // Created only after loading, so a count of the shown boxes covers generation alone.
        boxes.emplace();
        return loaded.result == 1 ? GenerateFormTemplates() : -1;
    }
    // The handle stays with the generator and is not freed here; TearDown releases the templates.
    TDecodedTemplate Decoded(const char* name) {
        HGLOBAL t = FindFormTemplate(name);
        EXPECT_TRUE(t) << name;
        return DecodeTemplate(t);
    }
    std::optional<ScriptedMessageBoxes> boxes;
};

// One expected control, in dialog units. A class written "#n" is a predefined window class stored
// as a number: 128 button, 129 edit, 130 static, 133 combo box. Other classes are stored by name.
struct TPlaced {
    int id;
    const char* cls;
    int x, y, cx, cy;
    const char* text;
};

// Compares in template order, so a control in the right place but the wrong sequence fails as
// well. Styles are not part of the comparison; tests check them separately.
void ExpectLayout(const TDecodedTemplate& t, const std::vector<TPlaced>& expected) {
    // Fatal, since the loop indexes both lists by the same n.
    ASSERT_EQ(t.Items.size(), expected.size());
    for (size_t n = 0; n < expected.size(); n++) {
        const TDecodedItem& item = t.Items[n];
        const TPlaced& want = expected[n];
        std::string where = "item " + std::to_string(n) + " id " + std::to_string(want.id);
        // An item id takes 16 bits in the template, so the divider's -1 is compared as 65535.
        EXPECT_EQ(item.Id, want.id & 0xFFFF) << where;
        EXPECT_EQ(item.Class, want.cls) << where;
        EXPECT_EQ(item.X, want.x) << where;
        EXPECT_EQ(item.Y, want.y) << where;
        EXPECT_EQ(item.Cx, want.cx) << where;
        EXPECT_EQ(item.Cy, want.cy) << where;
        EXPECT_EQ(item.Text, want.text) << where;
    }
}

// Lines after an entity or attribute line belong to it until the next such line, so a test can
// append more attributes of CUSTOMER to this text. CODE is the key, which puts a divider between
// it and COUNT.
const char* const TwoAttributes = R"(
name = SMALL
entity CUSTOMER
caption = Customer
attribute CODE
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
attribute COUNT
label = Count
sqltype = INTEGER
length = 10
)";

// The bottom area of a form 360 wide whose navigation row starts at y: navigation buttons, message line,
// the nine bottom buttons.
std::vector<TPlaced> BottomArea(int y, int width = 360) {
    // The arrow buttons are 12 wide and 14 apart. The message line takes the rest of the width,
    // from 62 to the right edge, and sits 2 lower than the buttons.
    std::vector<TPlaced> items = {
        {110, "#128", 4, y, 12, 12, "|<"},
        {111, "#128", 18, y, 12, 12, "<"},
        {112, "#128", 32, y, 12, 12, ">"},
        {113, "#128", 46, y, 12, 12, ">|"},
        {140, "#130", 62, y + 2, width - 62, 16, ""},
    };
    const char* texts[9] = {"&Save",    "&Find",  "&Delete", "&Reset", "&Print",
                            "Re&fresh", "Cancel", "&Help",   "&Import"};
    // Ids in the order of the texts above. Cancel has 2, the Windows IDCANCEL, so it breaks the
    // run of numbers.
    const int ids[9] = {100, 101, 102, 103, 104, 105, 2, 106, 200};
    // Nine buttons of 30 take 270, and 4 stays free at each side. For width 360 the gap is 82 / 8
    // = 10.25.
    double gap = (width - 8 - 270) / 8.0, x = 4;
    // x stays fractional and is cut only when stored: 4, 44.25, 84.5, 124.75, 165 and so on give
    // 4, 44, 84, 124, 165. Rounding the gap first would leave the last button at 324 instead of
    // 326.
    for (int b = 0; b < 9; b++, x += 30 + gap)
        items.push_back({ids[b], "#128", static_cast<int>(x), y + 20, 30, 12, texts[b]});
    return items;
}

std::vector<TPlaced> Join(std::vector<TPlaced> a, const std::vector<TPlaced>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(FormGenerator, ASinglePageFormIsLaidOutAsTheWorkedExample) {
    EXPECT_EQ(Generate(TwoAttributes), 0);
    TDecodedTemplate t = Decoded("edit_customer"); // names are found without regard to case
    EXPECT_EQ(t.Style, 0x90CA0040u);
    EXPECT_EQ(t.Class, "EditDlg");
    EXPECT_EQ(t.Title, "Customer");
    EXPECT_EQ(t.Face, "MS Sans Serif");
    EXPECT_EQ(t.PointSize, 8);
    EXPECT_EQ(t.X, 30);
    EXPECT_EQ(t.Y, 20);
    EXPECT_EQ(t.Cx, 360);
    // The key row covers 4 to 16, the divider is at 20, the second row covers 25 to 37 and the
    // navigation row starts at 41. The bottom buttons cover 61 to 73, which leaves 4 below them.
    EXPECT_EQ(t.Cy, 77);
    ExpectLayout(t, Join(
                        {
                            {2000, "#130", 4, 6, 60, 12, "Code"},
                            {3000, "#129", 68, 4, 48, 12, ""},
                            {-1, "#130", 4, 20, 352, 1, ""},
                            {2001, "#130", 4, 27, 60, 12, "Count"},
                            {3001, "IntegerEdit", 68, 25, 48, 12, ""},
                        },
                        BottomArea(41)));
    // The worked example's bottom buttons.
    std::vector<int> xs;
    // Written out as constants as a check on BottomArea, which computes the same positions by
    // formula.
    for (int id : {100, 101, 102, 103, 104, 105, 2, 106, 200})
        xs.push_back(t.Find(id)->X);
    EXPECT_EQ(xs, (std::vector<int>{4, 44, 84, 124, 165, 205, 245, 285, 326}));
    EXPECT_EQ(t.Find(2000)->Style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT));
    EXPECT_EQ(t.Find(100)->Style & BS_DEFPUSHBUTTON, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(t.Find(-1)->Style,
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_SUNKEN | SS_BLACKFRAME));
    EXPECT_TRUE(boxes->Shown().empty());
    // A form with one page has no separate page template; the "__0" names exist only for entities
    // with several pages.
    EXPECT_FALSE(FindFormTemplate("Edit_CUSTOMER__0"));
}

TEST_F(FormGenerator, AMultiPageEntityGetsAnOuterTemplateAndOneTemplatePerPage) {
    // NOTE with page = 1 is what turns CUSTOMER into a form of two pages. The options add a RUN
    // button and name the second page.
    EXPECT_EQ(Generate(std::string(TwoAttributes) + R"(
attribute NOTE
label = Note
sqltype = VARCHAR(20)
length = 20
page = 1
option RUN:CUSTOMER:0
value = Labels
option PAGE:CUSTOMER:1
value = &Notes
)"),
              0);
    TDecodedTemplate outer = Decoded("Edit_CUSTOMER");
    TDecodedTemplate page0 = Decoded("Edit_CUSTOMER__0");
    TDecodedTemplate page1 = Decoded("Edit_CUSTOMER__1");
    // Page 0 measures 360 x 37 (the single-page example without its bottom area; measuring leaves out the
    // closing gap of a page without relationship controls), page 1 is narrower.
    EXPECT_EQ(outer.Cx, 366);
    // The tab control takes 37 + 24 = 61, where the RUN row starts. The navigation row follows at
    // 61 + 12 + 2 = 75, the bottom buttons at 75 + 12 + 8 = 95, and they end at 107, 4 above the
    // bottom edge.
    EXPECT_EQ(outer.Cy, 37 + 24 + 12 + 2 + 12 + 8 + 12 + 2 + 2);
    // The starting x of 30 moves by 4 per page, so page -1 gives 26 and page 1 below gives 34.
    EXPECT_EQ(outer.X, 26); // placed as page -1
    const TDecodedItem* tab = outer.Find(21000);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->Class, "SysTabControl32");
    EXPECT_EQ(tab->Text, " ");
    EXPECT_EQ(tab->Cx, 365);
    EXPECT_EQ(tab->Cy, 61);
    // RUN button, then the navigation row two units lower.
    const TDecodedItem* run = outer.Find(19500);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->Text, "Labels");
    EXPECT_EQ(run->Y, 61);
    // Three columns of 114 are centred in 360: 18 / 2 + 4 = 13 is the x of the first one.
    EXPECT_EQ(run->X, (360 - 3 * 114) / 2 + 4);
    EXPECT_EQ(outer.Find(110)->Y, 61 + 12 + 2);
    // The value controls live in the page templates; the outer one has the tab, RUN, navigation
    // and bottom controls that the pages must not repeat.
    EXPECT_FALSE(outer.Find(3000));

    for (const TDecodedTemplate* page : {&page0, &page1}) {
        EXPECT_EQ(page->Style, 0x48000040u);
        EXPECT_EQ(page->Cx, 360); // the widest page
        EXPECT_FALSE(page->Find(21000));
        EXPECT_FALSE(page->Find(19500));
        EXPECT_FALSE(page->Find(100));
        EXPECT_FALSE(page->Find(140));
    }
    EXPECT_EQ(page0.Title, "Customer");
    // The PAGE option's text is added after the caption without its "&", which marks a shortcut
    // key on a tab but would show up in a title. Page 0 has no such option and keeps the plain
    // caption.
    EXPECT_EQ(page1.Title, "Customer: Notes");
    // Ids count attributes through the whole entity, not per page, so NOTE is 3002 although it
    // stands alone on page 1.
    EXPECT_TRUE(page0.Find(3000) && page0.Find(3001) && !page0.Find(3002));
    EXPECT_TRUE(page1.Find(3002) && !page1.Find(3000));
    EXPECT_EQ(page0.Cy, 39);
    // Page 1 sits below page 0's divider: y = 20 + 16 + 12, x cascades by 4.
    EXPECT_EQ(page1.Y, 48);
    EXPECT_EQ(page1.X, 34);
}

TEST_F(FormGenerator, PositionOptionsShadowsAndDerivedLabels) {
    // Ids follow the order in this text: the ECHO shadow is 0, CODE 1, the CODECOPY shadow 2,
    // HIDDENCALC 3 and SHOWN 4. The hidden ECHO and CODECOPY at the end come after them and so do
    // not shift these numbers.
    EXPECT_EQ(Generate(R"(
name = SMALL
entity CUSTOMER
caption = Customer
attribute ECHO
label = Echo
sqltype = VARCHAR(10)
length = 10
shadow = 1
attribute CODE
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
attribute CODECOPY
label = Copy
sqltype = VARCHAR(10)
length = 10
shadow = 1
attribute HIDDENCALC
label = Hidden
sqltype = INTEGER
length = 10
derived = 1
picture = @l
attribute SHOWN
label = Shown
sqltype = INTEGER
length = 10
y = -1
attribute ECHO
label = Echo
sqltype = VARCHAR(10)
hidden = 1
attribute CODECOPY
label = Copy
sqltype = VARCHAR(10)
hidden = 1
option XY:CUSTOMER
value = ,40
)"),
              0);
    TDecodedTemplate t = Decoded("Edit_CUSTOMER");
    // The XY value ",40" has nothing before the comma, so x keeps its default of 30 and only y is
    // replaced.
    EXPECT_EQ(t.X, 30);
    EXPECT_EQ(t.Y, 40);
    // Key group: CODE and the shadow right after it; the shadow that comes first is below the divider.
    int divider = t.Find(-1)->Y;
    EXPECT_LT(t.Find(3001)->Y, divider);
    EXPECT_LT(t.Find(3002)->Y, divider);
    EXPECT_GT(t.Find(3000)->Y, divider);
    // The shadow is a read-only static with the read-only bit.
    EXPECT_EQ(t.Find(3002)->Class, "#130");
    EXPECT_EQ(t.Find(3002)->Style & 0x800, 0x800u);
    // A derived "@L" attribute: an empty sunken label, no value control, its width still taken.
    const TDecodedItem* label = t.Find(2003);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text, "");
    EXPECT_EQ(label->Style & SS_SUNKEN, static_cast<DWORD>(SS_SUNKEN));
    EXPECT_FALSE(t.Find(3003));
    // SHOWN shares the row: its label starts after the reserved 48 units and a gap.
    EXPECT_EQ(t.Find(2004)->X, label->X + 60 + 4 + 48 + 4);
    EXPECT_EQ(t.Find(2004)->Y, label->Y);
}

TEST_F(FormGenerator, ValueControlsByTypeAndPicture) {
    // One attribute for each kind of control. The 13 attributes are numbered from 0, so their
    // value controls have the ids 3000 to 3012.
    EXPECT_EQ(Generate(R"(
name = KINDS
codelist STATUS
item A
text = Active
item I
text = Inactive
entity E
caption = Kinds
attribute WHEN
label = When
sqltype = DATE
attribute AT
label = At
sqltype = TIME
attribute STAMP
label = Stamp
sqltype = TIMESTAMP
length = 19
attribute PRICE
label = Price
sqltype = NUMERIC(10,2)
length = 10
attribute QTY
label = Qty
sqltype = NUMERIC(10,0)
length = 10
attribute UPPER
label = Upper
sqltype = VARCHAR(10)
length = 10
picture = @!
attribute SECRET
label = Secret
sqltype = VARCHAR(10)
length = 10
picture = @password
attribute MEMO
label = Memo
sqltype = VARCHAR(200)
length = 40
height = 36
picture = @.
attribute PAID
label = Paid
sqltype = BIT
mandatory = 1
attribute SHIPPED
label = Shipped
sqltype = BIT
attribute STATUS
label = Status
sqltype = CHAR(1)
length = 1
codelistname = STATUS
attribute OTHER
label = Other
sqltype = CHAR(1)
length = 1
codelistname = STATUS
picture = @E
attribute FILE
label = File
sqltype = VARCHAR(40)
length = 40
picture = @B
)"),
              0);
    TDecodedTemplate t = Decoded("Edit_E");
    // Base styles shared by the rows below. WS_CHILD and WS_VISIBLE are added in the loop, as they
    // apply to each control.
    const DWORD EDIT = WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
    const DWORD PICKER = WS_BORDER | WS_GROUP | WS_TABSTOP | DTS_SHOWNONE | DTS_RIGHTALIGN;
    // Edit widths are 4 per character plus 8: length 10 gives 48, 19 gives 84 and 40 gives 168.
    // Check boxes take 4 per character of their label plus 16, so "Paid" is 32 and "Shipped" 44. A
    // mandatory BIT has two states; an optional one gets a third for no value. The picture "@E"
    // makes the combo box editable and 8 wider.
    struct Row {
        int id;
        const char* cls;
        DWORD style;
        int cx, cy;
    } rows[] = {
        {3000, "SysDateTimePick32", PICKER, 65, 12},
        {3001, "SysDateTimePick32", PICKER | DTS_TIMEFORMAT, 55, 12},
        {3002, "Edit", EDIT, 84, 12},
        {3003, "RealEdit", EDIT, 48, 12},
        {3004, "IntegerEdit", EDIT, 48, 12},
        {3005, "#129", EDIT | ES_UPPERCASE, 48, 12},
        {3006, "#129", EDIT | ES_PASSWORD | ES_UPPERCASE, 48, 12},
        {3007, "#129",
         WS_BORDER | WS_GROUP | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_LOWERCASE,
         168, 36},
        {3008, "#128", WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 32, 12},
        {3009, "#128", WS_GROUP | WS_TABSTOP | BS_AUTO3STATE, 44, 12},
        {3010, "#133", WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST,
         20, 60},
        {3011, "#133", WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_AUTOHSCROLL | CBS_DROPDOWN, 28,
         60},
        {5012, "#128", WS_GROUP | WS_TABSTOP | BS_FLAT, 48, 12},
    };
    for (const Row& row : rows) {
        const TDecodedItem* item = t.Find(row.id);
        // Fatal, because the checks after it read through the pointer.
        ASSERT_TRUE(item) << row.id;
        EXPECT_EQ(item->Class, row.cls) << row.id;
        EXPECT_EQ(item->Style, row.style | WS_CHILD | WS_VISIBLE) << row.id;
        EXPECT_EQ(item->Cx, row.cx) << row.id;
        EXPECT_EQ(item->Cy, row.cy) << row.id;
    }
    EXPECT_EQ(t.Find(3008)->Text, "Paid");
    EXPECT_FALSE(t.Find(2008)); // check boxes carry their own label
    EXPECT_EQ(t.Find(5012)->Text, "Browse");
    // The Browse button has 5000 plus the attribute's number and stands one gap of 4 to the right
    // of the edit field it serves.
    EXPECT_EQ(t.Find(5012)->X, t.Find(3012)->X + t.Find(3012)->Cx + 4);
    // A combo box's drop-down height does not push the next row down.
    EXPECT_EQ(t.Find(3011)->Y, t.Find(3010)->Y + 12 + 2);
}

TEST_F(FormGenerator, RadioGroupsWrapOrShrinkToTheirItems) {
    // These INTEGER attributes with a code list become radio groups, whereas the CHAR(1) ones in
    // the test above became combo boxes.
    EXPECT_EQ(Generate(R"(
name = RADIO
codelist SHORT
item 0
text = Yes
item 1
text = No
codelist LONG
item 0
text = Pelleted feed
item 1
text = Crumbled feed
item 2
text = Mash feed
entity E
caption = Radio
attribute ANSWER
label = Answer
sqltype = INTEGER
codelistname = SHORT
attribute FORM
label = Form
sqltype = INTEGER
codelistname = LONG
width = 140
)"),
              0);
    TDecodedTemplate t = Decoded("Edit_E");
    // "Yes" 28, "No" 24: one row, 28 + 2 + 24 + 2 * 4 wide (the shrink would add the last gap: no gain).
    const TDecodedItem* shortGroup = t.Find(3000);
    EXPECT_EQ(shortGroup->Class, "#128");
    EXPECT_EQ(shortGroup->Style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_GROUPBOX));
    EXPECT_EQ(shortGroup->Text, "Answer");
    EXPECT_EQ(shortGroup->Cx, 62);
    EXPECT_EQ(shortGroup->Cy, 24);
    // WS_GROUP on the first item alone makes the buttons one group: Windows moves the arrow keys,
    // and clears the other automatic radio buttons, within the run from one WS_GROUP control to
    // the next.
    EXPECT_EQ(t.Find(20000)->Style & WS_GROUP, static_cast<DWORD>(WS_GROUP));
    EXPECT_EQ(t.Find(20001)->Style & WS_GROUP, 0u);
    EXPECT_EQ(t.Find(20000)->Y, shortGroup->Y + 10);
    EXPECT_EQ(t.Find(20001)->X, t.Find(20000)->X + 28 + 2);
    // 68 + 2 + 68 passes 140 - 8: the second item starts a second row, where the third still fits.
    const TDecodedItem* longGroup = t.Find(3001);
    EXPECT_EQ(longGroup->Cx, 140);
    // One row of items needs 24, and each further row adds 12.
    EXPECT_EQ(longGroup->Cy, 24 + 12);
    std::vector<int> rows;
    // Item ids of the second attribute start at 20500, 500 after those of the first. Measuring
    // from the group box keeps the check independent of where the group stands on the form.
    for (int j = 0; j < 3; j++)
        rows.push_back(t.Find(20500 + j)->Y - longGroup->Y);
    EXPECT_EQ(rows, (std::vector<int>{10, 22, 22}));
    // "Mash feed" is (9 + 4) * 4 = 52 wide, and 68 + 2 + 52 = 122 stays within the 132 available,
    // so it joins the second row.
    EXPECT_EQ(t.Find(20502)->X, t.Find(20501)->X + 68 + 2);
    EXPECT_EQ(t.Find(20500)->Text, "Pelleted feed");
    EXPECT_EQ(t.Find(20500)->Cx, (13 + 4) * 4);
}

TEST_F(FormGenerator, RelationshipButtonsListsAndTheLookupTypeWarning) {
    // CUSTOMER covers the two ways of showing many rows: lookup type 2 gives a list on the form, 1
    // a button. ORDERS has two attributes sharing one relationship on page 1, and on page 0 a
    // relationship whose lookup type does not fit that page.
    EXPECT_EQ(Generate(R"(
name = RELS
entity CUSTOMER
caption = Customer
attribute CODE
label = Code
sqltype = VARCHAR(10)
length = 10
key = 1
relationship ORDERS
withent = ORDERS
caption = Orders
revname = CUSTOMER
primaryentname = CUSTOMER
foreignentname = ORDERS
tomany = 1
lookuptype = 2
relationship INVOICES
withent = ORDERS
caption = Invoices
revname = CUSTOMER
primaryentname = CUSTOMER
foreignentname = ORDERS
tomany = 1
lookuptype = 1
entity ORDERS
caption = Order
attribute NO
label = Number
sqltype = INTEGER
length = 6
key = 1
attribute CUST
label = Customer
sqltype = VARCHAR(10)
length = 10
foreignrelname = CUSTOMER
page = 1
primattrname = CODE
attribute CUST2
label = Customer again
sqltype = VARCHAR(10)
length = 10
foreignrelname = CUSTOMER
page = 1
primattrname = CODE
attribute AGENT
label = Agent
sqltype = VARCHAR(10)
length = 10
foreignrelname = AGENT
primattrname = CODE
relationship CUSTOMER
withent = CUSTOMER
revname = ORDERS
primaryentname = CUSTOMER
foreignentname = ORDERS
lookuptype = 13
relationship AGENT
withent = CUSTOMER
revname = ORDERS
primaryentname = CUSTOMER
foreignentname = ORDERS
lookuptype = 12
)"),
              0);
    // The small list of ORDERS (k 0) and the view button of INVOICES (k 1) on the customer form.
    TDecodedTemplate customer = Decoded("Edit_CUSTOMER");
    // Relationship controls have a base id plus the relationship's number k. The view button
    // stands above the list although INVOICES is declared after ORDERS.
    const TDecodedItem* view = customer.Find(13001);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Text, "Invoices");
    EXPECT_EQ(view->X, (360 - 3 * 114) / 2 + 4);
    // Key row ends at 16, divider to 23; view row at 25..37; list caption at 39.
    EXPECT_EQ(view->Y, 25);
    const TDecodedItem* caption = customer.Find(10000);
    EXPECT_EQ(caption->Text, "Orders:");
    EXPECT_EQ(caption->Y, 39);
    const TDecodedItem* list = customer.Find(14000);
    EXPECT_EQ(list->Class, "SysListView32");
    EXPECT_EQ(list->Y, 51);
    // The list runs from 4 to 320, one gap of 4 before the button column at 324.
    EXPECT_EQ(list->Cx, 324 - 4 - 4);
    EXPECT_EQ(list->Cy, 60);
    // O = (60 - 3 * 16 - 12) / 2 = 0: Add, Edit, Delete and the count 16 apart beside the list.
    std::vector<int> ys;
    for (int id : {15000, 16000, 17000, 18000})
        ys.push_back(customer.Find(id)->Y);
    // The count at 99 is 12 high and so ends at 111, level with the bottom of the list, 51 + 60.
    EXPECT_EQ(ys, (std::vector<int>{51, 67, 83, 99}));
    EXPECT_EQ(customer.Find(16000)->Text, "&Edit");
    EXPECT_EQ(customer.Find(15000)->X, 324);

    // Lookup type 13 on page 1: the first attribute of the relationship gets "?", the second nothing.
    TDecodedTemplate page1 = Decoded("Edit_ORDERS__1");
    const TDecodedItem* lookup = page1.Find(11000);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->Text, "?");
    EXPECT_EQ(lookup->Y, page1.Find(3001)->Y);
    // A button for CUST2 would carry the same id, because the id comes from the relationship and
    // not from the attribute; Find alone would not reveal the duplicate.
    EXPECT_EQ(page1.CountId(11000), 1);
    // Lookup type 12 fits no button on page 0: one warning at generation, and no button.
    TDecodedTemplate page0 = Decoded("Edit_ORDERS__0");
    // AGENT is relationship 1 of ORDERS, so a button for it would have one of these two ids.
    EXPECT_FALSE(page0.Find(11001));
    EXPECT_FALSE(page0.Find(12001));
    // Fatal, since the next lines index the first box. The exact count also shows that the warning
    // is not repeated for the second page.
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].Caption, "Database Model: Warning");
    EXPECT_EQ(boxes->Shown()[0].Text,
              "Relationship lookup type (page number) incorrect for relationship AGENT from "
              "ORDERS:AGENT\n\nRelationship button will not be displayed!");
}

TEST_F(FormGenerator, SettingsFromTheIniFileAreTakenAsTheyStandZeroIncluded) {
    std::string ini = MakeTestDir("screen") + "\\model.ini";
    {
        // The inner block closes the stream, so the text is on disk before the settings are read.
        std::ofstream out(ini);
        out << "[Screen Design]\r\nNorm_Height=0\r\nLeft_Gap=10\r\nInit_Dlg_X=-5\r\n";
    }
    ReadScreenDesignSettings(ini.c_str());
    // A zero in the file must count as a value and not as a missing key. Right_Gap, which the file
    // does not name, keeps its default of 4.
    EXPECT_EQ(ScreenDesign.Norm_Height, 0);
    EXPECT_EQ(ScreenDesign.Left_Gap, 10);
    EXPECT_EQ(ScreenDesign.Init_Dlg_X, -5);
    EXPECT_EQ(ScreenDesign.Right_Gap, 4);
    // Pins the number of keys, so adding or removing a setting means changing this line too.
    EXPECT_EQ(ScreenDesignKeyCount, 58);

    ScreenDesign.Init_Dlg_X = 30;
    EXPECT_EQ(Generate(TwoAttributes), 0);
    TDecodedTemplate t = Decoded("Edit_CUSTOMER");
    EXPECT_EQ(t.Find(2000)->Cy, 0);
    EXPECT_EQ(t.Find(3000)->Cy, 0);
    // Left_Gap is the x of the first label and of the first navigation button alike; both stood at
    // 4 with the default.
    EXPECT_EQ(t.Find(2000)->X, 10);
    EXPECT_EQ(t.Find(110)->X, 10);
}

TEST_F(FormGenerator, FieldHelpGivesEveryButtonTheHelpButtonClass) {
    // Both ends of the range are included. The classes are written into the templates, so they
    // have to be set before Generate.
    for (int n = FCC_PICTURE_FRAME; n <= FCC_GROUP_BOX; n++)
        FormControlClasses[n] = "QRNButton";
    EXPECT_EQ(Generate(TwoAttributes), 0);
    TDecodedTemplate t = Decoded("Edit_CUSTOMER");
    for (int id : {100, 2, 110, 200})
        EXPECT_EQ(t.Find(id)->Class, "QRNButton") << id;
    // Statics lie outside the replaced range and keep their predefined class.
    EXPECT_EQ(t.Find(2000)->Class, "#130");
}

TEST_F(FormGenerator, AnEntityWhoseIdsWouldBreakGetsNoFormAndOneWarning) {
    std::string text = "name = BIG\ncodelist YN\nitem Y\ntext = Yes\nitem N\ntext = No\n"
                       "entity GOOD\ncaption = Good\nattribute A\nlabel = A\nsqltype = INTEGER\n"
                       "entity WIDE\ncaption = Wide\n";
    // Only the last attribute, A92, has a code list. Radio item ids start at 20000 and step by 500
    // per attribute, as in the radio group test, so number 92 counted from 0 would need 20000 +
    // 46000 = 66000, above the 65535 that 16 bits hold.
    for (int i = 0; i < 93; i++)
        text += "attribute A" + std::to_string(i) + "\nlabel = A\nsqltype = INTEGER\n" +
                (i == 92 ? "codelistname = YN\n" : "");
    text += "entity OWN\ncaption = Own\nownform = Edit_OWN\nattribute A\nlabel = A\nsqltype = INTEGER\n";
    // The result counts the refused entity WIDE. OWN names its own form, so it gets no template
    // either, but that is neither counted nor warned about.
    EXPECT_EQ(Generate(text), 1);
    EXPECT_TRUE(FindFormTemplate("Edit_GOOD"));
    EXPECT_FALSE(FindFormTemplate("Edit_WIDE"));
    EXPECT_FALSE(FindFormTemplate("Edit_OWN"));
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].Caption, "Database Model: Warning");
    EXPECT_NE(boxes->Shown()[0].Text.find("The form of WIDE cannot be generated: attribute A92 is number 93"),
              std::string::npos)
        << boxes->Shown()[0].Text;
    // A second generation replaces the first: nothing is found twice or left over.
    EXPECT_EQ(GenerateFormTemplates(), 1);
    EXPECT_TRUE(FindFormTemplate("Edit_GOOD"));
    EXPECT_EQ(boxes->Shown().size(), 2u);
}
