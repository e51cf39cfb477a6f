// The main window's commands, help mode and status-line help, driven by the messages a user's clicks send.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "appglobals_win.h"
#include "classes_win.h"
#include "commands.h"
#include "datamodel.h"
#include "mainwnd.h"
#include "menus.h"
#include "seam_recorders.h"
#include "shell_fixture.h"
#include "shellstate_win.h"
#include "test_env.h"

namespace {

// Sends window messages to a real main window and checks which commands, help topics and status
// texts come of them. The fixture loads the model, creates the window, swaps the help call and the
// command launchers for recorders, and loads a small menu file. The recorders append to two
// vectors at namespace scope, which the tests compare in call order. HelpMode, HelpContext and
// SqlSpyOn are globals shared with the window: tests set them before a message and read them after
// it.
std::vector<std::string> ran;
std::vector<int> helpTopics;

// Takes the place of OpenHelp. A topic is stored by its context number and the contents page as
// -1; other kinds of call leave no entry.
void RecordHelp(HWND, THelpCall call, int context) {
    if (call == THelpCall::Context)
        helpTopics.push_back(context);
    else if (call == THelpCall::Contents)
        helpTopics.push_back(-1);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The model comes first because the menu file below names its entities, and the classes
        // come before the window because CreateWindowExA looks up "Korvel".
        ASSERT_TRUE(LoadMillModel());
        HINSTANCE instance = GetModuleHandleA(nullptr);
        AppInstance = instance;
        ASSERT_TRUE(RegisterWindowClasses(instance));
        MainWindow = CreateWindowExA(0, "Korvel", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                     instance, nullptr);
        ASSERT_NE(MainWindow, nullptr);
        // Saved before it is replaced, both for TearDown and for the test that needs the real help
        // call.
        savedHelp_ = OpenHelp;
        OpenHelp = RecordHelp;
        savedLaunchers_ = CommandLaunchers;
        // Reset first, so that nothing set earlier stays in the launchers not replaced below.
        CommandLaunchers = {};
        CommandLaunchers.OpenEntityForm = [](void*, TEntity* e) {
            ran.push_back(std::string("form ") + e->name);
            return 1;
        };
        CommandLaunchers.RunReport = [](void*, const char* name) {
            ran.push_back(std::string("report ") + name);
            return 1;
        };
        // The vectors outlive a single test, so entries from the one before must go.
        ran.clear();
        helpTopics.clear();
        std::string file = MakeTestDir("mainwnd") + "\\menu.ini";
        // The tests use the ids this file leads to: Suppliers 200, Test 103, Spy 104 and Stock
        // 900. The tool buttons count from TOOL_BUTTON_ID, Materials first and Broken next.
        WriteText(file,
                  "[Menus]\nMenu0=&Plant\n[Menu Items]\nItem0=&Plant,Suppliers,EDIT SUPPLIER\n"
                  "Item1=&Plant,Test,TEST\nItem2=&Plant,Spy,SQLSPY\nItem3=&Plant,Stock,FUNCTION Stock\n"
                  "[Toolbar]\nItem0=Materials,0,0,80,24,,EDIT MATERIAL\nItem1=Broken,-1,0,80,24,,FETCH x\n");
        // Must come before BuildMenuBar, which makes the bar from the loaded titles and items.
        LoadMenusFromIni(file.c_str());
        SetMenu(MainWindow, BuildMenuBar());
    }
    void TearDown() override {
        HMENU bar = GetMenu(MainWindow);
        DestroyWindow(MainWindow);
        DestroyMenu(bar);
        MainWindow = nullptr;
        FreeMenuTitlesAndItems();
        FreeToolButtons();
        FreePopupButtonsAndItems();
        OpenHelp = savedHelp_;
        CommandLaunchers = savedLaunchers_;
        HelpMode = 0;
        SqlSpyOn = 0;
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // A class cannot be unregistered while a window of it exists, so this follows
        // DestroyWindow. It lets the next SetUp register the same names again.
        for (const char* name :
             {"Korvel", "LoadingWindow", "EditDlg", "ViewDlg", "IntegerEdit", "RealEdit", "QRNButton"})
            UnregisterClassA(name, instance);
    }
    // The id goes in the low word and the notification code in the high word, as in WM_COMMAND
    // itself. SendMessageA returns after the window has handled the message, so results can be
    // checked on the next line.
    void Command(int id, int code = 0) { SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(id, code), 0); }
    HelpCallFn savedHelp_;
    TCommandLaunchers savedLaunchers_;
};

