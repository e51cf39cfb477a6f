// The stock on hand report's quantities and its list of package-size columns.
#include <gtest/gtest.h>

#include <vector>

#include "stock_sales/stocktotals.h"

using namespace report;

namespace {

std::vector<int> Walk(const TItemList& list) {
    std::vector<int> values;
    for (TItemListCursor cursor = list.CursorAtHead(); cursor.Value(); cursor.StepForward())
        values.push_back(*cursor.Value());
    return values;
}

TEST(StockTotals, BalanceLeavesOnHoldOutAndAddTakesTheColumnsBothHave) {
    TStockTotals run;
    run.SetColumnCount(2);
    run.Produced = 1000;
    run.Allocated = 300;
    run.Returned = 50;
    run.OnHold = 400;
    run.Adjusted = -20;
    run.Reused = 30;
    run.ProductionCost = 12.5;
    run.Columns[1] = 600;
    EXPECT_DOUBLE_EQ(run.Balance(), 600);

    TStockTotals group;
    group.SetColumnCount(3);
    group.Columns[2] = 7;
    group.Add(run);
    group.Add(run);
    EXPECT_DOUBLE_EQ(group.Balance(), 1200);
    EXPECT_DOUBLE_EQ(group.OnHold, 800);
    EXPECT_DOUBLE_EQ(group.ProductionCost, 25);
    EXPECT_DOUBLE_EQ(group.Columns[1], 1200);
    EXPECT_DOUBLE_EQ(group.Columns[2], 7);  // the run has no third column

    group.Clear();
    EXPECT_DOUBLE_EQ(group.Balance(), 0);
    EXPECT_DOUBLE_EQ(group.Columns[1], 0);
    EXPECT_EQ(group.ColumnCount, 3);
}

TEST(StockTotals, PackageSizesFortyThenTwentyFive) {
    TItemList sizes;
    sizes.Append(40);
    sizes.Append(25);
    EXPECT_EQ(Walk(sizes), (std::vector<int>{40, 25}));
    // A run of size 25 with a balance of 100 shows it under the second column, 4 packages in feed form.
    EXPECT_EQ(PackageColumn(sizes, 25), 1);
    EXPECT_EQ(PackageColumn(sizes, 40), 0);
    EXPECT_EQ(PackageColumn(sizes, 15), -1);
    EXPECT_DOUBLE_EQ(PackageQuantity(100, 25, true), 4);
    EXPECT_DOUBLE_EQ(PackageQuantity(100, 25, false), 100);
    // Size 0 has no column even when a run of size 0 made one.
    sizes.Append(0);
    EXPECT_EQ(PackageColumn(sizes, 0), -1);
    EXPECT_DOUBLE_EQ(PackageQuantity(100, 0, true), 100);
}

TEST(ItemList, CursorsWalkBothWaysAndClearFreesTheChain) {
    TItemList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.CursorAtHead().Value(), nullptr);
    list.Append(2);
    list.Append(3);
    list.InsertAtHead(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3}));

    TItemListCursor back = list.CursorAtTail();
    std::vector<int> reversed;
    for (; back.Value(); back.StepBack())
        reversed.push_back(*back.Value());
    EXPECT_EQ(reversed, (std::vector<int>{3, 2, 1}));
    // Stepping back off the head stands before it; one step forward is the head again.
    EXPECT_EQ(back, list.CursorBeforeHead());
    back.StepForward();
    EXPECT_EQ(back, list.CursorAtHead());

    TItemListCursor after = list.CursorAfterTail();
    after.StepBack();
    EXPECT_EQ(after, list.CursorAtTail());
    TItemListCursor copy;
    copy = after;
    EXPECT_FALSE(copy != after);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    for (int i = 0; i < 100000; ++i)  // a long chain is released without deep recursion
        list.Append(i);
}

}  // namespace
