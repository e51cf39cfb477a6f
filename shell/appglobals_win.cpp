#include "appglobals_win.h"

#include <commctrl.h>

HWND StatusBarWindow = nullptr;
COLORREF WindowTextColour = 0;

namespace {
// Status-bar part 1, repainted at once so progress shows during long operations.
void ShowOnStatusBar(const char* text) {
    if (!StatusBarWindow) return;
    SendMessageA(StatusBarWindow, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    UpdateWindow(StatusBarWindow);
}

struct InstallStatusBarHook {
    InstallStatusBarHook() { ShowStatusTextHook = ShowOnStatusBar; }
} installStatusBarHook;
}  // namespace
