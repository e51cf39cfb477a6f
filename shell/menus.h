// Menus, tool buttons and popup-menu buttons from the menu file (an INI file: "menu.ini" in the model
// folder, or the logged-in user's own).  Sections [Menus] (Menu0, Menu1, ...), [Menu Items], [Toolbar],
// [Popup Menu] and [Popup Item] (Item0, Item1, ...); keys are read in order up to the first empty value.
// Without menus of its own the file gets the default menus from the data model: File, Edit and View with
// one item per entity, and Help.
#pragma once

#include <windows.h>

#include "menutables.h"

// The program's own commands with their fixed ids.
struct TBuiltInCommand {
    const char* Name;
    int Id;
};
extern const TBuiltInCommand BuiltInCommands[9]; // EXIT 100 ... LOGOUT 108
constexpr int LOGOUT_COMMAND = 108;

// Next ids of the command kinds that are numbered in item order: "EDIT " from 200, "VIEW " from 400,
// "PRAXEL " from 600, "RUN " from 800, any other command (separators included) from 900.  The counters
// are not bounded: a 201st EDIT item takes 400, and the first item with an id is the one that runs.
struct TMenuIdCounters {
    int Edit = 200;
    int View = 400;
    int Praxel = 600;
    int Run = 800;
    int Other = 900;
};
// The id of a menu item's command (exact names and prefixes in any case); numbered kinds advance
// their counter.
int MenuCommandId(const char* command, TMenuIdCounters* counters);

// Frees the old tables, reads the five sections and creates the windows of the tool and popup-menu
// buttons as children of MainWindow.  A [Menu Items] title or [Popup Item] button that the file does not
// define is reported in a box and its entry left out.  A missing file reads as empty.
void LoadMenusFromIni(const char* menuFile);
// A new menu bar from the tables: one drop-down per title, the items in order (an empty command is a
// separator).  The titles keep their drop-down handles.  Logout is greyed in a program without a login.
HMENU BuildMenuBar();
// Destroys the windows of the tool and popup-menu buttons that still exist (the logout).
void DestroyMenuButtonWindows();
// The first menu item with the id, or none.
TMenuItem* FindMenuItem(int id);
