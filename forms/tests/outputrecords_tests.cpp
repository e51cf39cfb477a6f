// The record export's writer: the bytes of each format compared with reviewed golden files
// (forms/tests/golden/export/<case>.<ext>; after a deliberate change run the tests with
// KORVEL_UPDATE_GOLDEN=1 and review the difference), and the file names it derives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "buffile.h"
#include "namedvalues.h"
#include "outputrecords.h"
#include "paths.h"
#include "test_env.h"
#include "webtext.h"

namespace {

// Opened in binary so that CR LF pairs reach the comparison untranslated. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Truncates, so a shorter new golden leaves no tail of the old one. The stream creates the file
// but not its folder.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Golden(const std::string& name) {
#if defined(_WIN32)
    return UnixToWindowsPath(KORVEL_SOURCE_DIR) + "\\forms\\tests\\golden\\export\\" + name;
#else
    return std::string(KORVEL_SOURCE_DIR) + "/forms/tests/golden/export/" + name;
#endif
}

void CompareWithGolden(const std::string& written, const std::string& golden) {
    std::string bytes = ReadBytes(written);
    // Any non-empty value switches the update on, "0" included. The golden is written before the
    // comparison below reads it back, so an update run checks only that the write worked; the real
    // check is the reviewed difference.
    if (!EnvValue("KORVEL_UPDATE_GOLDEN").empty())
        WriteBytes(Golden(golden), bytes);
    EXPECT_EQ(bytes, ReadBytes(Golden(golden))) << golden;
}

// Three columns: a code, a name and an amount (numeric, right-aligned in the page); the rows hold the
// texts that break naive writers: quotes, markup, an ampersand, a short row.
const std::vector<TExportColumn> Columns = {{"Code", 0}, {"Name \"full\"", 0}, {"Amount <$>", 1}};
// The cases take rows from the top: a count of 2 means C01 and C02. Reordering the rows or
// changing an early one alters several golden files, while a row added at the end alters none
// until a case raises its count.
const std::vector<std::string> Rows[] = {
    {"C01", "Smith & Sons", "12.50"},
    {"C02", "said \"hi\"", "-3.00"},
    {"C03", "<b>bold</b> 'x'", "0.00"},
    {"C04", "Short row"},
};

struct TExportCase {
    // Names both the output file and its golden, so it must be unique: "html" gives html.htm and
    // html-companion.csv.
    const char* name;
    int format;
    int headings;
    // Must not exceed the length of Rows, since the test indexes the array with it unchecked.
    int rows; // how many of Rows
    bool company;
    const char* extension;
    // Differs from rows where the format writes nothing: the "none" case hands over 4 rows and
    // expects 0.
    long written; // rows the writer says it wrote
};

const TExportCase Cases[] = {
    {"tab", OUTPUT_TAB, 1, 4, false, ".txt", 4},
    {"comma", OUTPUT_COMMA, 1, 4, false, ".csv", 4},
    {"comma-empty", OUTPUT_COMMA, 1, 0, false, ".csv", 0},
    {"comma-noheadings", OUTPUT_COMMA, 0, 2, false, ".csv", 2},
    {"html", OUTPUT_HTML, 1, 4, true, ".htm", 4},
    {"html-nocompany", OUTPUT_HTML, 1, 2, false, ".htm", 2},
    {"none", OUTPUT_NO_FORMAT, 1, 4, false, ".out", 0},
};

