// The document lists: ends, iteration both ways, clearing without touching what pointers point to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doclist.h"

namespace {

template <class T> std::vector<T> Forward(const TDocList<T>& list) {
    std::vector<T> seen;
    for (auto it = list.Begin(); it != list.End(); it.Forward())
        seen.push_back(it.Value());
    return seen;
}

template <class T> std::vector<T> Backward(const TDocList<T>& list) {
    std::vector<T> seen;
    for (auto it = list.Last(); it != list.BeforeBegin(); it.Back())
        seen.push_back(it.Value());
    return seen;
}

// In an empty list the first, last, past-the-end and before-the-first positions all compare equal,
// so a loop in either direction ends before its first step.
TEST(DocList, EmptyListHasOneNullPosition) {
    TDocList<int> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Begin() == list.End());
    EXPECT_TRUE(list.Last() == list.BeforeBegin());
    EXPECT_TRUE(list.Begin() == list.Last());
    EXPECT_EQ(list.Begin().Current(), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Forward(list).empty());
}

TEST(DocList, OneElementBeginIsLastAndStepsReachTheEnds) {
    TDocList<int> list;
    list.PushBack(7);
    EXPECT_TRUE(list.Begin() == list.Last());
    auto it = list.Begin();
    // The step moves the iterator itself and its result can be compared at once; the loops above
    // rely on the first, this check on the second.
    EXPECT_TRUE(it.Forward() == list.End());
    auto back = list.Last();
    EXPECT_TRUE(back.Back() == list.BeforeBegin());
    EXPECT_FALSE(list.Begin() == list.End());
}

TEST(DocList, PushesAtBothEndsKeepOrderAndCount) {
    TDocList<std::string> list;
    // Each push returns the new number of elements.
    EXPECT_EQ(list.PushFront("b"), 1);
    EXPECT_EQ(list.PushBack("c"), 2);
    EXPECT_EQ(list.PushFront("a"), 3);
    EXPECT_EQ(list.PushBack("d"), 4);
    EXPECT_EQ(Forward(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Backward(list), (std::vector<std::string>{"d", "c", "b", "a"}));
    EXPECT_EQ(list.Head()->GetPrevious(), nullptr);
    EXPECT_EQ(list.Tail()->GetNext(), nullptr);
    // Values are writable in place through an iterator.
    list.Begin().Value() = "A";
    EXPECT_EQ(list.Head()->Value(), "A");
}

// Counts the living objects; the copy constructor has to count too, or the list's copies would
// lower the number when destroyed without having raised it.
struct Tracked {
    static int alive;
    Tracked() { ++alive; }
    Tracked(const Tracked&) { ++alive; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

TEST(DocList, ClearFreesCopiesButNotWhatPointersPointTo) {
    {
        TDocList<Tracked> byValue;
        Tracked original;
        for (int i = 0; i < 3; ++i)
            byValue.PushBack(original);
        EXPECT_EQ(Tracked::alive, 4);
        byValue.Clear();
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_TRUE(byValue.IsEmpty());
    }
    EXPECT_EQ(Tracked::alive, 0);

    Tracked* pointed = new Tracked;
    {
        TDocList<Tracked*> pointers;
        // The same pointer goes in twice, so a list that deleted what it points to would do so
        // twice; the count must still be 1 after the list is gone.
        pointers.PushBack(pointed);
        pointers.PushBack(pointed);
    }
    EXPECT_EQ(Tracked::alive, 1);
    delete pointed;
}

// Freeing nodes by recursion would take a stack frame for each of the 500000 nodes; the list has
// to free them in a loop.
TEST(DocList, LongListClearsWithoutDeepRecursion) {
    TDocList<int> list;
    for (int i = 0; i < 500000; ++i)
        list.PushBack(i);
    EXPECT_EQ(list.Count(), 500000);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Head(), nullptr);
}

TEST(DocList, NodeWithoutOwnedFlagFreesOnlyItself) {
    // The temporaries are gone at the end of each statement, so just the two copies in the nodes
    // count; deleting the first must not follow its link to the second.
    auto* first = new TDocListNode<Tracked>(Tracked());
    auto* second = new TDocListNode<Tracked>(Tracked());
    first->SetNext(second);
    second->SetPrevious(first);
    EXPECT_EQ(Tracked::alive, 2);
    delete first;
    EXPECT_EQ(Tracked::alive, 1);
    delete second;
    EXPECT_EQ(Tracked::alive, 0);
}

} // namespace
