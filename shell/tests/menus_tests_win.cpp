// Menu files into the five tables, their ids, the button windows and the menu bar.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "menus.h"
#include "seam_recorders.h"
#include "shell_fixture.h"
#include "test_env.h"

namespace {

// Loads menu texts through real files and checks the tables, command ids, button windows and menu
// bar that come of them. Load writes the text and has LoadMenusFromIni fill the global tables;
// Items and Titles flatten two of them into strings that can be compared whole. The model has to
// be loaded first, because the default menus are made from its entities, and a main window has to
// exist to hold the buttons. The tests after the fixture check the id counters alone and the
// letters of the demo's menu file.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadMillModel()); }
    // The windows go first, because their handles are kept in the button tables that the next
    // calls free.
    void TearDown() override {
        DestroyMenuButtonWindows();
        FreeMenuTitlesAndItems();
        FreeToolButtons();
        FreePopupButtonsAndItems();
    }
    // May be called several times in one test. The tests that do so compare the whole tables, so a
    // load must leave nothing of the one before.
    void Load(const std::string& text) {
        std::string path = MakeTestDir("menu") + "\\menu.ini";
        WriteText(path, text);
        LoadMenusFromIni(path.c_str());
    }
    // "title|text|command|id" per item, titles by their text ("-" for none).
    static std::vector<std::string> Items() {
        std::vector<std::string> out;
        for (int i = 0; i < MenuItemCount; ++i) {
            const TMenuItem& m = MenuItems[i];
            // An item whose line named no title has a null title pointer.
            out.push_back(std::string(m.title ? m.title->title : "-") + "|" + m.text + "|" + m.command + "|" +
                          std::to_string(m.id));
        }
        return out;
    }
    static std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (int i = 0; i < MenuTitleCount; ++i)
            out.push_back(MenuTitles[i].title);
        return out;
    }
    // A member is constructed before SetUp and destroyed after TearDown, so the parent window
    // outlives the buttons.
    TestMainWindow main_;
};

TEST_F(MenusTest, WithoutMenusOfItsOwnTheFileGetsTheDefaultMenus) {
    // Titles without items (or the reverse, or no file at all) give the default menus from the model.
    for (const char* file : {"", "[Menus]\nMenu0=&Plant\n", "[Menu Items]\nItem0=&Plant,x,EDIT SUPPLIER\n"}) {
        Load(file);
        EXPECT_EQ(Titles(), (std::vector<std::string>{"&File", "&Edit", "&View", "&Help"})) << file;
        // AUDIT is marked to stay out of the menus.
        EXPECT_EQ(Items(), (std::vector<std::string>{
                               "&File|&Preferences...|PREFERENCES|105",
                               "&File|P&rint Setup...|PRINTSETUP|106",
                               "&File|---SEPARATOR---||-1",
                               "&File|&Logout|LOGOUT|108",
                               "&File|E&xit|EXIT|100",
                               "&Edit|Supplier...|EDIT SUPPLIER|200",
                               "&Edit|Raw Material...|EDIT MATERIAL|201",
                               "&View|Suppliers...|VIEW SUPPLIER|400",
                               "&View|Raw Materials...|VIEW MATERIAL|401",
                               "&Help|&Contents...|CONTENTS|107",
                               "&Help|---SEPARATOR---||-1",
                               "&Help|&About...|ABOUT|101",
                           }))
            << file;
    }
}

