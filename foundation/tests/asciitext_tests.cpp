// Letter case and blanks by ASCII alone, and the leap-year rule: the one definition each that the texts,
// pictures, SQL layer, model names and expressions share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asciitext.h"
#include "dates.h"

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(AsciiText, CaseFoldsOnlyTheLettersAToZAndSortsAsStricmp) {
    struct Row {
        const char* a;
        const char* b;
        int order; // sign of CompareNoCase
    } rows[] = {
        {"Raw_Material", "RAW_MATERIAL", 0},
        {"abc", "ABD", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        // Folded to lower case, as _stricmp: "_" (95) sorts before the letters, not after the capitals.
        {"A_B", "AAB", -1},
        {"[", "a", -1},
        // A CP-1252 letter matches only itself: "\xE9" (e acute) is not "\xC9" (E acute).
        {"caf\xE9", "CAF\xC9", 1},
        {"caf\xE9", "CAF\xE9", 0},
        // A null text compares as the empty one.
        {nullptr, "", 0},
        {nullptr, "a", -1},
    };
    for (const Row& row : rows) {
        std::string label = std::string(row.a ? row.a : "(null)") + " / " + row.b;
        EXPECT_EQ(Sign(CompareNoCase(row.a, row.b)), row.order) << label;
        EXPECT_EQ(Sign(CompareNoCase(row.b, row.a)), -row.order) << label;
        // Equality agrees with the order, but a null text is never equal to anything.
        EXPECT_EQ(SameNoCase(row.a, row.b), row.a && row.order == 0) << label;
        if (row.a) {
            EXPECT_EQ(SameNoCase(std::string(row.a), std::string(row.b)), row.order == 0) << label;
        }
    }
    EXPECT_FALSE(SameNoCase(static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)));
}

TEST(AsciiText, PrefixesAndLeadingPieces) {
    EXPECT_TRUE(StartsWithNoCase("hh24:mi", "HH24"));
    EXPECT_TRUE(StartsWithNoCase("SQL_COUNT", "sql_"));
    EXPECT_TRUE(StartsWithNoCase("abc", ""));
    EXPECT_FALSE(StartsWithNoCase("HH", "HH24")); // the text ends first
    EXPECT_FALSE(StartsWithNoCase("\xE9t\xE9", "\xC9"));

    // The first n characters, as strncasecmp: a text ending early must end at the same place.
    EXPECT_TRUE(SameNoCase("C:\\Data\\x", "c:\\DATA\\y", 8));
    EXPECT_FALSE(SameNoCase("C:\\Data\\x", "c:\\DATA\\y", 9));
    EXPECT_TRUE(SameNoCase("ab", "AB", 10));
    EXPECT_FALSE(SameNoCase("ab", "ABC", 10));
}

TEST(AsciiText, TrimCutsOnlyTheGivenCharactersAtTheEnds) {
    struct Row {
        const char* text;
        const char* blanks;
        const char* both;
        const char* start;
        const char* end;
    } rows[] = {
        {"  a b \t", " \t", "a b", "a b \t", "  a b"},
        {"\t a \r\n", " \t\r\n", "a", "a \r\n", "\t a"},
        {"\ta ", " ", "\ta", "\ta ", "\ta"}, // only the blank: a tab stays
        {"   ", " ", "", "", ""},
        {"", " \t", "", "", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(std::string(Trim(row.text, row.blanks)), row.both) << row.text;
        EXPECT_EQ(std::string(TrimStart(row.text, row.blanks)), row.start) << row.text;
        EXPECT_EQ(std::string(TrimEnd(row.text, row.blanks)), row.end) << row.text;
    }
}

// Against a byte-by-byte reading, for every length a row value of a list may have around the word sizes and
// a NUL or a byte beyond ASCII at every place (the words read overlap at the end, so each place matters).
TEST(AsciiText, AsciiBytesFindsEveryHighByteAndTheFirstNulAtAnyPlace) {
    const auto reference = [](const std::string& bytes, size_t* beforeNul) {
        *beforeNul = bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0');
        for (unsigned char c : bytes)
            if (c >= 0x80)
                return false;
        return true;
    };
    for (size_t n = 0; n <= 40; ++n) {
        std::string plain;
        for (size_t i = 0; i < n; ++i)
            plain += static_cast<char>('!' + i % 90);
        std::vector<std::string> cases = {plain};
        for (size_t at = 0; at < n; ++at) {
            for (char c : {'\0', '\x80', '\xfc', '\x7f', '\x01'}) {
                std::string one = plain;
                one[at] = c;
                cases.push_back(one);
            }
            std::string twoNuls = plain; // the first of them counts
            twoNuls[at] = '\0';
            twoNuls[n - 1] = '\0';
            cases.push_back(twoNuls);
            std::string nulThenHigh = plain; // a byte beyond ASCII after a NUL still counts
            nulThenHigh[at] = '\0';
            nulThenHigh[n - 1 - (n - 1 - at) / 2] = '\xe9';
            cases.push_back(nulThenHigh);
        }
        for (const std::string& bytes : cases) {
            size_t expected = 0, got = 99;
            const bool ascii = reference(bytes, &expected);
            // Copied to a buffer of exactly its length, so that a read past the end shows under a checker.
            std::vector<char> exact(bytes.begin(), bytes.end());
            EXPECT_EQ(AsciiBytes(exact.data(), n, &got), ascii) << n << ": " << bytes;
            EXPECT_EQ(got, expected) << n << ": " << bytes;
        }
    }
}

TEST(Calendar, LeapYearsFollowTheGregorianRule) {
    struct Row {
        long long year;
        bool leap;
    } rows[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}, {2100, false},
                {0, true},    {-4, true},    {-100, false}, {-400, true}, {-1, false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsLeapYear(row.year), row.leap) << row.year;
}

} // namespace
