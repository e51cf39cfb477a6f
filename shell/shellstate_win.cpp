/*
 * Defines the shell's shared window, menu and help state, along with the help and activity
 * functions that work on it. Help requests go through the OpenHelp pointer, which starts at
 * HtmlHelpCall.
 */
#include "shellstate_win.h"

#include <htmlhelp.h>

#include "appglobals.h"
#include "basedlg.h"

HMODULE ReportLibrary = nullptr;
HMENU MenuBar = nullptr;
HHOOK MessageFilter = nullptr;
uint64_t LastActivity = 0;
HBRUSH WindowBrush = nullptr;
COLORREF WindowColour = 0;
HCURSOR WaitCursor = nullptr;
HCURSOR HelpCursor = nullptr;
UINT CommdlgHelpMessage = 0;
int HelpMode = 0;
HMENU OpenPopupMenu = nullptr;
char MenuFilePath[MAX_PATH] = "";
TShellLinks ShellLinks = {};

namespace {

void HtmlHelpCall(HWND window, THelpCall call, int context) {
    // HTML Help opens nothing and says nothing for a file that is not there.
    if (call != THelpCall::Quit && !HelpFileInstalled(window))
        return;
    switch (call) {
    case THelpCall::Context:
        HtmlHelpA(window, HelpFileName, HH_HELP_CONTEXT, static_cast<DWORD_PTR>(context));
        break;
    case THelpCall::Contents:
        HtmlHelpA(window, HelpFileName, HH_DISPLAY_TOC, 0);
        break;
    case THelpCall::Quit:
        HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0);
        break;
    }
}

} // namespace

HelpCallFn OpenHelp = HtmlHelpCall;

void TouchLastActivity() {
    LastActivity = AppMonotonicMilliseconds();
}

// Mouse moves, timer and paint messages fall to the default, so the periodic time-out timer cannot
// itself keep a session alive.
bool IsUserActivity(const MSG& message) {
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_COMMAND:
        return true;
    default:
        return false;
    }
}