TEST_F(MenusTest, TheFilesOwnMenusWithOrWithoutTheBuiltInOnes) {
    // The lines try the ways an item can be written. "&plant" finds its title in spite of the
    // small letter, and SqlSpy its command. Commas after the second belong to the command, as in
    // "a,b.txt". A line without a comma is text alone, with no title and no command.
    Load("[Menus]\nMenu0=&Plant\nMenu1=&Tools\n[Menu Items]\nItem0=&plant,Suppliers,edit supplier\n"
         "Item1=&Plant,,\nItem2=&Tools,Notes,RUN notepad.exe a,b.txt\nItem3=&Tools,Spy,SqlSpy\n"
         "Item4=no comma here\nItem5=&Tools,Report,FUNCTION StockReport\nItem6=&Tools,More,PRAXEL x.tpt\n");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"&File", "&Plant", "&Tools", "&Help"}));
    std::vector<std::string> items = Items();
    // Five built-in File items, seven from the file and three Help items make fifteen, so the
    // file's own stand at 5 to 11.
    ASSERT_EQ(items.size(), 15u);
    // Items without a command and FUNCTION items share one counter here, giving 900, 901 and 902
    // in file order. RUN starts at 800 and PRAXEL at 600.
    EXPECT_EQ(std::vector<std::string>(items.begin() + 5, items.begin() + 12),
              (std::vector<std::string>{
                  "&Plant|Suppliers|edit supplier|200",
                  "&Plant|||900", // no command: a separator in the menu bar
                  "&Tools|Notes|RUN notepad.exe a,b.txt|800",
                  "&Tools|Spy|SqlSpy|104",
                  "-|no comma here||901",
                  "&Tools|Report|FUNCTION StockReport|902",
                  "&Tools|More|PRAXEL x.tpt|600",
              }));

    // An item that brings its own exit leaves the built-in File and Help menus out.
    Load("[Menus]\nMenu0=&Plant\n[Menu Items]\nItem0=&Plant,Suppliers,EDIT "
         "SUPPLIER\nItem1=&Plant,Quit,exit\n");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"&Plant"}));
    EXPECT_EQ(Items(),
              (std::vector<std::string>{"&Plant|Suppliers|EDIT SUPPLIER|200", "&Plant|Quit|exit|100"}));
}

TEST_F(MenusTest, ATitleOrButtonTheFileLacksIsReportedAndLeftOut) {
    ScriptedMessageBoxes boxes;
    // Records fatal exits, so that the count of 0 below shows a missing title to be no reason to
    // end the program.
    FatalExitRecorder fatal(false);
    Load("[Menus]\nMenu0=&Plant\n[Menu Items]\nItem0=&Plnat,Suppliers,EDIT SUPPLIER\n"
         "Item1=&Plant,Materials,EDIT MATERIAL\n[Popup Menu]\nItem0=More\n[Popup Item]\nItem0=Mroe,x,VIEW "
         "SUPPLIER\n"
         "Item1=More,y,VIEW MATERIAL\n");
    EXPECT_EQ(fatal.Count(), 0);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Unknown menu title in .INI file: &Plnat");
    EXPECT_EQ(boxes.Shown()[1].Text, "Unknown menu title in .INI file: Mroe");
    std::vector<std::string> items = Items();
    // Five File items, the one item kept and three Help items.
    ASSERT_EQ(items.size(), 9u);
    // Id 200 shows that the item left out took no number from the EDIT counter.
    EXPECT_EQ(items[5], "&Plant|Materials|EDIT MATERIAL|200");
    ASSERT_EQ(PopupItemCount, 1);
    EXPECT_STREQ(PopupItems[0].Text, "y");
}

