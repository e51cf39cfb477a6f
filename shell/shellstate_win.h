// The shell's own program-wide values beside those the lower layers read (appglobals_win.h), and the
// links to the parts of the program that the shell starts but that are built elsewhere.
#pragma once

#include <windows.h>

#include <cstdint>

#include "seams.h"

constexpr UINT_PTR TIME_OUT_TIMER = 1035; // the login time-out check, every 10 s while login is on
constexpr UINT TIME_OUT_PERIOD = 10000;
constexpr int STATUS_BAR_ID = 5000;
constexpr UINT WM_HELP_FROM_HOOK = WM_USER + 10; // posted by MessageFilterHook on F1
// Posted when the main window is activated: the windows it owns go above it again.
constexpr UINT WM_RAISE_OWNED = WM_USER + 11;
// Posted when a menu of the main window closes, after the command it chose (if any) was posted.
constexpr UINT WM_MENU_ENDED = WM_USER + 12;

extern HMODULE ReportLibrary; // report.dll once loaded
extern HMENU MenuBar;         // built from the menu file
extern HHOOK MessageFilter;   // F1 in dialogs and menus
// Keys, clicks and commands in any window of the program, modal dialogs included, on the monotonic clock
// (AppMonotonicMilliseconds); read by the time-out check.
extern uint64_t LastActivity;
extern HBRUSH WindowBrush; // from the Window_Background preference
extern COLORREF WindowColour;
extern HCURSOR WaitCursor;
extern HCURSOR HelpCursor;
extern UINT CommdlgHelpMessage;     // the registered "commdlg_help"
extern int HelpMode;                // Shift+F1 until the next click, command or Escape
extern HMENU OpenPopupMenu;         // the popup-menu button's menu while it is tracked
extern char MenuFilePath[MAX_PATH]; // the menu file last loaded

// Parts of the program the shell starts that live in other files or are built later.  Each is null
// until linked; the shell then does what it can without it (see each).
struct TShellLinks {
    // The database connection dialog, the second chance at start-up: 1 when the user chose Connect (the
    // network settings, user and password then hold the dialog's values), 0 when cancelled.  Null: as
    // cancelled.
    int (*AskConnection)();
    // The login dialog: 1 when a user logged in (CurrentUser filled), 0 when cancelled or failed.  Null:
    // as failed, so a model that asks for login never runs without one.
    int (*Login)(HWND owner, const char* message);
    // The time-out check of the 10-second timer (posts the logout when the session has run out).
    void (*CheckTimeOut)(HWND mainWindow);
    // Closes the dialogs a timed-out user left open, before the next login dialog shows.
    void (*CloseSessionWindows)();
    // The preferences from [Preferences] and the user's stored ones.
    void (*LoadPreferences)(const char* iniPath);
    // The form templates of every entity, made once after the INI settings are read.
    void (*GenerateFormTemplates)();
    // Offers a queued message to the open managed dialogs; 1 when one of them took it.
    int (*IsManagedDialogMessage)(MSG* message);
    // The dialogs of the menu commands ABOUT, ERRORS and PREFERENCES (the last: 1 when confirmed).
    void (*ShowAbout)(HWND owner);
    void (*ShowErrors)(HWND owner);
    int (*EditPreferences)(HWND owner);
    // Every window the window manager holds, for a repaint after the preferences changed.
    void (*RepaintManagedWindows)();
};
extern TShellLinks ShellLinks;

// Now, on the monotonic clock, as the last activity.
void TouchLastActivity();
// Whether a queued message is the user's doing (a key, a click, the wheel, a command): the session is in use.
bool IsUserActivity(const MSG& message);
// Help calls with the model's help file (HTML Help): a topic, the contents, or closing it.  Replaceable
// so that tests see the calls instead of a help window.
enum class THelpCall { Context, Contents, Quit };
using HelpCallFn = void (*)(HWND window, THelpCall call, int context);
extern HelpCallFn OpenHelp;
