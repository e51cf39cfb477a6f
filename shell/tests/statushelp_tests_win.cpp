// Status-line help and help topics of menu and popup items, by their commands.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "statushelp.h"

namespace {

// Table-driven: each row gives a command, its menu id and whether it sits in a popup, then the
// topic and status text that StatusHelpFor must return for the caption "Item".
TEST(StatusHelp, EachCommandKindOnTheMenuBarAndInAPopupMenu) {
    ASSERT_TRUE(LoadMillModel()); // SUPPLIER is entity 0, MATERIAL entity 1
    struct Case {
        const char* command;
        int id;
        bool popup;
        // Expected help topic, often the item's own id but not in every row: ABOUT with popup id 3
        // gives 101, while an unknown entity or command gives 0 (VIEW Hopper with id 401).
        int context;
        // Expected wording, where a %s inside a command must come through literally, as in the
        // notepad row.
        const char* text;
    } cases[] = {
        {"exit", 100, false, 100, "Exit from program"},
        {"PRINTSETUP", 106, false, 106, "Setup your printer (paper source, size, orientation, etc.)"},
        {"ABOUT", 3, true, 101, "Unknown menu command: Item (ABOUT)"},
        {"EDIT material", 201, false, 201, "Edit/inspect a Raw Material record"},
        {"EDIT Hopper", 202, true, 0, "Edit/inspect an unknown entity"},
        {"VIEW SUPPLIER Name LIKE 'G%'", 400, false, 400, "View a list of all Supplier records"},
        {"VIEW Hopper", 401, false, 0, "View an unknown entity"},
        {"PRAXEL stock.tpt", 600, false, 600, "Run PRAXEL program: stock.tpt"},
        {"PRAXEL stock.tpt", 4, true, 4, "Run PRAXEL program: Item (stock.tpt)"},
        {"RUN notepad %s.txt", 800, false, 800, "Run external program: notepad %s.txt"},
        {"RUN notepad", 5, true, 5, "Run: Item (notepad)"},
        {"FUNCTION StockReport", 900, false, 900, "Run: Item (StockReport)"},
        {"SHELL manual.pdf", 901, false, 901, "Open external file: Item (manual.pdf)"},
        {"LOGOUT", 108, false, 0, "Unknown menu command: Item (LOGOUT)"},
        {"DUMP *", 902, false, 0, "Unknown menu command: Item (DUMP *)"},
    };
    for (const Case& c : cases) {
        TStatusHelp help = StatusHelpFor(c.command, "Item", c.id, c.popup);
        EXPECT_EQ(help.Context, c.context) << c.command;
        // The streamed command identifies the failing row, since EXPECT lets the loop carry on.
        EXPECT_EQ(help.Text, c.text) << c.command;
    }
}

TEST(StatusHelp, TopicsOfCommandsChosenInHelpMode) {
    ASSERT_TRUE(LoadMillModel());
    EXPECT_EQ(HelpModeContext(105, "PREFERENCES"), 105);
    EXPECT_EQ(HelpModeContext(3000, "EDIT SUPPLIER"), 3000);
    EXPECT_EQ(HelpModeContext(201, "EDIT material"), 201);
    EXPECT_EQ(HelpModeContext(400, "VIEW SUPPLIER"), 400);
    // A where with no condition after it yields no topic, unlike the plain VIEW above.
    EXPECT_EQ(HelpModeContext(401, "VIEW SUPPLIER where"), 0);
    EXPECT_EQ(HelpModeContext(800, "RUN notepad"), 800);
    // A null command must be accepted and give 0, even with a nonzero id.
    EXPECT_EQ(HelpModeContext(250, nullptr), 0);
}

} // namespace