TEST(RecordExport, EachFormatWritesItsGoldenBytes) {
    std::string folder = MakeTestDir("export");
    for (const TExportCase& c : Cases) {
        std::string file = folder + "\\" + c.name + c.extension;
        std::string companionName = CompanionFileName(file.c_str());
        TBufferedFile* output = BufFOpen(file.c_str(), "w");
        // A failed ASSERT leaves the whole test function, so the cases after this one are not run;
        // the EXPECT checks below let the loop go on.
        ASSERT_TRUE(output) << c.name;
        // Only the HTML format has a second file, the CSV that goes with the page. The other
        // formats give the writer a null companion.
        TBufferedFile* companion = c.format == OUTPUT_HTML ? BufFOpen(companionName.c_str(), "w") : nullptr;
        TRecordWriter writer(output, companion, c.format, Columns);
        // The values carry an ampersand, angle brackets, single quotes and an empty entry, so the
        // page's golden also fixes how the head treats these.
        TNamedValueList company;
        company.Set("NAME", "Feeds & <Co>");
        company.Set("ADDRESS", "1 Mill 'Road'");
        company.Set("PHONE", "555 0100");
        company.Set("WEB_SITE", "");
        TExportPageHead head{"SHOP",
                             "Customer \"A\"",
                             FileNamePart(companionName.c_str()),
                             "14/12/2026",
                             "windows-1252",
                             "http://example.com/feeds",
                             "help@example.com",
                             c.company ? &company : nullptr};
        // The same sequence runs for each format: head, optional heading line, rows numbered from
        // 0, end. What a format makes of a step is left to the writer and recorded in the golden.
        writer.WritePageHead(head);
        if (c.headings)
            writer.WriteHeadingLine();
        for (int row = 0; row < c.rows; row++)
            writer.WriteRow(row, Rows[row]);
        writer.WritePageEnd();
        EXPECT_EQ(writer.RowsWritten(), c.written) << c.name;
        // Both files are closed before their bytes are read, because buffered output need not be
        // in the file until then. The close result is checked too, as a late write error can show
        // up there.
        if (companion) {
            EXPECT_EQ(BufFClose(companion), 0);
        }
        EXPECT_EQ(BufFClose(output), 0);
        CompareWithGolden(file, std::string(c.name) + c.extension);
        if (c.format == OUTPUT_HTML)
            CompareWithGolden(companionName, std::string(c.name) + "-companion.csv");
    }
}

TEST(RecordExport, AnHtmlPageWithoutItsCompanionStillWritesWhole) {
    std::string file = MakeTestDir("export") + "\\page.htm";
    TBufferedFile* output = BufFOpen(file.c_str(), "w");
    ASSERT_TRUE(output);
    TRecordWriter writer(output, nullptr, OUTPUT_HTML, Columns);
    // The third field, the companion's file name, is null here just as the writer's companion is,
    // so the page has nothing to link to.
    writer.WritePageHead({"SHOP", "Customer", nullptr, "14/12/2026", "windows-1252", "", "", nullptr});
    writer.WriteHeadingLine();
    writer.WriteRow(0, Rows[0]);
    writer.WritePageEnd();
    EXPECT_EQ(BufFClose(output), 0);
    std::string page = ReadBytes(file);
    EXPECT_NE(page.find("<td class='odd'>Smith &amp; Sons</td>"), std::string::npos);
    EXPECT_EQ(page.find("Download CSV File"), std::string::npos);
    // The 9 is the length of the expected ending: 7 characters of the closing tag plus CR and LF.
    EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
}

// A value is one cell whatever it holds: a TAB inside it shifts no later cell and loses none.
TEST(RecordExport, ATabInsideAValueStaysInItsCell) {
    const std::string folder = MakeTestDir("export-tab");
    const std::vector<std::string> row = {"C05", "Smith\tSons", "7.00"};
    const struct {
        int Format;
        const char* Extension;
        // In the tab format the inner TAB becomes a blank, as it would otherwise read as a
        // separator; in the comma format the quotes protect it, so it stays.
        std::string Line; // the row's line in the file (the page: its CSV companion)
    } cases[] = {
        {OUTPUT_TAB, ".txt", "C05\tSmith Sons\t7.00\r\n"},
        {OUTPUT_COMMA, ".csv", "\"C05\",\"Smith\tSons\",\"7.00\"\r\n"},
        {OUTPUT_HTML, ".htm", "\"C05\",\"Smith\tSons\",\"7.00\"\r\n"},
    };
    // The HTML case comes last and its companion is row.csv as well, the comma case's file. That
    // is harmless because the comma file has been compared by then.
    for (const auto& c : cases) {
        std::string file = folder + "\\row" + c.Extension;
        std::string companionName = CompanionFileName(file.c_str());
        TBufferedFile* output = BufFOpen(file.c_str(), "w");
        ASSERT_TRUE(output);
        TBufferedFile* companion = c.Format == OUTPUT_HTML ? BufFOpen(companionName.c_str(), "w") : nullptr;
        TRecordWriter writer(output, companion, c.Format, Columns);
        // Only the row is written, with no head, heading or end, so the whole file can be compared
        // with a single line.
        writer.WriteRow(0, row);
        if (companion) {
            EXPECT_EQ(BufFClose(companion), 0);
        }
        EXPECT_EQ(BufFClose(output), 0);
        EXPECT_EQ(ReadBytes(c.Format == OUTPUT_HTML ? companionName : file), c.Line) << c.Extension;
        if (c.Format == OUTPUT_HTML) {
            std::string page = ReadBytes(file);
            EXPECT_NE(page.find("<td class='odd'>Smith\tSons</td>"), std::string::npos) << page;
            // The right alignment comes from the 1 in the third entry of Columns; the cells of the
            // 0 columns carry no align attribute.
            EXPECT_NE(page.find("<td class='odd' align='right'>7.00</td>"), std::string::npos) << page;
        }
    }
}