TEST_F(MainWindowTest, MenuItemsAndToolButtonsRunTheirCommands) {
    ScriptedMessageBoxes boxes;
    Command(200);            // Suppliers
    Command(TOOL_BUTTON_ID); // Materials
    Command(900);            // Stock
    // The report launcher gets the name without the leading FUNCTION.
    EXPECT_EQ(ran, (std::vector<std::string>{"form SUPPLIER", "form MATERIAL", "report Stock"}));
    EXPECT_TRUE(boxes.Shown().empty());

    // A command that is no command is shown to the user with its text.
    Command(103);
    Command(TOOL_BUTTON_ID + 1);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, "TEST");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Cannot run command");
    EXPECT_EQ(boxes.Shown()[1].Text, "FETCH x");

    // The spy item switches the statement spy and carries its check mark while it is on.
    Command(104);
    EXPECT_EQ(SqlSpyOn, 1);
    EXPECT_TRUE(GetMenuState(GetMenu(MainWindow), 104, MF_BYCOMMAND) & MF_CHECKED);
    Command(104);
    EXPECT_EQ(SqlSpyOn, 0);

    // Logout without a login asked for does nothing.
    Command(108);
    EXPECT_TRUE(IsWindow(MainWindow));
}

TEST_F(MainWindowTest, HelpModeOpensTopicsInsteadOfRunningCommands) {
    // Opening a topic switches help mode off, so it is set again before the next click.
    HelpMode = 1;
    Command(201 - 1); // the Suppliers item: entity 0's edit topic
    EXPECT_EQ(HelpMode, 0);
    EXPECT_TRUE(ran.empty());
    HelpMode = 1;
    SendMessageA(MainWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    HelpMode = 1;
    SendMessageA(MainWindow, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, 0);
    HelpMode = 1;
    SendMessageA(MainWindow, WM_NCLBUTTONDOWN, HTMENU, 0); // no topic: help mode stays on
    EXPECT_EQ(HelpMode, 1);
    // Help mode is still on here, left so by the menu click above that had no topic.
    SendMessageA(MainWindow, WM_LBUTTONDOWN, 0, 0); // a click in the window: topic 1
    EXPECT_EQ(HelpMode, 0);
    SendMessageA(MainWindow, WM_KEYDOWN, VK_F1, 0); // F1 alone: the contents
    // In order: the Suppliers item, the caption, the lower right corner, the window itself and F1.
    // The click on the menu bar adds nothing.
    EXPECT_EQ(helpTopics, (std::vector<int>{200, 10, 15, 1, -1}));
}

TEST_F(MainWindowTest, HelpWithoutAHelpFileSaysThatNoneIsInstalled) {
    OpenHelp = savedHelp_; // the real help call
    std::string folder = MakeTestDir("nohelp");
    // The buffers take their sizes from the globals, so lstrcpynA cannot cut the saved texts
    // short.
    char savedFolder[sizeof ModelFolder], savedFile[sizeof HelpFileName];
    lstrcpynA(savedFolder, ModelFolder, sizeof savedFolder);
    lstrcpynA(savedFile, HelpFileName, sizeof savedFile);
    lstrcpynA(ModelFolder, folder.c_str(), sizeof ModelFolder);
    lstrcpynA(HelpFileName, "MILL.CHM", sizeof HelpFileName);
    ScriptedMessageBoxes boxes;
    Command(107);                                   // Help, Contents...
    SendMessageA(MainWindow, WM_KEYDOWN, VK_F1, 0); // F1: the contents
    // Set before the message, because the window takes the topic from this global and not from the
    // message.
    HelpContext = 101;
    SendMessageA(MainWindow, WM_USER + 10, 0, 0); // F1 in a dialog: its topic
    ASSERT_EQ(boxes.Shown().size(), 3u);
    for (const TRecordedMessageBox& box : boxes.Shown()) {
        EXPECT_EQ(box.Caption, "Help");
        EXPECT_EQ(box.Text, "No help file is installed.\n\n" + folder + "\\MILL.CHM was not found.");
    }
    lstrcpynA(ModelFolder, savedFolder, sizeof ModelFolder);
    lstrcpynA(HelpFileName, savedFile, sizeof HelpFileName);
}

TEST_F(MainWindowTest, TheStatusLineFollowsTheMenuSelection) {
    HMENU bar = GetMenu(MainWindow);
    // For a plain item the low word of wParam is its id, the high word its flags, and lParam the
    // menu holding it. Submenu 1 is Plant, since the built-in File menu stands at 0.
    SendMessageA(MainWindow, WM_MENUSELECT, MAKEWPARAM(200, MF_HILITE),
                 reinterpret_cast<LPARAM>(GetSubMenu(bar, 1)));
    EXPECT_STREQ(GetStatusText(), "Edit/inspect a Supplier record");
    EXPECT_EQ(HelpContext, 200);
    // With MF_POPUP the low word is a position in the bar, not an id: 1 is Plant.
    SendMessageA(MainWindow, WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP | MF_HILITE),
                 reinterpret_cast<LPARAM>(bar));
    EXPECT_STREQ(GetStatusText(), "Plant menu");
    EXPECT_EQ(HelpContext, 51);
    SendMessageA(MainWindow, WM_MENUSELECT, MAKEWPARAM(900, MF_HILITE),
                 reinterpret_cast<LPARAM>(GetSubMenu(bar, 1)));
    EXPECT_STREQ(GetStatusText(), "Run: Stock (Stock)");
    // Flags of 0xFFFF with a null menu handle are how Windows says that the menu has closed.
    SendMessageA(MainWindow, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); // the menu closed
    EXPECT_STREQ(GetStatusText(), "");
    EXPECT_EQ(HelpContext, 14);
}

