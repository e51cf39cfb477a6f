// The in-memory model: what resolving fills in, what stops the program, and the per-entity lists.
#include <gtest/gtest.h>

#include <string>

#include "datamodel.h"
#include "errstatus.h"
#include "heapstr.h"
#include "model_fixture.h"

namespace {

using DataModelTest = ModelTest;

// Two entities linked both ways; rows below change one line of it.
const std::string LinkedModel = R"(
codelist KINDS
item K
entity PARENT
attribute ID
sqltype = INTEGER
key = 1
attribute KIND
sqltype = CHAR(1)
codelistname = KINDS
relationship CHILDREN
withent = CHILD
revname = PARENT
primaryentname = PARENT
foreignentname = CHILD
tomany = 1
entity CHILD
attribute ID
sqltype = INTEGER
attribute PARENT_ID
sqltype = INTEGER
foreignrelname = PARENT
primattrname = ID
relationship PARENT
withent = PARENT
revname = CHILDREN
primaryentname = PARENT
foreignentname = CHILD
)";

// Changes the first occurrence only, which matters because LinkedModel repeats lines:
// "primaryentname = PARENT" stands in both relationships, and just the one under CHILDREN is
// changed. A text that is not found fails the test but comes back unchanged, so a mistyped row is
// reported here and not only as a puzzling load result. EXPECT is used because GoogleTest's ASSERT
// macros cannot be used in a function that returns a value.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(DataModelTest, ResolvingLinksNamesWithoutRegardToCase) {
    // The one lower-case reference is enough to show that primattrname is matched without regard
    // to case, since the attribute itself is declared as ID.
    TLoadOutcome outcome = LoadText(Replace(LinkedModel, "primattrname = ID", "primattrname = id"));
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    TEntity* parent = DataModel.FindEntity("parent");
    TEntity* child = DataModel.FindEntity("Child");
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(parent->relationships[0].withentity, child);
    // The two relationships must point at each other, and at the very elements inside the
    // entities' arrays, so the addresses are compared and not the names.
    EXPECT_EQ(parent->relationships[0].reverse, &child->relationships[0]);
    EXPECT_EQ(child->relationships[0].reverse, &parent->relationships[0]);
    EXPECT_EQ(parent->attributes[1].codelist, DataModel.FindCodeList("kinds"));
    EXPECT_EQ(child->attributes[1].foreignrel, &child->relationships[0]);
    EXPECT_EQ(child->attributes[1].primattr, &parent->attributes[0]);
    EXPECT_EQ(parent->FindAttribute("kind"), &parent->attributes[1]);
    EXPECT_EQ(parent->FindRelationship("CHILDREN"), &parent->relationships[0]);
    EXPECT_EQ(parent->FindAttribute("NONE"), nullptr);
    EXPECT_EQ(DataModel.FindEntity("NONE"), nullptr);
}

TEST_F(DataModelTest, WhatDoesNotResolveEndsTheProgram) {
    // Each row breaks one reference and leaves the rest good, so the message tells which lookup
    // stopped the load. In the revname row CHILDREN does exist, but on PARENT; the reverse is
    // looked for on the withent entity CHILD, which has only PARENT. In the last row PARENT_ID
    // becomes a shadow with no real attribute of that name beside it.
    struct Row {
        std::string from, to, message;
    } rows[] = {
        {"sqltype = CHAR(1)", "sqltype = DATETIME", "Invalid SQL data type encountered"},
        {"sqltype = CHAR(1)", "sqltype = VARCHAR", "Invalid SQL data type encountered"},
        {"withent = CHILD", "withent = ORPHAN", "Could not find entity for withent"},
        {"primaryentname = PARENT", "primaryentname = NOBODY", "Could not find entity for primaryentname"},
        {"foreignentname = CHILD", "foreignentname = NOBODY", "Could not find entity for foreignentname"},
        {"revname = PARENT", "revname = CHILDREN", "Could not find relationship for revname"},
        {"codelistname = KINDS", "codelistname = SORTS", "Could not find code list for codelistname"},
        {"foreignrelname = PARENT", "foreignrelname = MOTHER",
         "Could not find relationship for foreignrelname"},
        {"primattrname = ID", "primattrname = KEY", "Could not find attribute for primattrname"},
        {"attribute PARENT_ID\n", "attribute PARENT_ID\nshadow = 1\n",
         "Real attribute non-existent for shadow attribute: PARENT_ID"},
    };
    for (const Row& row : rows) {
        TLoadOutcome outcome = LoadText(Replace(LinkedModel, row.from, row.to));
        EXPECT_TRUE(outcome.fatal) << row.to;
        EXPECT_EQ(outcome.exitCode, 1) << row.to;
        EXPECT_EQ(outcome.caption, "ERROR") << row.to;
        EXPECT_EQ(outcome.message, row.message) << row.to;
    }
}

