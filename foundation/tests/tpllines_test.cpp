// Key and value lines of the import templates.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_env.h"
#include "tpllines.h"

namespace {

// A text-mode file holding `content`, open for reading from its start.
class TemplateFile {
public:
    // The writing handle is closed before the file is opened again, so the buffered text has
    // reached the file when reading starts.
    explicit TemplateFile(const std::string& content) {
        path_ = (std::filesystem::path(MakeTestDir("tpl")) / "t.tpl").string();
        std::FILE* out = std::fopen(path_.c_str(), "w");
        std::fputs(content.c_str(), out);
        std::fclose(out);
        file_ = std::fopen(path_.c_str(), "r");
    }
    // The handle from File() ends with this object, so the object must outlive its readers.
    ~TemplateFile() { std::fclose(file_); }
    std::FILE* File() const { return file_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_;
};

struct TEntry {
    int Result;
    std::string Key, Value;
    // Compares all three members, which lets whole vectors of entries be checked with one
    // EXPECT_EQ.
    bool operator==(const TEntry&) const = default;
};
// GoogleTest finds this operator through the type's namespace and prints entries with it when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const TEntry& e) {
    return out << e.Result << " [" << e.Key << "] [" << e.Value << "]";
}

// The entry with result 0 is kept as the last element, so the expected lists end with it too. The
// bound of 50 stops the loop if the reader never reports an end.
std::vector<TEntry> ReadAll(std::FILE* file) {
    std::vector<TEntry> entries;
    for (int guard = 0; guard < 50; ++guard) {
        // With "stale" in both buffers, the final {0, "", ""} can only appear if the reader
        // empties them at the end as well.
        char key[64] = "stale", value[64] = "stale";
        int result = ReadTemplateEntry(file, "ignored", key, sizeof key, value, sizeof value);
        entries.push_back({result, key, value});
        if (!result)
            break;
    }
    return entries;
}

// Blank lines, lines without "=" and lines with an empty key are passed over. The first "=" splits
// the line, so "Eq=a=b" gives the value "a=b". A quoted value keeps its blanks and ends at the
// next quote; a bare one is trimmed of blanks but not of tabs. A tag gives its name as the key,
// with an empty value.
TEST(TemplateLines, ReadingEntriesUpToTheClosingTag) {
    TemplateFile t("<WizardTemplate>\n"
                   "\n"
                   "no equals sign here\n"
                   "=x\n"
                   "  =y\n"
                   "Name=\"  stock 2011  \"\n"
                   "Name = bare text \n"
                   "Sep= \n"
                   "Tab=\t\n"
                   "Open=\"runs to the end \n"
                   "Two=\"a\"b\"\n"
                   "Eq=a=b\n"
                   ",\n"
                   "Name=\n"
                   "<>\n"
                   "< WizardField \n"
                   "<Field>trailing\n"
                   "</WF>\n"
                   "After=1\n");
    std::vector<TEntry> expected = {
        {1, "WizardTemplate", ""}, {1, "Name", "  stock 2011  "},
        {1, "Name", "bare text"},  {1, "Sep", ""}, // a lone blank written without quotes
        {1, "Tab", "\t"},          {1, "Open", "runs to the end "},
        {1, "Two", "a"},           {1, "Eq", "a=b"},
        {1, "Name", ""},           {1, "", ""}, // nothing left once trimmed
        {1, "WizardField", ""},                 // no ">": the rest of the line
        {1, "Field", ""},          {0, "", ""},
    };
    EXPECT_EQ(ReadAll(t.File()), expected);
    // The next block goes on after the closing tag; the end of the file ends it too.
    expected = {{1, "After", "1"}, {0, "", ""}};
    EXPECT_EQ(ReadAll(t.File()), expected);
}

// The buffer sizes include the terminator: 16 bytes keep 15 of the 9000 characters, and a key of 8
// bytes keeps seven of the 100. The call still reports an entry when it cuts.
TEST(TemplateLines, LongTextsAreCutToTheirBuffers) {
    std::string longValue(9000, 'v');
    TemplateFile t("K=\"" + longValue + "\"\nNext=ok\n" + std::string(100, 'k') + "=x\n");
    char key[8], value[16];
    ASSERT_EQ(ReadTemplateEntry(t.File(), "", key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "K");
    EXPECT_EQ(std::string(value), std::string(15, 'v'));
    // The rest of the overlong line is not taken for an entry.
    ASSERT_EQ(ReadTemplateEntry(t.File(), "", key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "Next");
    EXPECT_STREQ(value, "ok");
    ASSERT_EQ(ReadTemplateEntry(t.File(), "", key, sizeof key, value, sizeof value), 1);
    EXPECT_STREQ(key, "kkkkkkk");
}

// An empty key, an empty value or a null value writes no line, so such an entry is simply absent
// when read back. The quotes around each written value are what carry the blanks of " x " through
// the round trip.
TEST(TemplateLines, WritingSkipsEmptyValuesAndReadsBack) {
    TemplateFile t("");
    // Only the path of t is used here; writing and reading back go through handles of their own.
    std::FILE* out = std::fopen(t.Path().c_str(), "w");
    WriteTemplateValue(out, "Name", "stock 2011");
    WriteTemplateValue(out, "Empty", "");
    WriteTemplateValue(out, "", "no key");
    WriteTemplateValue(out, "Null", nullptr);
    WriteTemplateValue(out, "Pad", " x ");
    std::fclose(out);
    // Binary mode shows the line ends as stored. Text mode on Windows would turn CR LF back into
    // LF and hide the difference.
    std::FILE* raw = std::fopen(t.Path().c_str(), "rb");
    char bytes[128] = {};
    size_t n = std::fread(bytes, 1, sizeof bytes - 1, raw);
    std::fclose(raw);
#ifdef _WIN32
    EXPECT_EQ(std::string(bytes, n), "Name=\"stock 2011\"\r\nPad=\" x \"\r\n");
#else
    EXPECT_EQ(std::string(bytes, n), "Name=\"stock 2011\"\nPad=\" x \"\n");
#endif
    std::FILE* in = std::fopen(t.Path().c_str(), "r");
    std::vector<TEntry> expected = {{1, "Name", "stock 2011"}, {1, "Pad", " x "}, {0, "", ""}};
    EXPECT_EQ(ReadAll(in), expected);
    std::fclose(in);
}

} // namespace
