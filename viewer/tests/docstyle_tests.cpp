// Styles, the style table and the items that find their style in it by name.
#include <gtest/gtest.h>

#include "docitem.h"
#include "docstyle.h"

namespace {

TEST(DocStyleTable, UnknownNamesFallBackToTheDefaultStyle) {
    TDocStyleTable table;
    EXPECT_EQ(table.GetStyle("x"), nullptr); // no styles yet
    table.Init("report");
    TDocStyle* standard = table.GetStyle("no such style");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->name, "default");
    EXPECT_EQ(standard->face, "Verdana");
    EXPECT_EQ(standard->size, 8);
    EXPECT_EQ(standard->spaceAfter, 3);
    EXPECT_EQ(standard->spaceBefore, 0);
    EXPECT_EQ(table.Find(nullptr), nullptr);
    EXPECT_EQ(table.Find("Default"), nullptr); // names are case-sensitive

    // A later style of the same name shadows the earlier; the fallback stays the first style ever added.
    TDocStyle first("heading");
    first.size = 10;
    TDocStyle second("heading");
    second.size = 14;
    table.Add(first);
    TDocStyle* stored = table.Add(second);
    EXPECT_EQ(table.Find("heading"), stored);
    EXPECT_EQ(table.GetStyle("heading")->size, 14);
    EXPECT_EQ(table.GetStyle("other"), standard);
}

TEST(DocStyleTable, AliasesResolveToTheEndOfTheChain) {
    TDocStyleTable table;
    table.Init("report");
    TDocStyle* target = table.Add(TDocStyle("target"));
    TDocStyle middle("middle");
    middle.aliasOf = target;
    TDocStyle* storedMiddle = table.Add(middle);
    TDocStyle top("top");
    top.aliasOf = storedMiddle;
    table.Add(top);
    EXPECT_EQ(table.GetStyle("top"), target);
    EXPECT_EQ(table.Resolve(nullptr), nullptr);
}

TEST(DocStyle, MergeTakesWhatIsSetAndNeverClearsFlags) {
    TDocStyle base("base");
    base.face = "Arial";
    base.size = 10;
    base.bold = 1;
    base.spaceAfter = 4;
    base.alignment = DocAlignRight;

    TDocStyle plain; // nothing set: nothing changes
    base.Merge(&plain);
    EXPECT_EQ(base.name, "base");
    EXPECT_EQ(base.face, "Arial");
    EXPECT_EQ(base.size, 10);
    EXPECT_EQ(base.bold, 1);
    EXPECT_EQ(base.alignment, DocAlignRight);
    base.Merge(nullptr);

    TDocStyle other("other");
    other.italic = 5;
    other.size = 12;
    other.spaceBefore = 2;
    other.attributeC = 9;
    other.aliasOf = &plain;
    TDocStyle merged = base += &other;
    EXPECT_EQ(merged.name, "other");
    EXPECT_EQ(merged.size, 12);
    EXPECT_EQ(merged.italic, 1);
    EXPECT_EQ(merged.bold, 1);
    EXPECT_EQ(merged.spaceBefore, 2);
    EXPECT_EQ(merged.spaceAfter, 4);
    EXPECT_EQ(merged.attributeC, 9);
    EXPECT_EQ(merged.aliasOf, nullptr);
    EXPECT_EQ(base.size, 12); // += merged into base too
}

TEST(DocStyle, BlackIsABackgroundOnceSet) {
    TDocStyle none;
    EXPECT_FALSE(none.HasBackground());
    TDocStyle black;
    black.SetBackground(0);
    EXPECT_TRUE(black.HasBackground());
    TDocStyle grey;
    grey.background = 0xEEEEEE; // set the way a plain record is filled
    EXPECT_TRUE(grey.HasBackground());

    // Merging carries a black background over a grey one; an unset one leaves it.
    grey.Merge(&black);
    EXPECT_TRUE(grey.HasBackground());
    EXPECT_EQ(grey.background, 0u);
    TDocStyle red;
    red.SetBackground(0x0000FF);
    red.Merge(&none);
    EXPECT_EQ(red.background, 0x0000FFu);
}

TEST(DocItem, PagesParentTheirElementsInOrderAndDeleteThem) {
    struct Counted : TDocItem {
        explicit Counted(int& deleted) : deleted(deleted) {}
        ~Counted() override { ++deleted; }
        int& deleted;
    };
    int deleted = 0;
    {
        TDocPage page("Summary");
        EXPECT_EQ(page.Kind(), DocKindPage);
        EXPECT_EQ(page.title, "Summary");
        TDocItem* items[3];
        for (auto*& item : items) {
            item = new Counted(deleted);
            EXPECT_EQ(page.AddBody(item), item);
            EXPECT_EQ(item->GetParent(), &page);
            EXPECT_EQ(item->GetRoot(), &page);
        }
        page.AddHeader(new Counted(deleted));
        page.AddFooter(nullptr); // null entries are skipped
        int position = 0;
        page.body.Each([&](TDocItem* item) { EXPECT_EQ(item, items[position++]); });
        EXPECT_EQ(page.GetStyle(), nullptr); // not under a document
        page.DeleteItems();
        EXPECT_EQ(deleted, 4);
        EXPECT_EQ(page.body.Count(), 3);
    } // the destructor does not free them again
    EXPECT_EQ(deleted, 4);

    TDocItem detached;
    EXPECT_EQ(detached.GetRoot(), &detached);
    EXPECT_EQ(detached.Kind(), DocKindPlain);
    detached.SetName("x");
    EXPECT_EQ(detached.GetName(), "x");
}

} // namespace
