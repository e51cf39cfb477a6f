/*
 * Checks how an attribute's type, code list and picture flags decide its control, how wide that
 * control comes out, how options give a form its position, page titles and run buttons, and which
 * models are reported because of their control ids. Each test that needs a model writes it as
 * text, loads it through the fixture and looks the entity up in the shared DataModel. The
 * Attribute helper and CodeLists supply the text for the first two tests, while the others write
 * their own. The expected widths and positions rest on ScreenDesign holding its defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "attrkind.h"
#include "datamodel.h"
#include "formoptions.h"
#include "model_fixture.h"
#include "screendesign.h"

namespace {

// One attribute per line: name, SQL type, code list (or -), picture (or -), derived, shadow.
std::string Attribute(const char* name, const char* type, const char* codelist, const char* picture,
                      int derived = 0, int shadow = 0, const char* label = "Label") {
    // The leading newline lets an attribute follow text that does not end in one. The length is 10
    // whatever the SQL type says, which the width test has to make up for.
    std::string text =
        std::string("\nattribute ") + name + "\nlabel = " + label + "\nsqltype = " + type + "\nlength = 10\n";
    if (std::string(codelist) != "-")
        text += std::string("codelistname = ") + codelist + "\n";
    if (std::string(picture) != "-")
        text += std::string("picture = ") + picture + "\n";
    if (derived)
        text += "derived = 1\n";
    if (shadow)
        text += "shadow = 1\n";
    return text;
}

// Carries the model's name line, so it goes first in the text. The item texts have 6, 8 and 9
// characters, and the width expected for a radio group is computed from these.
const char* const CodeLists = R"(
name = KINDS
codelist STATUS
item A
text = Active
item I
text = Inactive
item S
text = Suspended
)";

class ControlKind : public ModelTest {};

} // namespace

TEST_F(ControlKind, OneClassifierDecidesForTheGeneratorAndTheForm) {
    struct Row {
        const char* name;
        const char* type;
        const char* codelist;
        const char* picture;
        int derived, shadow;
        TAttrControlKind kind;
    } rows[] = {
        {"PLAIN", "VARCHAR(10)", "-", "-", 0, 0, TAttrControlKind::Edit},
        {"DATEV", "DATE", "-", "-", 0, 0, TAttrControlKind::Edit},
        {"DERIVED", "INTEGER", "-", "-", 1, 0, TAttrControlKind::ReadOnly},
        {"SHADOWV", "VARCHAR(10)", "-", "@L", 0, 1, TAttrControlKind::ReadOnly},
        {"FLAG", "BIT", "-", "-", 0, 0, TAttrControlKind::CheckBox},
        {"DERIVEDFLAG", "BIT", "-", "-", 1, 0, TAttrControlKind::CheckBox},
        {"TEXTLIST", "CHAR(1)", "STATUS", "-", 0, 0, TAttrControlKind::DropDownList},
        {"TEXTEDITABLE", "CHAR(1)", "STATUS", "@E", 0, 0, TAttrControlKind::EditableCombo},
        {"TEXTGROUP", "CHAR(1)", "STATUS", "@G", 0, 0, TAttrControlKind::RadioGroup},
        {"NUMBERGROUP", "INTEGER", "STATUS", "-", 0, 0, TAttrControlKind::RadioGroup},
        {"NUMBERLIST", "INTEGER", "STATUS", "@M", 0, 0, TAttrControlKind::DropDownList},
        // Both tests of the two descriptions hold: M wins, the form reads the combo box it shows.
        {"MANDG", "CHAR(1)", "STATUS", "@MG", 0, 0, TAttrControlKind::DropDownList},
        {"NUMBERMANDG", "INTEGER", "STATUS", "@GME", 0, 0, TAttrControlKind::EditableCombo},
        // R keeps a numeric code list from the radio rule, but without M nothing else claims it.
        {"NUMBERR", "INTEGER", "STATUS", "@R", 0, 0, TAttrControlKind::RadioGroup},
        {"BITLIST", "BIT", "STATUS", "-", 0, 0, TAttrControlKind::RadioGroup},
        {"DERIVEDLIST", "CHAR(1)", "STATUS", "-", 1, 0, TAttrControlKind::DropDownList},
        // Flags count only before the first blank of a picture that starts with "@".
        {"LATEFLAG", "INTEGER", "STATUS", "@Z M", 0, 0, TAttrControlKind::RadioGroup},
    };
    // A shadow shows the value of the real attribute of its name, here the first one.
    std::string text =
        std::string(CodeLists) + "\nentity E\ncaption = E\n" + Attribute("SHADOWV", "VARCHAR(10)", "-", "-");
    for (const Row& row : rows)
        text += Attribute(row.name, row.type, row.codelist, row.picture, row.derived, row.shadow);
    TLoadOutcome loaded = LoadText(text);
    // Stops the test here when loading fails, with the loader's message, before the entity pointer
    // is used.
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    TEntity* entity = DataModel.FindEntity("E");
    for (const Row& row : rows) {
        // The row's position in the array gives the attribute's index, plus one for the real
        // SHADOWV placed in front: PLAIN, row 0, is attribute 1. This needs the loop variable to
        // be a reference, as a copy has no place in the array. Going by index also tells the two
        // attributes named SHADOWV apart.
        const TAttribute* attr = &entity->attributes[&row - rows + 1];
        TAttrControlKind kind = AttributeControlKind(attr);
        // Cast to int so that a failure prints two readable numbers.
        EXPECT_EQ(static_cast<int>(kind), static_cast<int>(row.kind)) << row.name;
        // The generator's tests are views of the same answer.
        EXPECT_EQ(IsComboAttribute(attr), IsDropDownListAttribute(attr) || IsEditableComboAttribute(attr));
        EXPECT_EQ(IsRadioGroupAttribute(attr), kind == TAttrControlKind::RadioGroup) << row.name;
        EXPECT_EQ(HasLabel(attr), kind != TAttrControlKind::CheckBox && kind != TAttrControlKind::RadioGroup);
    }
}

TEST_F(ControlKind, NaturalWidthsOfValueControls) {
    std::string text = std::string(CodeLists) + "\nentity E\ncaption = E\n" +
                       Attribute("CODE", "VARCHAR(10)", "-", "-") +       // (10 + 2) * 4
                       Attribute("LONGTEXT", "VARCHAR(200)", "-", "-") +  // capped at 288
                       Attribute("LIST", "CHAR(1)", "STATUS", "-") +      // (10 + 4) * 4
                       Attribute("EDITABLE", "CHAR(1)", "STATUS", "@E") + // (10 + 6) * 4
                       Attribute("WHEN", "DATE", "-", "-") + Attribute("WHENCALC", "DATE", "-", "-", 1) +
                       Attribute("AT", "TIME", "-", "-") +
                       Attribute("TICK", "BIT", "-", "-", 0, 0, "Paid") + // (4 + 4) * 4
                       Attribute("GROUP", "INTEGER", "STATUS", "-");      // see below
    ASSERT_EQ(LoadText(text).result, 1);
    // LONGTEXT's length is set by the helper to 10: give it a long one here.
    TEntity* entity = DataModel.FindEntity("E");
    // With 200 characters the width would be (200 + 2) * 4 = 808, far over the cap. With the
    // helper's 10 it would be 48, and the cap would go untested.
    entity->FindAttribute("LONGTEXT")->length = 200;
    struct Row {
        const char* name;
        int width;
    } rows[] = {
        {"CODE", 48},
        {"LONGTEXT", 288},
        {"LIST", 56},
        {"EDITABLE", 64},
        {"WHEN", 65},
        {"WHENCALC", 50},
        {"AT", 55},
        {"TICK", 32},
        // Active (6+4)*4=40, Inactive 48, Suspended 52, two gaps of 2, twice the inner margin 4.
        {"GROUP", 40 + 2 + 48 + 2 + 52 + 8},
    };
    // 360 is the default Norm_Dlg_Width, so the 152 units expected for GROUP fit. The 60 tried
    // afterwards leaves 60 - 4 - 4 = 52, exactly the width of Suspended, (9 + 4) * 4.
    for (const Row& row : rows)
        EXPECT_EQ(ValueControlWidth(entity->FindAttribute(row.name), 360), row.width) << row.name;
    // In a narrow dialog the group stops at the dialog's inner width once the items no longer fit.
    EXPECT_EQ(ValueControlWidth(entity->FindAttribute("GROUP"), 60), 60 - 8);
}

TEST_F(ControlKind, PictureRectanglesAndOptions) {
    struct Row {
        const char* picture;
        int x, y, cx, cy;
    } rows[] = {
        {"@P,10,20,30,40", 10, 20, 30, 40}, {"@P,5", 5, 0, 0, 0}, {"@P", 0, 0, 0, 0}, {"", 0, 0, 0, 0}};
    for (const Row& row : rows) {
        // Starting at -1 shows that the parser writes all four values: numbers the picture leaves
        // out must come back as 0, not stay as they were.
        int x = -1, y = -1, cx = -1, cy = -1;
        ParsePictureRect(row.picture, &x, &y, &cx, &cy);
        EXPECT_EQ(x, row.x) << row.picture;
        EXPECT_EQ(y, row.y) << row.picture;
        EXPECT_EQ(cx, row.cx) << row.picture;
        EXPECT_EQ(cy, row.cy) << row.picture;
    }

    // CUSTX and its option stand before those of CUST, so a lookup that compared only the
    // beginning of the name would take the wrong one. The option names mix upper and lower case on
    // purpose: xy:cust, Cust and CUST all have to reach the same entity.
    ASSERT_EQ(LoadText(R"(
name = OPTS
entity CUST
caption = Customer
attribute ID
label = Id
sqltype = INTEGER
entity CUSTX
caption = Other
attribute ID
label = Id
sqltype = INTEGER
option XY:CUSTX
value = 1,1
option xy:cust
value = ,40
option XY:CUST
value = 100
option PAGE:cust:2
value = &More && more
option RUN:Cust:3
value = Print labels
option RUN:CUSTX:4
value = Not mine
option RUN:CUST
value = No number
option run:cust:1
value = Second
)")
                  .result,
              1);
    TEntity* cust = DataModel.FindEntity("CUST");
    int x, y;
    // The value ",40" leaves x empty, so x falls back to the Init_Dlg_X default of 30 while y is
    // 40. Had the later XY:CUST counted, x would be 100.
    FormPosition(&DataModel, cust, 0, &x, &y); // the first matching option only; "XY:CUSTX" is another's
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // Page 2 moves right by twice the Sec_Page_Cascade_X_Off default of 4, from 1 to 9; y does not
    // move with the page number.
    FormPosition(&DataModel, DataModel.FindEntity("CUSTX"), 2, &x, &y);
    EXPECT_EQ(x, 1 + 2 * 4);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(PageTemplateTitle(&DataModel, cust, 0), "Customer");
    EXPECT_EQ(PageTemplateTitle(&DataModel, cust, 2), "Customer: More  more");
    EXPECT_EQ(PageTemplateTitle(&DataModel, cust, 1), "Customer: (Secondary Page 1)");
    std::vector<TRunButton> runs = EntityRunButtons(&DataModel, cust);
    // Of the four RUN options, the one for CUSTX and the one without a number fall away. The other
    // two keep the file's order, 3 before 1, and are not sorted. The size is asserted because the
    // lines below index the vector.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Number, 3);
    EXPECT_EQ(runs[0].Text, "Print labels");
    EXPECT_EQ(runs[1].Number, 1);
}

TEST_F(ControlKind, ModelsWhoseControlIdsWouldCollideOrOverflowAreNamed) {
    // An entity with `count` attributes of which the one at `radioAt` is a radio group of `items` items.
    auto entity = [](int count, int radioAt, int items, const std::string& extra = "") {
        std::string text = "name = IDS\ncodelist L\n";
        for (int j = 0; j < items; j++)
            text += "item " + std::to_string(j) + "\ntext = t\n";
        text += "entity E\ncaption = E\n";
        // A radioAt of -1 matches no index, so no attribute gets the code list.
        for (int i = 0; i < count; i++)
            text += "attribute A" + std::to_string(i) + "\nlabel = A\nsqltype = INTEGER\n" +
                    (i == radioAt ? "codelistname = L\n" : "");
        return text + extra;
    };
    // Most rows stand on either side of a limit: 35 and 36 items at index 91, index 91 and 92 for
    // a group, 500 and 501 items, 1000 and 1001 attributes, RUN 49 and 50, page 19 and 20. The
    // messages number attributes from 1, so A92 is number 93. Pages count from 0, so page 19 is
    // the twentieth.
    struct Row {
        const char* what;
        std::string text;
        const char* problem; // part of the message, or "" for none
    } rows[] = {
        {"radio group at index 91, 35 items", entity(92, 91, 35), ""},
        {"radio group at index 91, 36 items", entity(92, 91, 36), "would pass 65534"},
        {"radio group at index 92", entity(93, 92, 1), "attribute A92 is number 93"},
        {"radio group of 500 items", entity(1, 0, 500), ""},
        {"radio group of 501 items", entity(1, 0, 501), "has 501 items"},
        {"1000 attributes", entity(1000, -1, 0), ""},
        {"1001 attributes", entity(1001, -1, 0), "attribute A1000 is number 1001"},
        {"RUN 49", entity(1, -1, 0, "option RUN:E:49\nvalue = x\n"), ""},
        {"RUN 50", entity(1, -1, 0, "option RUN:E:50\nvalue = x\n"), "needs a number from 0 to 49"},
        {"RUN twice", entity(1, -1, 0, "option RUN:E:2\nvalue = x\noption RUN:E:2\nvalue = y\n"),
         "two RUN buttons"},
        {"RUN without number", entity(1, -1, 0, "option RUN:E:first\nvalue = x\n"), "needs a number"},
        {"page 19", entity(1, -1, 0) + "attribute P\nlabel = P\nsqltype = INTEGER\npage = 19\n", ""},
        {"page 20", entity(1, -1, 0) + "attribute P\nlabel = P\nsqltype = INTEGER\npage = 20\n",
         "at most 20 pages"},
    };
    for (const Row& row : rows) {
        // Loading must succeed even for the rows with a problem: it is FormControlIdProblem that
        // finds it, not the loader.
        ASSERT_EQ(LoadText(row.text).result, 1) << row.what;
        std::string problem = FormControlIdProblem(&DataModel, DataModel.FindEntity("E"));
        // The empty case needs its own comparison, because searching for an empty string succeeds
        // in any message and would let an unexpected problem pass.
        if (row.problem[0] == '\0')
            EXPECT_EQ(problem, "") << row.what;
        else
            EXPECT_NE(problem.find(row.problem), std::string::npos) << row.what << ": " << problem;
    }
}
