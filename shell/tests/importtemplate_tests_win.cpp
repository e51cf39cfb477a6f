// Import templates in their files: saved and loaded again they are the same template; hand-written files
// with keys in any order load; template names stay inside the model folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "appglobals.h"
#include "importtemplate.h"
#include "seam_recorders.h"
#include "shell_fixture.h"
#include "test_env.h"

namespace {

TEST(ImportTemplate, SavedAndLoadedAgainIsTheSameTemplate) {
    std::string dir = MakeTestDir("tpl");
    struct TCase {
        char Separator;
        int RemoveQuotes;
    } cases[] = {
        {'\t', 0}, {' ', 1}, {',', 1}, {'~', 0},  {';', 1}, {'"', 1},
        {'\'', 0}, {'=', 1}, {'<', 0}, {'\0', 1}, {'\r', 0}}; // as a file's FieldSeperator="<CR>... gives it
    for (const TCase& c : cases) {
        WizardTemplate t;
        t.Name = "Daily \"stock\" import";
        t.FilePath = dir + "\\Daily.tpl";
        t.InputFileName = "c:\\data\\stock.csv";
        t.OutputTable = "Raw Material";
        t.Separator = c.Separator;
        t.RemoveQuotes = c.RemoveQuotes;
        t.FieldNamesInFirstRow = 0;
        t.ValidateRelatedRecords = 0;
        t.SkipRows = 12;
        t.Fields = {{"Code", "Material No"}, {"Spare", MAPPED_TO_NONE}, {"Desc", "Description \"long\""}};
        t.FixedValues = {{"Supplier", "S01"}};
        ASSERT_EQ(SaveTemplate(&t), 1);
        WizardTemplate back;
        ASSERT_EQ(LoadTemplate(&back, t.FilePath.c_str()), 1);
        EXPECT_TRUE(back == t) << "separator " << int(c.Separator) << ": " << back.Name << " / "
                               << int(back.Separator);
    }
    // A fixed value without a value is not kept.
    WizardTemplate t;
    t.Name = "x";
    t.FilePath = dir + "\\x.tpl";
    t.FixedValues = {{"Supplier", ""}};
    SaveTemplate(&t);
    WizardTemplate back;
    LoadTemplate(&back, t.FilePath.c_str());
    EXPECT_TRUE(back.FixedValues.empty());
}

// A line of the file is read whole however long it is: a template with a long path or fixed value once
// lost everything past 8,191 characters of its line when it was loaded again.
TEST(ImportTemplate, LongLinesLoadBackAsSaved) {
    std::string dir = MakeTestDir("tpl");
    for (size_t length : {8180u, 8190u, 8191u, 8192u, 8193u, 20000u}) {
        SCOPED_TRACE(length);
        WizardTemplate t;
        t.FilePath = dir + "\\Long.tpl";
        // The line is `length` characters with its key, its quotes and its CR.
        const std::string name = "Name=\"\"\r";
        t.Name = std::string(length - name.size(), 'n');
        t.InputFileName = "c:\\data\\" + std::string(length, 'p') + ".csv";
        t.OutputTable = "Raw Material";
        t.Fields = {{std::string(length, 'f'), "Material No"}, {"Desc", std::string(length / 2, 'm')}};
        t.FixedValues = {{"Supplier", std::string(length, 'v') + "\"end\""}, {"Grade", "A"}};
        ASSERT_EQ(SaveTemplate(&t), 1);
        WizardTemplate back;
        ASSERT_EQ(LoadTemplate(&back, t.FilePath.c_str()), 1);
        EXPECT_EQ(back.Name.size(), t.Name.size());
        EXPECT_EQ(back.InputFileName.size(), t.InputFileName.size());
        ASSERT_EQ(back.FixedValues.size(), 2u);
        EXPECT_EQ(back.FixedValues[0].Value.size(), t.FixedValues[0].Value.size());
        EXPECT_TRUE(back == t);
    }
}

TEST(ImportTemplate, HandWrittenFilesLoadInAnyOrder) {
    std::string path = MakeTestDir("tpl") + "\\hand.tpl";
    WriteText(path, "<WizardTemplate>\r\n"
                    "SkipRows=3\r\n"
                    "<WizardField>\r\nMappedTo=\"Name\"\r\nColour=red\r\nName=\"A\"\r\n</WF>\r\n"
                    "Unknown=1\r\n"
                    "Name= Daily import \r\n"
                    "outputtable=\"Supplier\"\r\n"
                    "FieldSeperator=\t\r\n"
                    "<Other>\r\nName=\"not read\"\r\n</X>\r\n"
                    "</WT>\r\n"
                    "Name=\"after the end\"\r\n");
    WizardTemplate t;
    ASSERT_EQ(LoadTemplate(&t, path.c_str()), 1);
    EXPECT_EQ(t.Name, "not read") << "an unknown block's keys are read at the template's level";
    EXPECT_EQ(t.SkipRows, 3);
    EXPECT_EQ(t.OutputTable, "Supplier");
    EXPECT_EQ(t.Separator, '\t');
    EXPECT_EQ(t.RemoveQuotes, 1) << "files without the key keep quotes removed";
    ASSERT_EQ(t.Fields.size(), 1u);
    EXPECT_EQ(t.Fields[0].Name, "A");
    EXPECT_EQ(t.Fields[0].MappedTo, "Name");
    // A quote separator as it was once written, a lone quote, still reads back as the quote.
    WriteText(path, "<WizardTemplate>\r\nFieldSeperator=\"\r\n</WT>\r\n");
    ASSERT_EQ(LoadTemplate(&t, path.c_str()), 1);
    EXPECT_EQ(t.Separator, '"');
    WizardTemplate missing;
    EXPECT_EQ(LoadTemplate(&missing, (path + ".none").c_str()), 0);
    EXPECT_EQ(missing.FilePath, path + ".none");
}

// A text holding a line break (pasted into a fixed value, or read from a hand-made file) once broke its
// line in two and loaded back cut at the break.  It is written escaped under its key with a "%"; other
// texts, and the older files that hold them, read as they always did.
TEST(ImportTemplate, ValuesHoldingLineBreaksLoadBackAsSaved) {
    std::string dir = MakeTestDir("tpl");
    WizardTemplate t;
    t.FilePath = dir + "\\Breaks.tpl";
    t.Name = "two\r\nlines";
    t.InputFileName = "c:\\data\\100%0A.csv"; // looks escaped, is not: stays as typed
    t.OutputTable = "Raw Material";
    t.Separator = '\n';
    t.Fields = {{"Code\n", "Material No"}, {"%25", MAPPED_TO_NONE}};
    t.FixedValues = {{"Notes", "first\r\nsecond\nthird\rfourth"},
                     {"Grade", "\r\n"},
                     {"Rate", "100%"},
                     {"Tail", "ends in a break\n"}};
    ASSERT_EQ(SaveTemplate(&t), 1);
    WizardTemplate back;
    ASSERT_EQ(LoadTemplate(&back, t.FilePath.c_str()), 1);
    EXPECT_TRUE(back == t) << back.Name << " / "
                           << (back.FixedValues.empty() ? "" : back.FixedValues[0].Value);
    // Each key keeps to its line: the file has as many lines as a template without breaks.
    std::string text = ReadText(t.FilePath);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 34) << text;
    EXPECT_NE(text.find("Value%=\"first%0D%0Asecond%0Athird%0Dfourth\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("InputFilename=\"c:\\data\\100%0A.csv\"\r\n"), std::string::npos) << text;

