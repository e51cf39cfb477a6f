// The upload frame's pure parts: the field splitters and the trimming of text fields.
#include <gtest/gtest.h>

#include <string>

#include "report_fixture.h"
#include "../uploadframe.h"

using namespace report;

namespace {

struct TSplitCase {
    const char* Line;
    int Start;
    const char* Field;
    int Stop;
};

TEST(UploadFrame, SplitCsvFieldTakesQuotesAsTheExportWritesThem) {
    const TSplitCase cases[] = {
        {" \"A,B\",C", 0, "A,B", 6}, // the blank before the quote is dropped, the comma kept
        {" \"A,B\",C", 7, "C", 8},   // the last field stops at the terminating zero
        {"x\"ab\"", 0, "ab", 5},     // what came before the opening quote is dropped
        {"abc", 0, "abc", 3},        // no comma: stops at the terminating zero
        {"abc", 4, "", 3},           // asked for beyond the end: empty
        {"\"say \"\"hi\"\"\",next", 0, "say \"hi\"", 12}, // "" inside quotes is one quote
        {"\"\"\"\",x", 0, "\"", 4},                       // a field that is only a quote
        {"\"\",x", 0, "", 2},                             // an empty quoted field
        {"a,,b\n", 2, "", 2},                             // an empty field between commas
        {"a,b\n", 2, "b\n", 4},                           // the line feed stays; trimming is the caller's
    };
    for (const TSplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " @" + std::to_string(c.Start));
        char field[64] = "junk";
        EXPECT_EQ(SplitCsvField(field, c.Line, c.Start, sizeof field), c.Stop);
        EXPECT_STREQ(field, c.Field);
    }
}

TEST(UploadFrame, SplitAtPointStopsAtThePointAndFieldsNeverOverrun) {
    char field[64];
    const char* line = "      99900.        33,NAME";
    EXPECT_EQ(SplitAtPoint(field, line, 1, sizeof field), 11);
    EXPECT_STREQ(field, "     99900");
    // A field longer than its buffer is cut, and the split still stops at the delimiter.
    char small[4];
    EXPECT_EQ(SplitCsvField(small, "abcdefgh,i", 0, sizeof small), 8);
    EXPECT_STREQ(small, "abc");
}

TEST(UploadFrame, TrimTextFieldDropsTrailingBlanksTabsAndLineFeedsOnly) {
    char text[] = "  MAIZE \t \n";
    TrimTextField(text);
    EXPECT_STREQ(text, "  MAIZE");
    char crOnly[] = "X\r";
    TrimTextField(crOnly);
    EXPECT_STREQ(crOnly, "X\r");
}

TEST(UploadFrame, ImportIsEnabledOnlyWhileAFileIsNamed) {
    TFieldDialog dialog("Upload");
    dialog.AddField({FieldFile, 10, 25, 200, 12, "*.*", "InputFile", ""});
    dialog.AddField({FieldDefaultButton, 10, 100, 60, 14, "Import", "Import", ""});
    dialog.Enable("Import", 0);
    struct {
        const char* file;
        int eventKind;
        int enabled;
    } steps[] = {{"C:\\logs\\extruder.csv", 1, 1}, {"", 2, 1}, {"", 1, 0}, {"x", 0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file);
        dialog.SetText("InputFile", step.file);
        OnInputFileChanged(&dialog, nullptr, step.eventKind, 0, 0);
        EXPECT_EQ(dialog.FindField("Import")->Enabled, step.enabled);
    }
}

} // namespace

// Figures as the report pages print them come back whole: "1,234.50" is never 1, and a comma out of its
// place makes no number at all.
TEST(UploadFrame, DisplayedNumbersAreReadAsPrinted) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"1,234.50", true, 1234.5},
        {"12,345,678.125", true, 12345678.125},
        {"(12.00)", true, -12},
        {" ", true, 0},
        {"", true, 0},
        {"7200.00\n", true, 7200},
        {"-3.5", true, -3.5},
        {"(1,000)", true, -1000},
        {"1,5", false, 0},
        {"12,34", false, 0},
        {"1,2345", false, 0},
        {",123", false, 0},
        {"1.000,50", false, 0},
        {"(12", false, 0},
        {"12abc", false, 0},
        {"1,234.5,0", false, 0},
        {"()", false, 0},
    };
    for (const Case& c : cases) {
        double value = 99;
        EXPECT_EQ(report::FileDisplayedNumber(c.text, value), c.number) << c.text;
        EXPECT_DOUBLE_EQ(value, c.number ? c.value : 99) << c.text;
    }
}
