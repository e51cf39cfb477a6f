// Heap strings, the temporary-buffer pool, fatal errors and the SQL text helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "heapstr.h"
#include "seam_recorders.h"

namespace {

TEST(HeapStrings, EmptyAndNullShareTheConstantEmptyTextThatIsNeverFreed) {
    char* s = nullptr;
    DupString(&s, nullptr);
    EXPECT_EQ(s, EmptyString);
    DupString(&s, "");
    EXPECT_EQ(s, EmptyString);
    FreeString(&s);
    EXPECT_EQ(s, EmptyString);  // FreeString leaves the shared empty text in place

    DupString(&s, "Barley");
    ASSERT_NE(s, EmptyString);
    EXPECT_STREQ(s, "Barley");
    AssignString(&s, "");
    EXPECT_EQ(s, EmptyString);
    AssignString(&s, "Wheat");
    EXPECT_STREQ(s, "Wheat");
    FreeString(&s);
    EXPECT_EQ(s, nullptr);
}

// The pool hands out free buffers before making new ones, always empty, and a 21st is fatal.
TEST(TempStrings, ReusesFreeBuffersAndIsFatalPastTwenty) {
    FatalExitRecorder fatal;
    ScriptedMessageBoxes boxes;
    FreeTempStrings();
    char* b[TEMP_STRING_SLOTS] = {};
    for (int i = 0; i < 3; ++i) {
        TakeTempString(&b[i]);
        std::strcpy(b[i], "dirty");
    }
    char* slot1 = b[1];
    ReleaseTempString(&b[1]);
    EXPECT_EQ(b[1], nullptr);
    TakeTempString(&b[1]);
    EXPECT_EQ(b[1], slot1);
    EXPECT_STREQ(b[1], "");

    for (int i = 3; i < TEMP_STRING_SLOTS; ++i) TakeTempString(&b[i]);
    char* extra = nullptr;
    EXPECT_THROW(TakeTempString(&extra), FatalExitCaught);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Too many temporary strings allocated");
    EXPECT_EQ(boxes.Shown()[0].Caption, "ERROR");
    EXPECT_EQ(fatal.LastCode(), 1);

    char notPooled[8];
    char* p = notPooled;
    EXPECT_THROW(ReleaseTempString(&p), FatalExitCaught);
    EXPECT_EQ(boxes.LastText(), "Temporary string buffer not located");
    for (char*& buf : b) ReleaseTempString(&buf);
    FreeTempStrings();
}

TEST(TempStrings, ReleasingNullIsHarmlessWhileTheRawPoolHasRoom) {
    FreeTempStrings();
    char* p = nullptr;
    ReleaseTempString(&p);  // matches a slot without a buffer
    EXPECT_EQ(p, nullptr);
}

TEST(FatalErrors, JoinTheTextsAndCutAt199Characters) {
    FatalExitRecorder fatal(false);
    ScriptedMessageBoxes boxes;
    FatalError("Unable to load DMD file", " korvel.dmd");
    EXPECT_EQ(boxes.LastText(), "Unable to load DMD file korvel.dmd");
    EXPECT_EQ(fatal.Count(), 1);
    std::string longText(300, 'x');
    FatalError(longText.c_str(), "tail");
    EXPECT_EQ(boxes.LastText(), std::string(199, 'x'));
    ShowWarning("Careful", "!");
    EXPECT_EQ(boxes.Shown().back().Caption, "WARNING");
    EXPECT_EQ(fatal.Count(), 2);  // a warning does not end the program
}

TEST(SqlText, CopiesReturnTheirEndAndDoubleQuotes) {
    char buf[64];
    char* end = CopyReturnEnd(buf, "SELECT ");
    end = CopyReturnEnd(end, "x");
    EXPECT_STREQ(buf, "SELECT x");
    EXPECT_EQ(end, buf + 8);

    end = CopyDoublingQuotes(buf, "don't");
    EXPECT_STREQ(buf, "don''t");
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(end, buf + 6);

    // Bounded forms cut cleanly and never split a doubled quote.
    char small[6];
    end = CopyReturnEndN(small, "abcdefgh", sizeof small);
    EXPECT_STREQ(small, "abcde");
    EXPECT_EQ(end, small + 5);
    end = CopyDoublingQuotesN(small, "abcd'e", sizeof small);
    EXPECT_STREQ(small, "abcd");  // no room for both quotes: neither is written
    EXPECT_EQ(end, small + 4);
    end = CopyDoublingQuotesN(small, "ab'c", sizeof small);
    EXPECT_STREQ(small, "ab''c");
}

TEST(SqlText, LikeMatchesAsTheDatabaseDoes) {
    struct Case {
        const char* text;
        const char* pattern;
        int result;
    } cases[] = {
        {"abc", "a%", 0},  {"abc", "a_c", 0},     {"ab", "a_c", 1},     {"", "%", 0},
        {"", "_", 1},      {"ABC", "abc", 1},     {"50%", "50%", 0},    {"abc", "%c", 0},
        {"abc", "%b", 1},  {"abcbc", "%b%c", 0},  {"abc", "abc", 0},    {"abc", "ab", 1},
        {"ab", "abc", 1},  {"a%b", "a%%b", 0},    {"", "", 0},          {"x", "", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SqlLikeMatch(c.text, c.pattern), c.result) << c.text << " LIKE " << c.pattern;
}

// Every length it takes, into a fresh place and within one buffer in both directions (a cell's text moved
// over itself): the same bytes as memmove, and nothing written outside the n bytes.
TEST(HeapStrings, MoveShortBytesIsMemmoveForOneToThirtyTwoBytes) {
    for (size_t n = 1; n <= 32; ++n) {
        for (int shift = -9; shift <= 9; ++shift) {
            std::vector<char> expected(80), got(80);
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = got[i] = static_cast<char>('A' + i % 50);
            const size_t from = 20, to = static_cast<size_t>(20 + shift);
            std::memmove(expected.data() + to, expected.data() + from, n);
            MoveShortBytes(got.data() + to, got.data() + from, n);
            EXPECT_EQ(std::string(got.begin(), got.end()), std::string(expected.begin(), expected.end()))
                << n << " bytes moved by " << shift;
        }
    }
}

// Patterns with many "%" groups answer at once: a model or a user can type them.
TEST(SqlText, LikeStaysFastOnPatternsWithManyWildcards) {
    std::string text(5000, 'a');
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "%a";
    EXPECT_EQ(SqlLikeMatch(text.c_str(), (pattern + "%b").c_str()), 1);
    EXPECT_EQ(SqlLikeMatch(text.c_str(), (pattern + "%").c_str()), 0);
    EXPECT_EQ(SqlLikeMatch((text + "b").c_str(), (pattern + "_%b").c_str()), 0);
    EXPECT_EQ(SqlLikeMatch(text.c_str(), (pattern + "_%b").c_str()), 1);
    EXPECT_EQ(SqlLikeMatch((text + "xb").c_str(), (pattern + "_b").c_str()), 0);
}

}  // namespace