    // A file written before keeps its texts as they stand, "%" and all.
    WriteText(t.FilePath, "<WizardTemplate>\r\nName=\"50%0A off\"\r\n<WizardFieldValue>\r\nName=\"Rate\"\r\n"
                          "Value=\"%25\"\r\n</WFV>\r\n</WT>\r\n");
    WizardTemplate old;
    ASSERT_EQ(LoadTemplate(&old, t.FilePath.c_str()), 1);
    EXPECT_EQ(old.Name, "50%0A off");
    ASSERT_EQ(old.FixedValues.size(), 1u);
    EXPECT_EQ(old.FixedValues[0].Value, "%25");
}

// The template is written beside the old file and then takes its place: a save that cannot write the new
// file says so and leaves the old template whole, where writing over it in place had already cut it to
// nothing.
TEST(ImportTemplate, AFailedSaveLeavesTheOldTemplateWhole) {
    std::string dir = MakeTestDir("tpl");
    WizardTemplate t;
    t.FilePath = dir + "\\Daily.tpl";
    t.Name = "Daily";
    t.OutputTable = "Supplier";
    t.Fields = {{"Code", "Code"}};
    ASSERT_EQ(SaveTemplate(&t), 1);
    const std::string saved = ReadText(t.FilePath);
    EXPECT_FALSE(std::filesystem::exists(t.FilePath + ".part")) << "nothing is left beside it";

    WizardTemplate changed = t;
    changed.OutputTable = "Material";
    changed.Fields.push_back({"Name", "Name"});
    // The new file cannot be written where it goes first (the place is taken by a folder).
    std::filesystem::create_directory(t.FilePath + ".part");
    {
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(SaveTemplate(&changed), 0);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Caption, "Could not save template file");
    }
    EXPECT_EQ(ReadText(t.FilePath), saved);
    std::filesystem::remove(t.FilePath + ".part");
    ASSERT_EQ(SaveTemplate(&changed), 1);
    EXPECT_FALSE(std::filesystem::exists(t.FilePath + ".part"));
    WizardTemplate back;
    ASSERT_EQ(LoadTemplate(&back, t.FilePath.c_str()), 1);
    EXPECT_TRUE(back == changed);
}

TEST(ImportTemplate, FileNamesStayInTheModelFolder) {
    struct TCase {
        const char* Name;
        const char* File;
    } cases[] = {{"My Template", "My_Template.tpl"},
                 {"Daily stock.version2", "Daily_stock.tpl"},
                 {"..\\..\\windows\\evil", ""},
                 {"C:\\temp\\x", "C__temp_x.tpl"},
                 {"a/b:c", "a_b_c.tpl"},
                 {"", ""}};
    for (const TCase& c : cases)
        EXPECT_EQ(TemplateFileName(c.Name), c.File) << c.Name;
    lstrcpynA(ModelFolder, "Z:\\models\\mill", sizeof ModelFolder);
    EXPECT_EQ(TemplatePath("C:\\temp\\x"), "Z:\\models\\mill\\C__temp_x.tpl");
    ModelFolder[0] = '\0';
}

} // namespace
