// Model options and INI settings: which source wins, the exact option names, and the floors.
#include <gtest/gtest.h>

#include <string>

#include "appglobals.h"
#include "dlgtemplate.h"
#include "formgen.h"
#include "screendesign.h"
#include "settings.h"
#include "shell_fixture.h"
#include "test_env.h"

namespace {

// The model is the smallest this suite loads: one entity with one key attribute. The option blocks
// go last, after a blank line, so an empty string still gives a complete model without options.
std::string ModelWithOptions(const std::string& options) {
    return "name = OPTS\ntitle = Options\n\nentity THING\ncaption = Thing\n\nattribute ID\nlabel = Id\n"
           "sqltype = INTEGER\nkey = 1\n\n" +
           options;
}

// Each block ends with a blank line, so calls can be joined with +. Option("FIELD_HELP", "No")
// gives "option FIELD_HELP", "value = No" and an empty line.
std::string Option(const char* name, const char* value) {
    return std::string("option ") + name + "\nvalue = " + value + "\n\n";
}

// The settings under test are globals of the process, so they are put back both before and after
// each test; otherwise one test's options would leak into the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        RecListCacheSize = DEFAULT_RECLIST_CACHE_SIZE;
        LoginTimeOut = DEFAULT_LOGIN_TIME_OUT;
        FIELD_HELP = 1;
        ODBC_LOGIN = USE_FOR_UPDATE_CLAUSE = DISABLE_RESET_AFTER_STORE = 0;
        ReplaceDefaultPicture(&DefaultDatePicture, "DD/MM/YY");
        PraxelSettings = {"PRAXELW.EXE", "", "32", 1, 1};
        ScreenDesign = TScreenDesign();
        ResetFormControlClasses();
    }
    void Apply(const std::string& options) {
        // A failed ASSERT returns from this helper only: ApplyModelOptions is skipped, but the
        // calling test goes on to its own checks.
        ASSERT_TRUE(LoadModelText(ModelWithOptions(options)));
        ApplyModelOptions();
    }
    // Returns the path by value. Callers use c_str() inside the same full expression, which keeps
    // the temporary string alive during the call.
    std::string Ini(const std::string& text) {
        std::string path = MakeTestDir("ini") + "\\OPTS.INI";
        WriteText(path, text);
        return path;
    }
};

TEST_F(SettingsTest, FieldHelpChoosesTheButtonClassAndOptionNamesCompareExactly) {
    struct Case {
        std::string options;
        int fieldHelp;
    } cases[] = {
        {"", 1},
        {Option("FIELD_HELP", "No"), 0},
        {Option("FIELD_HELP", "yes"), 1},
        {Option("FIELD_HELP", ""), 1},                               // an empty value leaves it on
        {Option("field_help", "No"), 1},                             // not the option's name
        {Option("FIELD_HELP", "No") + Option("FIELD_HELP", "1"), 1}, // the last one wins
    };
    // FIELD_HELP itself is not reset between rows, so their order matters: "No" leaves 0, "yes"
    // has to bring it back to 1, and the empty and lower-case rows then start from 1.
    for (const Case& c : cases) {
        ResetFormControlClasses();
        Apply(c.options);
        EXPECT_EQ(FIELD_HELP, c.fieldHelp) << c.options;
        for (int n = FCC_PICTURE_FRAME; n <= FCC_GROUP_BOX; n++) {
            // With help on, the class is compared as text; with it off, the entry itself must
            // equal DLG_CLASS_BUTTON, not merely read the same.
            if (c.fieldHelp)
                EXPECT_STREQ(FormControlClasses[n], "QRNButton") << c.options;
            else
                EXPECT_EQ(FormControlClasses[n], DLG_CLASS_BUTTON) << c.options;
        }
    }
}

TEST_F(SettingsTest, SwitchesAndPicturesFromOptions) {
    Apply(Option("ODBC_LOGIN", "Y") + Option("USE_FOR_UPDATE_CLAUSE", "true") +
          Option("DISABLE_RESET_AFTER_STORE", "0") + Option("DATE_FORMAT", "") +
          Option("TIME_FORMAT", "HH:MI") + Option("FONT_NAME", "Arial") + Option("FONT_SIZE", "10"));
    EXPECT_EQ(ODBC_LOGIN, 1);
    EXPECT_EQ(USE_FOR_UPDATE_CLAUSE, 1);
    EXPECT_EQ(DISABLE_RESET_AFTER_STORE, 0);
    EXPECT_STREQ(DefaultDatePicture, "DD/MM/YY"); // an empty DATE_FORMAT keeps the picture
    EXPECT_STREQ(DefaultTimePicture, "HH:MI");
    EXPECT_STREQ(FormSettings.FontName, "Arial");
    EXPECT_EQ(FormSettings.FontSize, 10);
    // Reset() does not cover the time picture, so it is put back here. The EXPECT checks above
    // don't end the test when they fail, so this line is still reached.
    ReplaceDefaultPicture(&DefaultTimePicture, "HH24:MI:SS");
}