TEST_F(DataModelTest, AnExpressionThatDoesNotCompileEndsTheProgramNamingItsPlace) {
    // "BAD +" lacks its right-hand operand, so it fails to compile wherever it is put. The four
    // rows put it in a validation, a default value, a default at store and a where clause, and the
    // prefix shows which of them was being compiled.
    struct Row {
        std::string from, to, prefix;
    } rows[] = {
        {"attribute KIND\n", "attribute KIND\nvalidation = BAD +\n",
         "Invalid Validation for attribute KIND of entity PARENT: "},
        {"attribute KIND\n", "attribute KIND\ndefaultvalue = BAD +\n",
         "Invalid Default Value for attribute KIND of entity PARENT: "},
        {"attribute KIND\n", "attribute KIND\ndefaultatstore = BAD +\n",
         "Invalid Default at Store for attribute KIND of entity PARENT: "},
        {"tomany = 1\n", "tomany = 1\nwhereclause = BAD +\n",
         "Invalid Validation for where clause of relationship PARENT:CHILDREN "},
    };
    for (const Row& row : rows) {
        TLoadOutcome outcome = LoadText(Replace(LinkedModel, row.from, row.to));
        // ASSERT rather than EXPECT: without a fatal load there would be no expression message to
        // compare with.
        ASSERT_TRUE(outcome.fatal) << row.to;
        EXPECT_FALSE(ExpressionErrorStatus.IsClear()) << row.to;
        // The message is the place, then the expression language's own message (cut to 199 characters).
        EXPECT_EQ(outcome.message, (row.prefix + ExpressionErrorStatus.GetMessage()).substr(0, 199))
            << row.to;
    }
}

TEST_F(DataModelTest, ShadowsFindTheirRealAttribute) {
    TLoadOutcome outcome = LoadText(R"(
entity E
attribute AMOUNT
sqltype = INTEGER
shadow = 1
defaultvalue = 1
attribute amount
sqltype = INTEGER
attribute AMOUNT
sqltype = INTEGER
shadow = 1
)");
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    TEntity& e = DataModel.entities[0];
    // Attribute 0 shares its name with attribute 1, yet its default value keeps it from being
    // linked. Attribute 1 is real and so links to nothing. Attribute 2 is a shadow without a
    // default: it passes over the shadow at index 0 and finds "amount" at index 1, whatever the
    // letter case.
    EXPECT_EQ(e.attributes[0].realattr, -1); // a shadow with a default value is calculated
    EXPECT_EQ(e.attributes[1].realattr, -1);
    EXPECT_EQ(e.attributes[2].realattr, 1);
    EXPECT_NE(e.attributes[0].defaultexpr, nullptr);
}

TEST_F(DataModelTest, PagesDecideTheNumberOfFormTemplates) {
    // Pages 0 to 2 and lookup types 11 and 32: highest page 3, five templates, or one with a form of its
    // own; a single-page entity adds one.
    std::string text = R"(
entity PAGED
attribute A
sqltype = INTEGER
attribute B
sqltype = INTEGER
page = 1
attribute C
sqltype = INTEGER
page = 2
relationship R1
withent = PAGED
revname = R1
primaryentname = PAGED
foreignentname = PAGED
lookuptype = 11
relationship R2
withent = PAGED
revname = R1
primaryentname = PAGED
foreignentname = PAGED
lookuptype = 32
entity PLAIN
attribute A
sqltype = INTEGER
)";
    ASSERT_EQ(LoadText(text).result, 1);
    // The attributes reach page 2 at most, so the 3 comes from the lookup relationships.
    EXPECT_EQ(DataModel.entities[0].highestpage, 3);
    EXPECT_EQ(DataModel.entities[1].highestpage, 0);
    // The count is a sum over the entities: five for PAGED and one for PLAIN.
    EXPECT_EQ(DataModel.templatecount, 5 + 1);
    ASSERT_EQ(LoadText(Replace(text, "entity PAGED\n", "entity PAGED\nownform = X\n")).result, 1);
    // A form of its own brings PAGED down from five to one. The result is 2 and not 8, so loading
    // again starts the count afresh instead of adding to the 6 from the first load.
    EXPECT_EQ(DataModel.templatecount, 1 + 1);
}