// A value a spreadsheet would take for a formula is written as text (an apostrophe before it) in the
// files a spreadsheet opens; numbers, signed ones too, and the page's own cells stay as they are.
TEST(RecordExport, AValueASpreadsheetWouldComputeIsWrittenAsText) {
    const std::string folder = MakeTestDir("export-formula");
    // A leading sign alone does not decide: "-1,234.50" and "+5" are numbers and "-" by itself is
    // left alone, but "+61 3 9555 1234" and "-A12" are not numbers and get the apostrophe.
    const struct {
        const char* Value;
        const char* Written;
    } values[] = {
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"}, {"+61 3 9555 1234", "'+61 3 9555 1234"},
        {"-A12", "'-A12"}, {"@SUM(A1)", "'@SUM(A1)"}, {"-12.50", "-12.50"}, {"-1,234.50", "-1,234.50"},
        {"+5", "+5"}, {"-", "-"}, {"Fish meal", "Fish meal"},
    };
    for (const auto& v : values) {
        // Adds the value to each failure message, since the checks below are shared by all values
        // and formats.
        SCOPED_TRACE(v.Value);
        const std::vector<std::string> row = {"C06", v.Value, "1.00"};
        for (int format : {OUTPUT_TAB, OUTPUT_COMMA, OUTPUT_HTML}) {
            std::string file = folder + (format == OUTPUT_TAB ? "\\row.txt" : format == OUTPUT_COMMA ? "\\row.csv" : "\\row.htm");
            std::string companionName = CompanionFileName(file.c_str());
            TBufferedFile* output = BufFOpen(file.c_str(), "w");
            ASSERT_TRUE(output);
            TBufferedFile* companion = format == OUTPUT_HTML ? BufFOpen(companionName.c_str(), "w") : nullptr;
            TRecordWriter writer(output, companion, format, Columns);
            writer.WriteRow(0, row);
            if (companion) {
                EXPECT_EQ(BufFClose(companion), 0);
            }
            EXPECT_EQ(BufFClose(output), 0);
            std::string quoted = "\"" + std::string(v.Written) + "\"";
            std::string inner;
            // Doubles each quote inside the value, as CSV requires: '=HYPERLINK("x") is expected
            // in the file as "'=HYPERLINK(""x"")".
            for (char c : quoted.substr(1, quoted.size() - 2))
                inner += c == '"' ? std::string("\"\"") : std::string(1, c);
            quoted = "\"" + inner + "\"";
            if (format == OUTPUT_TAB)
                EXPECT_EQ(ReadBytes(file), std::string("C06\t") + v.Written + "\t1.00\r\n");
            else
                EXPECT_EQ(ReadBytes(format == OUTPUT_HTML ? companionName : file), "\"C06\"," + quoted + ",\"1.00\"\r\n");
            // The page is searched for Value, not Written: its cell has the markup escaped but
            // gains no apostrophe.
            if (format == OUTPUT_HTML) {
                EXPECT_NE(ReadBytes(file).find("<td class='odd'>" + HtmlEscaped(v.Value) + "</td>"), std::string::npos);
            }
        }
    }
}

