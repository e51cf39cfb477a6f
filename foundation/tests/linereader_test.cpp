// Outside files read line by line as bytes: every kind of line end, odd bytes, lines longer than the
// read buffer, and line ends split across two reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "linereader.h"
#include "test_env.h"

namespace {

using namespace std::string_literals;

struct TRead {
    std::vector<std::string> Lines;
    std::vector<long> NulLines;
};

TRead ReadAll(const std::string& path) {
    TRead read;
    TLineReader reader;
    EXPECT_TRUE(reader.Open(path.c_str()));
    std::string line;
    for (TLineKind kind; (kind = reader.Next(line)) != TLineKind::End;) {
        EXPECT_NE(kind, TLineKind::Failed);
        if (kind == TLineKind::Failed)
            break;
        read.Lines.push_back(line);
        if (kind == TLineKind::NulLine)
            read.NulLines.push_back(reader.LineNumber());
        EXPECT_EQ(reader.LineNumber(), static_cast<long>(read.Lines.size()));
    }
    return read;
}

TEST(LineReader, EveryLineEndAndOddBytes) {
    const std::string dir = MakeTestDir("linereader");
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Lines;
        std::vector<long> NulLines;
    } cases[] = {
        {"lf", "a\nb\n", {"a", "b"}, {}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}, {}},
        {"cr only", "a\rb\rc", {"a", "b", "c"}, {}},
        {"mixed and empty lines", "a\r\n\rb\n\nc\r", {"a", "", "b", "", "c"}, {}},
        {"no end on the last line", "a\nb", {"a", "b"}, {}},
        {"empty file", "", {}, {}},
        {"NUL mid-line is refused, not merged", "a\nb\0c\nd\n"s, {"a", "b\0c"s, "d"}, {2}},
        {"NUL at a line's end", "x\0\r\ny\n"s, {"x\0"s, "y"}, {1}},
        {"0x1A is data",
         "a\x1A"
         "b\nc\n",
         {"a\x1A"
          "b",
          "c"},
         {}},
        {"CR LF pair only once", "a\r\r\nb", {"a", "", "b"}, {}},
        {"a UTF-8 mark before the first line only", "\xEF\xBB\xBFRM001,a\n\xEF\xBB\xBFx\n",
         {"RM001,a", "\xEF\xBB\xBFx"}, {}},
    };
    for (const auto& c : cases) {
        std::string path = (std::filesystem::path(dir) / "in.txt").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.Bytes;
        TRead read = ReadAll(path);
        EXPECT_EQ(read.Lines, c.Lines) << c.Name;
        EXPECT_EQ(read.NulLines, c.NulLines) << c.Name;
    }
}

// A line longer than the read buffer comes whole, and a CR LF split between two reads is one end.
TEST(LineReader, LongLinesAndEndsAcrossReads) {
    const std::string dir = MakeTestDir("linereader_long");
    std::string path = (std::filesystem::path(dir) / "long.txt").string();
    const size_t buffer = 1 << 18;
    std::string first(buffer - 1, 'x'); // its CR is the buffer's last byte, the LF the next read's first
    std::string second(3 * buffer + 17, 'y');
    std::ofstream(path, std::ios::binary) << first << "\r\n"
                                          << second << "\r"
                                          << "z";
    TRead read = ReadAll(path);
    ASSERT_EQ(read.Lines.size(), 3u);
    EXPECT_EQ(read.Lines[0], first);
    EXPECT_EQ(read.Lines[1], second);
    EXPECT_EQ(read.Lines[2], "z");

    TLineReader reader;
    EXPECT_FALSE(reader.Open((std::filesystem::path(dir) / "missing.txt").string().c_str()));
    EXPECT_EQ(NulLineText(7), "line 7 holds a NUL byte");
}

// With a limit, a longer line is read over to its end and given as too long, without its text; its line
// end (also one split between two reads) ends it, and the lines after it are read and numbered as ever.
TEST(LineReader, ALineLongerThanTheLimitIsPassedOverWhole) {
    const std::string dir = MakeTestDir("linereader_limit");
    const size_t buffer = 1 << 18;
    const size_t limit = 1000;
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Lines; // "<too long>" for a line given as too long
    } cases[] = {
        {"at the limit and one past it",
         std::string(limit, 'a') + "\n" + std::string(limit + 1, 'b') + "\nc\n",
         {std::string(limit, 'a'), "<too long>", "c"}},
        {"a NUL past the limit", std::string(limit, 'a') + "\0\r\nc"s, {"<too long>", "c"}},
        {"a NUL within it", "a\0b\n"s + std::string(limit, 'x') + "\0y\rz"s, {"a\0b"s, "<too long>", "z"}},
        {"far past the buffer, its CR LF split between reads",
         std::string(3 * buffer - 1, 'x') + "\r\n" + std::string(buffer, 'y') + "\r\nlast",
         {"<too long>", "<too long>", "last"}},
    };
    for (const auto& c : cases) {
        std::string path = (std::filesystem::path(dir) / "in.txt").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.Bytes;
        TLineReader reader;
        reader.SetLineLimit(limit);
        ASSERT_TRUE(reader.Open(path.c_str())) << c.Name;
        std::vector<std::string> lines;
        std::string line;
        for (TLineKind kind; (kind = reader.Next(line)) != TLineKind::End;) {
            ASSERT_NE(kind, TLineKind::Failed) << c.Name;
            if (kind == TLineKind::TooLong) {
                EXPECT_TRUE(line.empty()) << c.Name;
                EXPECT_LE(line.capacity(), limit) << c.Name << ": the long line's memory is given back";
            }
            lines.push_back(kind == TLineKind::TooLong ? "<too long>" : line);
            EXPECT_EQ(reader.LineNumber(), static_cast<long>(lines.size())) << c.Name;
        }
        EXPECT_EQ(lines, c.Lines) << c.Name;
    }
}

} // namespace
