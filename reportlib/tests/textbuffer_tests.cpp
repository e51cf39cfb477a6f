// The report library's text value: exact growth, kept capacities, deep copies, the guarded index
// operations, number forms and comparisons.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "textbuffer.h"

using report::TTextBuffer;

// Checks the buffer behaviour of the text value through its contents, capacities and raw pointers.
// Capacity counts the terminator, so an empty text reports 1 and "ab" reports 3. Pointers are
// compared where contents alone could not tell a deep copy or the shared empty text from a fresh
// block. The tests are independent of each other, but the steps inside one build on the value left
// by the step before.
TEST(TextBuffer, GrowsExactlyAndKeepsScratchCapacity) {
    TTextBuffer text;
    EXPECT_STREQ(text.GetText(), "");
    EXPECT_EQ(text.Capacity(), 1);
    text += "ab";
    EXPECT_EQ(text.Capacity(), 3);
    text += "c";
    EXPECT_EQ(text.Capacity(), 4);
    EXPECT_STREQ(text.GetText(), "abc");

    TTextBuffer scratch(8192);
    // A shorter text leaves the 8192 block in place; 9000 characters no longer fit, so the block
    // grows to exactly 9001.
    scratch = "x";
    EXPECT_EQ(scratch.Capacity(), 8192);
    scratch = std::string(9000, 'y').c_str();
    EXPECT_EQ(scratch.Capacity(), 9001);
    EXPECT_EQ(scratch.Length(), 9000);

    TTextBuffer small(8192);
    small = "x";
    // A copy is sized by the text, not by the source's block: "x" and its terminator take 2, not
    // 8192.
    TTextBuffer copy(small);
    EXPECT_EQ(copy.Capacity(), 2);
    EXPECT_STREQ(copy.GetText(), "x");
    EXPECT_NE(copy.GetText(), small.GetText());  // deep

    TTextBuffer reserved("ab");
    reserved.Reserve(100);
    EXPECT_EQ(reserved.Capacity(), 100);
    EXPECT_STREQ(reserved.GetText(), "ab");
    reserved.Reserve(2);
    EXPECT_EQ(reserved.Capacity(), 100);
}

TEST(TextBuffer, AppendingOrAssigningItselfKeepsTheText) {
    TTextBuffer text("abc");
    text += text;  // the argument's block is released by the growth
    EXPECT_STREQ(text.GetText(), "abcabc");
    // The argument points into the value's own block: offset 3 of "abcabc" is "abc", which must
    // still be readable while the block grows.
    text.Append(text.GetText() + 3);
    EXPECT_STREQ(text.GetText(), "abcabcabc");
    TTextBuffer roomy(64);
    roomy = "xy";
    // Four characters fit in 64, so nothing is reallocated. The first character copied lands on
    // the source's terminator, so a copy that runs until it meets the terminator would never find
    // it.
    roomy.Append(roomy.GetText());  // in place, overlapping
    EXPECT_STREQ(roomy.GetText(), "xyxy");
    roomy = roomy;
    EXPECT_STREQ(roomy.GetText(), "xyxy");
    roomy.Assign(roomy.GetText() + 1);
    EXPECT_STREQ(roomy.GetText(), "yxy");
}

TEST(TextBuffer, GuardedIndexOperations) {
    struct Case {
        const char* start;
        const char* op;
        int argument;
        const char* expected;
    } cases[] = {
        {"abcd", "Truncate", 0, "abcd"},  {"abcd", "Truncate", -1, "abcd"}, {"abcd", "Truncate", 5, "abcd"},
        {"abcd", "Truncate", 2, "ab"},    {"abcd", "DropLeft", 0, "abcd"},  {"abcd", "DropLeft", -1, "abcd"},
        {"abcd", "DropLeft", 2, "cd"},    {"abcd", "DropLeft", 4, ""},
    };
    // Counts out of range leave the text alone, and so does Truncate(0), which does not empty it;
    // DropLeft of the full length does.
    for (const Case& c : cases) {
        TTextBuffer text(c.start);
        if (std::string(c.op) == "Truncate")
            text.Truncate(c.argument);
        else
            text.DropLeft(c.argument);
        EXPECT_STREQ(text.GetText(), c.expected) << c.op << "(" << c.argument << ") of " << c.start;
    }
    TTextBuffer text("abcd");
    EXPECT_EQ(text.Find('a'), 0);
    EXPECT_EQ(text.Find('z'), -1);
    // The terminator is not part of the text, where strchr would find it at index 4.
    EXPECT_EQ(text.Find('\0'), -1);
    // A failed Find gives -1, which both operations ignore, so its result can be passed on
    // unchecked.
    text.Truncate(text.Find('z'));
    text.DropLeft(text.Find('z'));
    EXPECT_STREQ(text.GetText(), "abcd");
    // Past the text but inside a roomy block: the empty text, not bytes beyond the terminator.
    TTextBuffer roomy(100);
    roomy = "ab";
    roomy.DropLeft(10);
    EXPECT_STREQ(roomy.GetText(), "");
}