TEST(RecordExport, FileNamesChangeOnlyTheFilesOwnExtension) {
    // Only the last extension of the last path part counts: the dot in my.data is left alone,
    // x.tar.csv keeps .tar, a name without an extension gains one, and OUTPUT_NO_FORMAT just
    // removes it.
    struct Case {
        const char* name;
        int format;
        const char* expected;
    } cases[] = {
        {"customer.csv", OUTPUT_HTML, "customer.htm"},
        {"customer.csv", OUTPUT_TAB, "customer.txt"},
        {"customer", OUTPUT_COMMA, "customer.csv"},
        {"c:\\my.data\\x.csv", OUTPUT_HTML, "c:\\my.data\\x.htm"},
        {"c:\\my.data\\x", OUTPUT_HTML, "c:\\my.data\\x.htm"},
        {"/tmp/my.data/x.tar.csv", OUTPUT_TAB, "/tmp/my.data/x.tar.txt"},
        {"c:\\out\\x.csv", OUTPUT_NO_FORMAT, "c:\\out\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithFormatExtension(c.name, c.format), c.expected) << c.name;
    EXPECT_EQ(CompanionFileName("c:\\my.data\\x.htm"), "c:\\my.data\\x.csv");
    // A page named as its own companion would be written through two handles into one file.
    EXPECT_TRUE(CompanionIsThePage("c:\\out\\x.csv"));
    EXPECT_TRUE(CompanionIsThePage("c:\\out\\X.CSV"));
    EXPECT_FALSE(CompanionIsThePage("c:\\out\\x.htm"));
    // Here .csv belongs to the folder; the page is x, whose companion would be x.csv.
    EXPECT_FALSE(CompanionIsThePage("c:\\out.csv\\x"));
    // Compared as the file system names them: it drops the blanks and dots that end a name.
    const struct {
        const char* Page;
        bool Same;
    } typed[] = {{"c:\\out\\x.csv ", true},   {"c:\\out\\x.csv  ", true}, {"x.CSV  ", true},
                 {"c:\\out\\x.csv. ", false}, // the page x.csv, its companion x.csv.csv
                 {"c:\\out\\x.htm ", false},  {"c:\\out\\..", false}};
    for (const auto& t : typed)
        EXPECT_EQ(CompanionIsThePage(t.Page), t.Same) << "[" << t.Page << "]";
    // Blanks and dots are dropped in any mixture until another character ends the name.
    EXPECT_EQ(FileSystemPath("c:\\out\\x.csv . ."), "c:\\out\\x.csv");
    // Only the end of the whole path is trimmed, so a folder in the middle keeps its dot and
    // blank.
    EXPECT_EQ(FileSystemPath("c:\\my. \\x"), "c:\\my. \\x");
    // A last part of two dots means the parent folder, so its dots must survive.
    EXPECT_EQ(FileSystemPath("c:\\out\\.."), "c:\\out\\..");
    EXPECT_STREQ(FileNamePart("c:\\my.data\\x.csv"), "x.csv");

    EXPECT_EQ(OutputFormatOf("html TEXT"), OUTPUT_HTML);
    // The spelling "seperated" is the text that is matched; the correct spelling on the next line
    // selects no format. Letter case is ignored, as the HTML line above shows.
    EXPECT_EQ(OutputFormatOf("Comma seperated text"), OUTPUT_COMMA);
    EXPECT_EQ(OutputFormatOf("Comma separated text"), OUTPUT_NO_FORMAT);
    EXPECT_EQ(OutputFormatOf(""), OUTPUT_NO_FORMAT);
}

TEST(RecordExport, NamedValuesAreFoundWithoutRegardToCaseAndReplaced) {
    TNamedValueList list;
    // A missing name gives an empty string from Get but a null pointer from Find, so the result of
    // Find needs a check before use.
    EXPECT_STREQ(list.Get("NAME"), "");
    list.Set("NAME", "first");
    list.Set("name", "second");
    list.Set("PHONE", "555");
    EXPECT_STREQ(list.Get("Name"), "second");
    // Setting "name" replaced the value but kept the entry's first spelling, "NAME".
    EXPECT_STREQ(list.Find("NAME")->Name, "NAME");
    EXPECT_EQ(list.Find("FAX"), nullptr);
    list.Clear();
    EXPECT_EQ(list.Find("PHONE"), nullptr);
}

} // namespace