// Handles what is waiting and returns; PeekMessageA does not block on an empty queue as
// GetMessageA would.
void PumpWaiting() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

TEST_F(MainWindowTest, F1InADialogOpensHelpAtTheDialogsContext) {
    // The hook procedure is in this process and watches this thread alone, so no module handle is
    // needed.
    MessageFilter = SetWindowsHookExA(WH_MSGFILTER, MessageFilterHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(MessageFilter, nullptr);
    // A dialog's and a menu's modal loops hand every message to the installed filter first (Wine's own
    // dialog loop does not, so the test hands them as those loops do); the filter's message reaches the
    // main window, which opens help at the context the dialog or menu set.
    const struct {
        int code;
        WPARAM key;
        int context;
        bool help;
    } cases[] = {{MSGF_DIALOGBOX, VK_F1, 105, true},  {MSGF_DIALOGBOX, VK_F1, 0, false},
                 {MSGF_MENU, VK_F1, 52, true},        {MSGF_DIALOGBOX, VK_F2, 105, false},
                 {MSGF_SCROLLBAR, VK_F1, 105, false}, {MSGF_MENU, VK_ESCAPE, 52, false}};
    for (const auto& c : cases) {
        helpTopics.clear();
        HelpContext = c.context;
        MSG key{nullptr, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        CallMsgFilterA(&key, c.code);
        // CallMsgFilterA runs the hook at once, but a message the hook posts reaches the main
        // window when the queue is pumped. Without this the check below would come too early.
        PumpWaiting();
        EXPECT_EQ(helpTopics, c.help ? std::vector<int>{c.context} : std::vector<int>{})
            << c.code << " " << c.key << " " << c.context;
    }
    UnhookWindowsHookEx(MessageFilter);
    MessageFilter = nullptr;
    HelpContext = 0;
}

TEST_F(MainWindowTest, APopupHeadingIsMeasuredInItsBoldFont) {
    char heading[] = "Stock reports";
    // Starts at zero, so sizes above the limits below must come from the window's answer. The
    // limits are loose because font measures differ between machines.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemData = reinterpret_cast<ULONG_PTR>(heading);
    SendMessageA(MainWindow, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_GT(measure.itemWidth, 40u);
    EXPECT_GT(measure.itemHeight, 5u);
}

} // namespace