TEST_F(MenusTest, ToolButtonsMoveOnByTheirSizeAndAnEighth) {
    // A position of -1 means the last position plus the button's size and an eighth of it. For 32
    // that is 36, so x runs 10, 46, 82 and y runs 5, 41, 77. The windows come out one higher than
    // the file says, 33 for 32, but the step still uses 32.
    Load("[Toolbar]\nItem0=First,10,5,32,32,,EDIT SUPPLIER\nItem1=Second,-1,-1,32,32,,EDIT MATERIAL, with "
         "comma\n"
         "Item2=Third,-1,-1,32,32,pic,RUN x\nItem3=Lone\n");
    ASSERT_EQ(ToolButtonCount, 4);
    struct Expect {
        int x, y, width, height;
        bool ownerDrawn;
        const char* command;
    } expected[] = {
        {10, 5, 32, 33, false, "EDIT SUPPLIER"},
        {46, 41, 32, 33, false, "EDIT MATERIAL, with comma"},
        {82, 77, 32, 33, true, "RUN x"},
        {0, 0, 32, 33, false, ""}, // a caption alone: defaults, and x, y of 0 set the running position
    };
    for (int i = 0; i < 4; ++i) {
        HWND button = static_cast<HWND>(ToolButtons[i].window);
        ASSERT_TRUE(IsWindow(button));
        RECT r;
        GetWindowRect(button, &r);
        // GetWindowRect answers in screen coordinates. The two points are the rectangle's corners,
        // moved into the main window's own coordinates, in which the file gives positions.
        MapWindowPoints(nullptr, main_.Window(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, expected[i].x) << i;
        EXPECT_EQ(r.top, expected[i].y) << i;
        EXPECT_EQ(r.right - r.left, expected[i].width) << i;
        EXPECT_EQ(r.bottom - r.top, expected[i].height) << i;
        // The button type is a number in the low bits and not a flag of its own, so it is masked
        // out before comparing.
        EXPECT_EQ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW, expected[i].ownerDrawn)
            << i;
        EXPECT_EQ(GetDlgCtrlID(button), TOOL_BUTTON_ID + i);
        EXPECT_STREQ(ToolButtons[i].command, expected[i].command);
    }
    // TearDown makes this call again, so it has to cope with buttons that have already gone.
    DestroyMenuButtonWindows();
    EXPECT_FALSE(IsWindow(static_cast<HWND>(ToolButtons[0].window)));
}

TEST_F(MenusTest, PopupButtonsAndTheirItems) {
    Load("[Popup Menu]\nItem0=Lists,8,48,80,24\nItem1=Other\n[Popup Item]\nItem0=lists,Headed\n"
         "Item1=Lists,Suppliers,VIEW SUPPLIER\nItem2=Lists,-\nItem3=Other,Materials,VIEW MATERIAL\n"
         "Item4=Lists,Stock,FUNCTION Stock,Report\n");
    // "Other" has a caption and no position or size, and still makes a button.
    ASSERT_EQ(PopupButtonCount, 2);
    EXPECT_EQ(GetDlgCtrlID(PopupButtons[1].Window), POPUP_BUTTON_ID + 1);
    ASSERT_EQ(PopupItemCount, 5);
    // Items point into the button table itself, and "lists" finds "Lists" whatever the case of its
    // letters.
    EXPECT_EQ(PopupItems[0].Button, &PopupButtons[0]);
    EXPECT_STREQ(PopupItems[0].Command, ""); // a heading
    EXPECT_STREQ(PopupItems[2].Text, "-");   // a separator
    EXPECT_EQ(PopupItems[3].Button, &PopupButtons[1]);
    EXPECT_STREQ(PopupItems[4].Command, "FUNCTION Stock,Report");
}

TEST_F(MenusTest, TheMenuBarHasOneDropDownPerTitle) {
    Load("[Menus]\nMenu0=&Plant\n[Menu Items]\nItem0=&Plant,Suppliers,EDIT SUPPLIER\nItem1=&Plant,---\n"
         "Item2=&Plant,Materials,EDIT MATERIAL\n");
    HMENU bar = BuildMenuBar();
    // File, Plant and Help: the file brings no exit of its own, so the built-in menus stand around
    // its title.
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    char text[64];
    GetMenuStringA(bar, 1, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "&Plant");
    HMENU plant = GetSubMenu(bar, 1);
    // BuildMenuBar also stores the handle of each drop-down in its title.
    EXPECT_EQ(plant, MenuTitles[1].menu);
    ASSERT_EQ(GetMenuItemCount(plant), 3);
    EXPECT_EQ(GetMenuItemID(plant, 0), 200u);
    EXPECT_TRUE(GetMenuState(plant, 1, MF_BYPOSITION) & MF_SEPARATOR);
    // The separator between them took no EDIT number, so Materials follows Suppliers directly.
    EXPECT_EQ(GetMenuItemID(plant, 2), 201u);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 5); // the built-in File menu
    // This bar was not given to a window, so the test has to destroy it; its drop-downs go with
    // it.
    DestroyMenu(bar);
}

