// Import templates in their files: saved and loaded again they are the same template; hand-written files
// with keys in any order load; template names stay inside the model folder.
#include <gtest/gtest.h>

#include <string>

#include "appglobals.h"
#include "importtemplate.h"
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
