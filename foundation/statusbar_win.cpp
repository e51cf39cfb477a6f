// The main window's status bar.
#include "windowpieces.h"

#include <commctrl.h>

#include "foundationglobals_win.h"

HWND CreateStatusBar(HWND parent, int id) {
    HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AppInstance, nullptr);
    if (!bar)
        return nullptr;
    // The second field, from 200 pixels to the right edge, shows the status text.
    int parts[2] = {200, -1};
    SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    return bar;
}