TEST_F(MenusTest, LogoutIsGreyedWithoutALogin) {
    // The file has its own EXIT, which keeps the built-in menus out and puts File at position 0.
    Load("[Menus]\nMenu0=&File\n[Menu Items]\nItem0=&File,&Logout,LOGOUT\nItem1=&File,E&xit,EXIT\n");
    for (int login : {0, 1}) {
        // The login setting is read while the bar is built, so a new bar is built for each value.
        ODBC_LOGIN = login;
        HMENU bar = BuildMenuBar();
        HMENU file = GetSubMenu(bar, 0);
        EXPECT_EQ((GetMenuState(file, LOGOUT_COMMAND, MF_BYCOMMAND) & MF_GRAYED) != 0, login == 0) << login;
        EXPECT_FALSE(GetMenuState(file, 100, MF_BYCOMMAND) & MF_GRAYED) << login;
        DestroyMenu(bar);
    }
    // A global that later tests would otherwise find set.
    ODBC_LOGIN = 0;
}

TEST(MenuCommandIds, CountersRunOnPastTheirRange) {
    TMenuIdCounters counters;
    // Uses up 200 to 399, the ids before the first VIEW id.
    for (int i = 0; i < 200; ++i)
        MenuCommandId("EDIT X", &counters);
    EXPECT_EQ(MenuCommandId("Edit Y", &counters), 400); // the 201st EDIT item
    EXPECT_EQ(MenuCommandId("VIEW Y", &counters), 400); // ... which the first VIEW item shares
    EXPECT_EQ(MenuCommandId("logout", &counters), 108);
    // The space at the end makes it another name than LOGOUT, so it takes the first general id,
    // and the unknown DUMP the next.
    EXPECT_EQ(MenuCommandId("LOGOUT ", &counters), 900); // names compare whole
    EXPECT_EQ(MenuCommandId("DUMP *", &counters), 901);
}

} // namespace

namespace {

// The letter a menu text underlines (after its "&"), upper case; 0 without one.
char AcceleratorLetter(const char* text) {
    // Gives 'P' for "&Plant" and 'X' for "E&xit". A null text ends the loop at once and gives 0.
    for (const char* at = text; at && *at; ++at)
        if (at[0] == '&' && at[1] && at[1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(at[1])));
    return 0;
}

// Alt and a letter opens one menu, and a letter inside an open menu chooses one item: a letter that two
// share makes the key stop at the first of them.
TEST(DemoMenuFile, EveryMenuAndEveryItemOfAMenuHasALetterOfItsOwn) {
    ASSERT_TRUE(LoadDemoModel());
    // Must exist before the file is loaded, as the parent of its buttons. This test has no
    // fixture, so it also frees the tables itself at the end.
    TestMainWindow main;
    LoadMenusFromIni((DemoDir() + "\\menu.ini").c_str());
    // The default menus have four titles, so more than five shows that the demo's own file was
    // read.
    ASSERT_GT(MenuTitleCount, 5);
    std::map<char, std::string> menus;
    for (int t = 0; t < MenuTitleCount; ++t) {
        const char* title = MenuTitles[t].title;
        char letter = AcceleratorLetter(title);
        EXPECT_NE(letter, 0) << title;
        // emplace keeps the entry already there and reports false, so menus[letter] in the message
        // names the first holder of the letter.
        EXPECT_TRUE(menus.emplace(letter, title).second)
            << title << " and " << menus[letter] << " share the letter " << letter;
        // A new map for each title, since a letter may come again in another menu.
        std::map<char, std::string> items;
        for (int i = 0; i < MenuItemCount; ++i) {
            // Titles are compared by address. Separators have no command and need no letter, so
            // they are passed over.
            const TMenuItem& item = MenuItems[i];
            if (item.title != &MenuTitles[t] || !item.command || !item.command[0])
                continue;
            char key = AcceleratorLetter(item.text);
            EXPECT_NE(key, 0) << title << " " << item.text;
            EXPECT_TRUE(items.emplace(key, item.text).second)
                << title << ": " << item.text << " and " << items[key] << " share the letter " << key;
        }
    }
    DestroyMenuButtonWindows();
    FreeMenuTitlesAndItems();
    FreeToolButtons();
    FreePopupButtonsAndItems();
}

} // namespace
