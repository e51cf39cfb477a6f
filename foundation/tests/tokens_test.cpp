// Tokens, in-place trimming and unquoting, paths and the intrusive lists.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lists.h"
#include "paths.h"
#include "test_env.h"
#include "tokens.h"

namespace {

// Runs tables of inputs through the token, trimming, path and list functions and compares each
// result with the row's expectation. The token functions hand back the position where they
// stopped, so a caller reads the next token from one past it. The trimming functions rewrite the
// caller's buffer, which is why the tests work on copies. The list functions only link records
// that the test itself owns, so those records must stay at their addresses while a list refers to
// them.
struct TokenCase {
    const char* Source;
    char Separator;
    int Start;
    bool Quoted;
    int Stop;
    const char* Token;
};

// The result is the index of the separator that ended the token, or the text's length. In "a,b,,c"
// a start of 4 lies on the second of two adjacent commas, so the token is empty and the stop is 4
// again; going on from 5 gives "c" and stop 6, the length. A '\0' separator takes the whole rest.
TEST(Tokens, CopyTokenStopsAtTheSeparator) {
    const TokenCase cases[] = {
        {"a,b,,c", ',', 0, false, 1, "a"},
        {"a,b,,c", ',', 4, false, 4, ""},
        {"a,b,,c", ',', 5, false, 6, "c"},
        {"a,b,,c", ',', 6, false, 6, ""},
        {"a,b,,c", ',', 7, false, 6, ""}, // one past the end: stays at the end
        {"a,b,,c", '\0', 0, false, 6, "a,b,,c"},
        {"\"x,y\",z", ',', 0, true, 5, "\"x,y\""},
        {"\"x,y\",z", ',', 0, false, 2, "\"x"},
        {"\"x,y\",z", ',', 6, true, 7, "z"},
        {"a\"b\tc\"\td", '\t', 0, true, 6, "a\"b\tc\""},
        {"\"open,to end", ',', 0, true, 12, "\"open,to end"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Source << " from " << c.Start);
        // The old content shows that an empty token is really written as an empty string and not
        // just left alone.
        char token[32] = "garbage";
        // Both functions leave quote characters in the token; they differ only in whether a
        // separator between quotes counts. For "x,y",z with its quotes, the quoted form stops at 5
        // and the plain one at 2. A quote that opens in mid-token protects a tab as well.
        int stop = c.Quoted ? CopyQuotedToken(token, sizeof token, c.Source, c.Separator, c.Start)
                            : CopyToken(token, sizeof token, c.Source, c.Separator, c.Start);
        EXPECT_EQ(stop, c.Stop);
        EXPECT_STREQ(token, c.Token);
    }
}

// The size passed counts the terminator, so 4 leaves room for three characters. Cutting the copy
// must not shorten the scan, or the caller would resume inside the same token.
TEST(Tokens, TokenLongerThanItsDestinationIsCutNotOverrun) {
    char token[6] = {};
    char guard[4] = {'G', 'G', 'G', '\0'};
    EXPECT_EQ(CopyToken(token, 4, "abcdefgh,next", ',', 0), 8); // the position still finds the separator
    EXPECT_STREQ(token, "abc");
    // The quotes are still followed after the copy is full: the comma at 2 is skipped, the closing
    // quote stands at 8 and the stop is the comma at 9.
    EXPECT_EQ(CopyQuotedToken(token, 4, "\"a,bcdef\",x", ',', 0), 9);
    EXPECT_STREQ(token, "\"a,");
    EXPECT_EQ(CopyToken(token, 0, "abc", ',', 0), 3); // no room at all: nothing written
    EXPECT_STREQ(token, "\"a,");
    EXPECT_STREQ(guard, "GGG");
}

// StripQuotes takes a quote off either end independently, so an unpaired one goes too and a lone
// quote leaves an empty text. TrimBlanks removes spaces only; tabs at the ends and blanks inside
// stay.
TEST(Tokens, InPlaceRepairs) {
    struct {
        const char* Text;
        const char* Unquoted;
        const char* Trimmed;
    } cases[] = {
        {"\"abc\"", "abc", "\"abc\""},
        {"\"abc", "abc", "\"abc"},
        {"abc\"", "abc", "abc\""},
        {"\"", "", "\""},
        {"", "", ""},
        {"  ab ", "  ab ", "ab"},
        {"\tab\t", "\tab\t", "\tab\t"},
        {"   ", "   ", ""},
        {" a b ", " a b ", "a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        char text[16];
        std::strcpy(text, c.Text);
        StripQuotes(text);
        EXPECT_STREQ(text, c.Unquoted);
        // The text is copied afresh because StripQuotes has already changed the buffer; each
        // function must start from the row's own text.
        std::strcpy(text, c.Text);
        TrimBlanks(text);
        EXPECT_STREQ(text, c.Trimmed);
    }
    // A text of 20004 characters loses two blanks at each end. The length is measured with strlen
    // because writing through data() does not change the string's own size().
    std::string longText = "  " + std::string(20000, 'x') + "  ";
    TrimBlanks(longText.data());
    EXPECT_EQ(std::strlen(longText.c_str()), 20000u);
    char text[] = "a/b/c";
    ReplaceChar(text, '/', '\\');
    EXPECT_STREQ(text, "a\\b\\c");
}

// Exactly one backslash ends up between folder and name, whichever side brings it. A name with a
// drive ignores the folder, and an empty folder still gives a leading backslash.
TEST(Paths, AbsolutePathJoinsNameAndFolder) {
    struct {
        const char* Name;
        const char* Folder;
        const char* Path;
    } cases[] = {
        {"data.txt", "C:\\work", "C:\\work\\data.txt"},
        {"data.txt", "C:\\work\\", "C:\\work\\data.txt"},
        {"\\data.txt", "C:\\work", "C:\\work\\data.txt"},
        {"D:\\x.txt", "C:\\work", "D:\\x.txt"},
        {"x.txt", "", "\\x.txt"},
        {"sub\\x.txt", "C:\\work", "C:\\work\\sub\\x.txt"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(AbsolutePath(c.Name, c.Folder), c.Path) << c.Name << " in " << c.Folder;
    // The folder is 1003 characters long, so the joined path of 1005 must come back whole, well
    // beyond the classic 260-character path limit of Windows.
    std::string longFolder = "C:\\" + std::string(1000, 'f');
    EXPECT_EQ(std::string(AbsolutePath("n", longFolder.c_str())), longFolder + "\\n");
}

TEST(Paths, ExistingFilePathOnlyForFilesThatExist) {
    std::string dir = MakeTestDir("paths");
    // AbsolutePath joins with "\", which a native build takes as part of the file name.
    std::string expected = dir + "\\here.txt";
    // The temporary stream is destroyed at the end of the statement, which closes the file, so it
    // is on disk before the lookup.
    std::ofstream(expected) << "x";
    const char* name = "here.txt";
    EXPECT_EQ(std::string(ExistingFilePath(name, dir.c_str())), expected);
    const char* missing = "missing.txt";
    // A name with no file behind it comes back as it was given, without the folder.
    EXPECT_EQ(ExistingFilePath(missing, dir.c_str()), missing);
    EXPECT_EQ(ExistingFilePath("sub", dir.c_str()), std::string("sub"));
}

// Leading components that both paths share are dropped, each folder component left over becomes
// "\..", and the rest of the file path follows. For C:\data\sub\x.txt against C:\data\other,
// "other" is left over, giving "\..\sub\x.txt". Case is ignored except in the very first
// character, where a difference returns the full path.
TEST(Paths, RelativePathAgainstAFolder) {
    struct {
        const char* File;
        const char* Folder;
        const char* Relative;
    } cases[] = {
        {"C:\\data\\sub\\x.txt", "C:\\data", "\\sub\\x.txt"},
        {"C:\\data\\sub\\x.txt", "C:\\data\\other", "\\..\\sub\\x.txt"},
        {"C:\\data\\sub\\x.txt", "C:\\DATA\\sub", "\\x.txt"},
        {"C:\\data\\sub\\x.txt", "c:\\data", "C:\\data\\sub\\x.txt"}, // first characters differ
        {"C:\\data\\sub\\x.txt", "C:\\data\\", "\\sub\\x.txt"},
        {"C:\\data\\x.txt", "C:\\data\\a\\b", "\\..\\..\\x.txt"},
        {"C:\\database\\x.txt", "C:\\data", "\\..\\database\\x.txt"}, // whole components only
        {"C:\\x.txt", "C:\\data", "\\..\\x.txt"},
        {"C:\\data\\x.txt", "C:\\data\\x.txt", "\\..\\x.txt"}, // the name never joins the run
        {"D:\\data\\x.txt", "C:\\data", "D:\\data\\x.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File << " against " << c.Folder);
        char relative[64];
        RelativePath(relative, sizeof relative, c.File, c.Folder);
        EXPECT_STREQ(relative, c.Relative);
    }
    char small[6];
    // Six bytes hold five characters and the terminator, so "\sub\x.txt" is cut after its second
    // backslash.
    RelativePath(small, sizeof small, "C:\\data\\sub\\x.txt", "C:\\data");
    EXPECT_STREQ(small, "\\sub\\");
}

// The record keeps the pointer without copying the text. The names here are string literals, so
// they must not be written to or freed through Name.
struct TNamed : TNamedListLink {
    explicit TNamed(const char* name) { Name = const_cast<char*>(name); }
};

// Follows Next from the head and puts a blank after each name, the last one too. The cast holds
// only because the lists in these tests contain nothing but TNamed records.
std::string Names(TListLink* head) {
    std::string names;
    const TListLink* last = nullptr;
    for (TListLink* r = head; r; last = r, r = r->Next) {
        EXPECT_EQ(r->Prev, last); // the back links agree with the forward ones
        names += static_cast<TNamed*>(r)->Name;
        names += ' ';
    }
    return names;
}

// The head is passed by address because appending to an empty list, or unlinking the first record,
// has to change it. A null record is refused with 0.
TEST(Lists, AppendInsertAndUnlink) {
    TListLink* list = nullptr;
    TNamed a("a"), b("b"), c("c"), d("d");
    EXPECT_EQ(ListAppend(&list, nullptr), 0);
    EXPECT_EQ(ListAppend(&list, &a), 1);
    EXPECT_EQ(ListAppend(&list, &c), 1);
    EXPECT_EQ(ListInsertAfter(&list, &a, &b), 1);
    EXPECT_EQ(ListInsertAfter(&list, &c, &d), 1); // after the tail: the new tail
    EXPECT_EQ(d.Next, nullptr);
    EXPECT_EQ(Names(list), "a b c d ");

    EXPECT_EQ(ListUnlink(&list, &a), 1); // the head moves on
    // The list is "b c d" by now, so this takes a record from the middle and must join b and d in
    // both directions.
    EXPECT_EQ(ListUnlink(&list, &c), 1);
    EXPECT_EQ(Names(list), "b d ");
    EXPECT_EQ(c.Prev, &b); // its own links are left as they were
    EXPECT_EQ(ListUnlink(&list, &d), 1);
    EXPECT_EQ(ListUnlink(&list, &b), 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(ListUnlink(&list, &b), 0);
}

// A record goes behind those whose name is equal when case is ignored: with "b", "a", "B" inserted
// in turn, "B" lands after "b".
TEST(Lists, SortedInsertIgnoresCaseAndKeepsEqualNamesInOrder) {
    struct {
        std::vector<const char*> Inserted;
        const char* Order;
    } cases[] = {
        {{"b", "a", "B"}, "a b B "},
        {{"Stock", "order", "Item", "item"}, "Item item order Stock "},
        {{"z", "y", "x"}, "x y z "},
        {{"a_", "aB", "A"}, "A a_ aB "}, // "_" sorts before letters once folded to lower case
    };
    for (const auto& c : cases) {
        std::vector<TNamed> records;
        // The list holds the addresses of the vector's elements. Without the reserve, a growing
        // vector would move the records and leave the links pointing at freed memory.
        records.reserve(c.Inserted.size());
        TListLink* list = nullptr;
        for (const char* name : c.Inserted) {
            records.emplace_back(name);
            EXPECT_EQ(ListInsertSorted(&list, &records.back()), 1);
        }
        EXPECT_EQ(Names(list), c.Order);
    }
    TListLink* list = nullptr;
    EXPECT_EQ(ListInsertSorted(&list, nullptr), 0);
}

} // namespace