TEST_F(DataModelTest, MandatoryMarkingFollowsThePicture) {
    struct Row {
        const char* picture;
        // The marking is hidden when F or E stands among the letters directly after "@": "@FM" and
        // "@E" give 0 for a mandatory attribute. An F after a space ("@M F") or without the "@"
        // ("F") is not such a letter, and the marking stays.
        int mandatory, shown;
    } rows[] = {{"", 1, 1},     {"@M", 1, 1}, {"@FM", 1, 0}, {"@E", 1, 0},
                {"@M F", 1, 1}, {"@F", 0, 0}, {"F", 1, 1}};
    for (const Row& row : rows) {
        std::string text =
            "entity E\nattribute A\nsqltype = INTEGER\nmandatory = " + std::to_string(row.mandatory) +
            "\npicture = \"" + row.picture + "\"\n";
        ASSERT_EQ(LoadText(text).result, 1);
        EXPECT_EQ(DataModel.entities[0].attributes[0].mandatoryshown, row.shown) << row.picture;
    }
}

TEST_F(DataModelTest, ResetAfterStoreReadsTheEntitysOption) {
    struct Row {
        const char* options;
        int expected;
    } rows[] = {
        {"option RESET:E\nvalue = yes\n", 1},
        {"option reset:e\nvalue = Y\n", 1},
        {"option RESET:E\nvalue = No\n", 0},
        {"option RESET:E\nvalue = \"\"\n", 0},
        {"option RESET:EE\nvalue = Y\n", 0},
        {"", 0},
        {"option RESET:E\nvalue = n\noption RESET:E\nvalue = y\n", 0}, // the first option of the name counts
    };
    for (const Row& row : rows) {
        // Each load must replace the options of the row before. As the first option of a name
        // counts, a leftover "yes" from the first row would otherwise turn the later "No" row into
        // 1. The RESET:EE row shows that the entity name has to match whole, not just at its
        // start.
        ASSERT_EQ(LoadText(std::string("entity E\n") + row.options).result, 1);
        EXPECT_EQ(DataModel.entities[0].ResetAfterStore(), row.expected) << row.options;
    }
}

TEST_F(DataModelTest, RefreshAndDependentListsHoldEachLinkOnce) {
    ASSERT_EQ(LoadText("entity E\nentity F\n").result, 1);
    TEntity& e = DataModel.entities[0];
    // An entity is never listed as its own dependent, so this call must change nothing.
    e.AddDependentEntity(&e);
    EXPECT_EQ(e.dependentcount, 0);

    TEntity others[12];
    for (TEntity& other : others) {
        // Every entity is added twice in a row, so the count below is 12 and not 24. The entries
        // keep the order in which they were first added.
        e.AddDependentEntity(&other);
        e.AddDependentEntity(&other);
    }
    ASSERT_EQ(e.dependentcount, 12); // the list grew past its first ten places and kept every entry
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(e.dependents[i], &others[i]);
    EXPECT_EQ(e.HasDependentEntity(&others[11]), 1);
    EXPECT_EQ(e.HasDependentEntity(&DataModel.entities[1]), 0);

    TRelationship rels[11];
    for (TRelationship& rel : rels)
        e.AddRefreshRelationship(&rel);
    // The fourth relationship is already listed, so the count stays at 11.
    e.AddRefreshRelationship(&rels[3]);
    EXPECT_EQ(e.refreshcount, 11);
    EXPECT_EQ(e.HasRefreshRelationship(&rels[10]), 1);
}

} // namespace
