// The combining wizard's list operations and list texts, without a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planning/programmelists.h"

using namespace report;

namespace {

void AddOrders(TProgrammeLists& lists, std::initializer_list<const char*> customers) {
    for (const char* customer : customers) {
        auto* item = new TProgrammeItem;
        item->Texts[CustNo] = customer;
        for (int i = 1; i < 9; ++i)
            item->Texts[i] = std::string(customer) + "." + std::to_string(i);
        lists.AddOrder(item);
    }
    lists.RebuildTexts();
}

std::vector<std::string> Customers(TListLink* list) {
    std::vector<std::string> customers;
    for (TListLink* node = list ? list->Next : nullptr; node; node = node->Next)
        customers.push_back(static_cast<TProgrammeItem*>(node)->Texts[CustNo]);
    return customers;
}

TEST(ProgrammeLists, ItemsMoveBetweenAndWithinTheListsInTheirOrder) {
    TProgrammeLists lists;
    AddOrders(lists, {"A", "B", "C", "D"});
    EXPECT_TRUE(lists.AddProduct(0));  // A
    EXPECT_TRUE(lists.AddProduct(0));  // B
    EXPECT_TRUE(lists.AddProduct(0));  // C
    EXPECT_FALSE(lists.AddProduct(1)); // only D is left
    EXPECT_FALSE(lists.AddProduct(-1));
    EXPECT_EQ(Customers(lists.Scheduled), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(lists.MoveUp(2));    // A C B
    EXPECT_TRUE(lists.MoveUp(1));    // C A B
    EXPECT_FALSE(lists.MoveUp(0));   // the first row stays
    EXPECT_FALSE(lists.MoveDown(2)); // the last row stays
    EXPECT_FALSE(lists.MoveDown(-1));
    EXPECT_EQ(Customers(lists.Scheduled), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_TRUE(lists.MoveDown(0)); // A C B
    EXPECT_EQ(Customers(lists.Scheduled), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_TRUE(lists.Remove(1)); // C goes back to the end of the orders
    EXPECT_FALSE(lists.Remove(5));
    EXPECT_EQ(Customers(lists.Scheduled), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Customers(lists.Current), (std::vector<std::string>{"D", "C"}));
    // The texts follow every change, each list from its title row.
    EXPECT_EQ(lists.ScheduledText, ProgrammeListText(lists.Scheduled));
    EXPECT_EQ(lists.CurrentText.substr(0, lists.CurrentText.find(';')),
              "Cust No\tOrder No\tOrder Date\tSeq No\tFamily Name\tFamily Type\tProduct Size\tPackage "
              "Size\tProduct Code");
    EXPECT_EQ(lists.CurrentText.substr(lists.CurrentText.find(';')),
              ";D\tD.1\tD.2\tD.3\tD.4\tD.5\tD.6\tD.7\tD.8;C\tC.1\tC.2\tC.3\tC.4\tC.5\tC.6\tC.7\tC.8");
}

TEST(ProgrammeLists, AValueCannotSplitARowOrACell) {
    TProgrammeLists lists;
    auto* item = new TProgrammeItem;
    item->Texts[CustNo] = "A;B";
    item->Texts[FamilyName] = "LAYER\tMASH";
    lists.AddOrder(item);
    std::string text = ProgrammeListText(lists.Current);
    EXPECT_EQ(text.substr(text.find(';') + 1), "A B\t\t\t\tLAYER MASH\t\t\t\t");
    // An empty list is its title row alone.
    EXPECT_EQ(ProgrammeListText(lists.Scheduled).find(';'), std::string::npos);
}

} // namespace