TEST(TextBuffer, NumbersConcatenationAndComparison) {
    TTextBuffer text;
    // This text assumes a 32-bit long, as on Windows.
    EXPECT_STREQ(text.FromLong(LONG_MIN).GetText(), "-2147483648");
    EXPECT_STREQ(text.FromDouble(1.5).GetText(), "1.500000");
    EXPECT_STREQ(text.FromDouble(-0.25).GetText(), "-0.250000");
    // Fixed notation gives 301 digits, a point and six decimals, 308 characters in all.
    EXPECT_GT(text.FromDouble(1e300).Length(), 300);

    TTextBuffer value("n=");
    TTextBuffer sum = value + 5;
    EXPECT_STREQ(value.GetText(), "n=");
    EXPECT_STREQ(sum.GetText(), "n=5");
    TTextBuffer returned = (value += 5);
    EXPECT_STREQ(value.GetText(), "n=5");
    returned += "x";
    EXPECT_STREQ(value.GetText(), "n=5");  // the result is a separate copy
    // The number is appended as text, not added: "n=5" followed by "1.500000".
    value += 1.5;
    EXPECT_STREQ(value.GetText(), "n=51.500000");
    EXPECT_STREQ((TTextBuffer("a") + TTextBuffer("b") + "c").GetText(), "abc");

    EXPECT_EQ(TTextBuffer("abc") == "abc", 1);
    EXPECT_EQ(TTextBuffer("ABC") == "abc", 0);
    EXPECT_EQ(TTextBuffer("ABC") != "abc", 1);
    EXPECT_EQ(TTextBuffer("ABC").CompareNoCase(TTextBuffer("abc")), 0);
    // Only folded case gives this order: by raw character codes 'a' (97) sorts after 'A' (65).
    EXPECT_LT(TTextBuffer("abc").CompareNoCase(TTextBuffer("ABD")), 0);
    EXPECT_TRUE(TTextBuffer("abc") < "abd");
    EXPECT_TRUE(TTextBuffer("abd") > TTextBuffer("abc"));
    EXPECT_TRUE(TTextBuffer("abc") <= "abc");
    EXPECT_FALSE(TTextBuffer("abc") >= "abd");
}

TEST(TextBuffer, ClearedValuesShareTheEmptyTextAndFreeNothingTwice) {
    TTextBuffer a("x");
    a.Clear();
    TTextBuffer b("y");
    b.Clear();
    EXPECT_EQ(a.GetText(), b.GetText());  // the one shared empty text
    EXPECT_EQ(a.Capacity(), 1);
    a.Clear();  // releasing the shared text is a no-op
    a += "grown";
    EXPECT_STREQ(a.GetText(), "grown");
    EXPECT_STREQ(b.GetText(), "");  // the shared text was not written into
    char* pointer = nullptr;
    // Copying an empty text hands out the shared one instead of a new block, so FreeBuffer leaves
    // the pointer as it was.
    a.AllocCopy(pointer, "");
    EXPECT_EQ(pointer, b.GetText());
    a.FreeBuffer(pointer);
    EXPECT_EQ(pointer, b.GetText());
    TTextBuffer repeated;
    repeated.Clear();
    // Three times two characters plus the terminator make 7.
    repeated.InitRepeat(3, "ab");
    EXPECT_STREQ(repeated.GetText(), "ababab");
    EXPECT_EQ(repeated.Capacity(), 7);
}
