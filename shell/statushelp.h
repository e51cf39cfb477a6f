// What the status line says, and which help topic belongs, while a menu item or a popup-menu item is
// selected: by the item's command (the program's own command names exactly, the others by their
// keyword; any letter case).
#pragma once

#include <string>

struct TStatusHelp {
    int Context;      // the help topic
    std::string Text; // the status line
};

// `id` is the item's command id (a popup item's position in the popup-item list plus 1); `popup` selects
// the texts of popup-menu items.
TStatusHelp StatusHelpFor(const char* command, const char* itemText, int id, bool popup);

// The help topic of a menu command chosen in help mode: the id itself below 200 or above 599; for 200 to
// 599 the item's entity (200 + index for edit items, 400 + index for view items) when the text after the
// command's first blank names one, else 0.
int HelpModeContext(int id, const char* command);