TEST_F(SettingsTest, TheIniOverridesTheModelOption) {
    Apply(Option("RECLIST_CACHE_SIZE", "500") + Option("DATE_FORMAT", "YYYY-MM-DD"));
    EXPECT_EQ(RecListCacheSize, 500);
    // The INI is read after the options are applied, so 2000 replaces the option's 500.
    ReadIniSettings(Ini("[General]\nRecList_Cache_Size=2000\n").c_str());
    EXPECT_EQ(RecListCacheSize, 2000);
    EXPECT_STREQ(DefaultDatePicture, "YYYY-MM-DD"); // no INI key: the option's value stays
    ReadIniSettings(Ini("[General]\nDate_Format=DD.MM.YYYY\n").c_str());
    EXPECT_STREQ(DefaultDatePicture, "DD.MM.YYYY");
}

// The two limits act differently. A cache size of 0, -5 or "abc" falls back to the default, while
// 1 and 7 are kept; a time-out of 0 or -3 is raised to MIN_LOGIN_TIME_OUT, and 5 is kept.
TEST_F(SettingsTest, CacheSizeAndTimeOutHaveFloors) {
    struct Case {
        const char* option; // RECLIST_CACHE_SIZE, or null
        const char* ini;
        int cache;
        int timeOut;
    } cases[] = {
        {nullptr, "", DEFAULT_RECLIST_CACHE_SIZE, DEFAULT_LOGIN_TIME_OUT},
        {"0", "", DEFAULT_RECLIST_CACHE_SIZE, DEFAULT_LOGIN_TIME_OUT},
        {"abc", "", DEFAULT_RECLIST_CACHE_SIZE, DEFAULT_LOGIN_TIME_OUT},
        {nullptr, "[General]\nRecList_Cache_Size=-5\nLogin_Time_Out=0\n", DEFAULT_RECLIST_CACHE_SIZE,
         MIN_LOGIN_TIME_OUT},
        {"7", "[General]\nLogin_Time_Out=-3\n", 7, MIN_LOGIN_TIME_OUT},
        {nullptr, "[General]\nRecList_Cache_Size=1\nLogin_Time_Out=5\n", 1, 5},
    };
    for (const Case& c : cases) {
        // Starting each row from the defaults keeps a value set by one row from passing as the
        // result of the next.
        Reset();
        Apply(c.option ? Option("RECLIST_CACHE_SIZE", c.option) : "");
        ReadIniSettings(Ini(c.ini).c_str());
        EXPECT_EQ(RecListCacheSize, c.cache) << (c.option ? c.option : "-") << " / " << c.ini;
        EXPECT_EQ(LoginTimeOut, c.timeOut) << c.ini;
    }
}

TEST_F(SettingsTest, PraxelRunAndScreenDesignKeys) {
    ReadIniSettings(Ini("[PRAXEL]\nFilename=C:\\PRX\\PRX32.EXE\nOptions=/Q\nShow=3\nVersion=16\n"
                        "[Run]\nShow=7\n[Screen Design]\nInit_Dlg_X=0\nInter_VCR_Butt_Gap=9\n")
                        .c_str());
    EXPECT_STREQ(PraxelSettings.Filename, "C:\\PRX\\PRX32.EXE");
    EXPECT_STREQ(PraxelSettings.Options, "/Q");
    EXPECT_EQ(PraxelSettings.Show, 3);
    EXPECT_STREQ(PraxelSettings.Version, "16");
    // Show occurs in both [PRAXEL] and [Run]; the section decides the field, so 3 goes to Show and
    // 7 to RunShow.
    EXPECT_EQ(PraxelSettings.RunShow, 7);
    EXPECT_EQ(ScreenDesign.Init_Dlg_X, 0); // 0 is a value like any other
    EXPECT_EQ(ScreenDesign.Inter_VCR_Butt_Gap, 9);
    EXPECT_EQ(ScreenDesign.Init_Dlg_Y, 20); // not in the file: its default
}

} // namespace
