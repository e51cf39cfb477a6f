#include "mainwnd.h"

#include <commctrl.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "commands.h"
#include "datamodel.h"
#include "menus.h"
#include "paths.h"
#include "settings.h"
#include "shellstate_win.h"
#include "statushelp.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

const COLORREF CLIENT_GROUND = RGB(0xA6, 0xCA, 0xF0);
const char HELP_PROMPT[] = "Click over menu item or main window for help, or press ESC to cancel";

// The status line of the main window: empty, or the help-mode prompt.
void ClearStatusLine() {
    SetStatusText("%s", HelpMode ? HELP_PROMPT : "");
}

// Whether the window is owned by `main`, directly (forms, lists, modeless dialogs) or through another (a
// form's message box); an open menu's own window is left where the menu put it.
bool OwnedBy(HWND window, HWND main) {
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "#32768") == 0)
        return false;
    HWND up = GetWindow(window, GW_OWNER);
    while (up && up != main)
        up = GetWindow(up, GW_OWNER);
    return up == main;
}

// The visible windows the main window owns, the top one first.
std::vector<HWND> OwnedWindows(HWND main) {
    std::vector<HWND> owned;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window != main && IsWindowVisible(window) && OwnedBy(window, main))
            owned.push_back(window);
    return owned;
}

// An owned window stays above its owner; the system keeps that order among its windows, but a display
// without a window manager (X11 under Wine) raises the clicked or activated main window over them.  Each
// owned window is raised again, the lowest first, so that their own order is kept.  A move to the top of a
// window the system already has on top (the one form left when another closed) changes nothing and never
// reaches the display, so each goes to the bottom first: only the move to the top is passed on.
void RaiseOwnedWindows(HWND main) {
    constexpr UINT Keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    std::vector<HWND> owned = OwnedWindows(main);
    for (auto window = owned.rbegin(); window != owned.rend(); ++window) {
        SetWindowPos(*window, HWND_BOTTOM, 0, 0, 0, 0, Keep);
        SetWindowPos(*window, HWND_TOP, 0, 0, 0, 0, Keep);
    }
}

// A click on the menu bar while a form was active activates the main window before its menu opens; a menu
// closed without a command (Escape, a click elsewhere) gives the activation back to that form, where the
// user was working.  The window the click took the activation from, until the menu opens or other input
// comes to the main window; then the window the open menu gives the activation back to.
HWND ClickActivatedFrom = nullptr;
HWND MenuReturnsTo = nullptr;

void OnMenuEnded(HWND window) {
    HWND back = MenuReturnsTo;
    MenuReturnsTo = nullptr;
    if (back && GetActiveWindow() == window && IsWindow(back) && IsWindowVisible(back) &&
        IsWindowEnabled(back))
        SetActiveWindow(back);
}

void CannotRun(HWND window, const char* command) {
    AppMessageBox(window, command, "Cannot run command", AppBoxIconWarning);
}

void Run(HWND window, const char* command) {
    // The text belongs to the menus or tool buttons, which a time-out's login loads anew (freeing it) while
    // the command may still wait in a box of its own.
    const std::string text = command;
    if (!RunCommand(window, text.c_str()))
        CannotRun(window, text.c_str());
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    BITMAP bitmap{};
    if (!IsIconic(window) && SplashBitmap && !SplashWindow &&
        GetObjectA(SplashBitmap, sizeof(bitmap), &bitmap)) {
        RECT client;
        GetClientRect(window, &client);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, SplashBitmap);
        BitBlt(dc, (client.right - bitmap.bmWidth) / 2, (client.bottom - bitmap.bmHeight) / 2, bitmap.bmWidth,
               bitmap.bmHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
}

LRESULT OnEraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH ground = CreateSolidBrush(CLIENT_GROUND);
    FillRect(dc, &client, ground);
    DeleteObject(ground);
    return 1;
}

// Tool and popup-menu buttons with a picture: a raised (or, held down, sunken) grey button with the
// bitmap inside.
void DrawPictureButton(const DRAWITEMSTRUCT* draw) {
    HDC dc = draw->hDC;
    RECT r = draw->rcItem;
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    int id = static_cast<int>(draw->CtlID);
    const char* name = nullptr;
    if (id >= TOOL_BUTTON_ID && id < TOOL_BUTTON_ID + ToolButtonCount)
        name = ToolButtons[id - TOOL_BUTTON_ID].bitmap;
    else if (id >= POPUP_BUTTON_ID && id < POPUP_BUTTON_ID + PopupButtonCount)
        name = PopupButtons[id - POPUP_BUTTON_ID].BitmapName;
    HBITMAP bitmap = name && *name ? LoadBitmapByName(name) : nullptr;
    if (!bitmap)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_APPWORKSPACE));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, GetStockObject(NULL_PEN));
    auto band = [dc](int left, int top, int right, int bottom, int stock) {
        RECT b = {left, top, right, bottom};
        FillRect(dc, &b, static_cast<HBRUSH>(GetStockObject(stock)));
    };
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (draw->itemState & ODS_SELECTED) {
        band(r.left, r.top, r.right, r.top + 3, GRAY_BRUSH);
        band(r.left, r.top, r.left + 3, r.bottom - 1, GRAY_BRUSH);
        BitBlt(dc, r.left + 4, r.top + 4, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    } else {
        band(r.left, r.top, r.right, r.top + 3, WHITE_BRUSH);
        band(r.left, r.top, r.left + 3, r.bottom - 1, WHITE_BRUSH);
        band(r.right - 3, r.top + 2, r.right, r.bottom - 1, GRAY_BRUSH);
        band(r.left + 2, r.bottom - 3, r.right, r.bottom, GRAY_BRUSH);
        BitBlt(dc, r.left + 3, r.top + 3, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
    SelectObject(dc, pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(bitmap);
    DeleteObject(pen);
}

HFONT HeadingFont() {
    return CreateFontA(12, 0, 0, 0, 900, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Helv");
}

// The menu of a popup-menu button: its items in list order; "-..." a separator, an item without a
// command an owner-drawn heading, any other a text item numbered by its list position plus 1.
void TrackPopupButton(HWND window, int index) {
    TPopupButton* button = &PopupButtons[index];
    OpenPopupMenu = CreatePopupMenu();
    for (int i = 0; i < PopupItemCount; ++i) {
        const TPopupItem& item = PopupItems[i];
        if (item.Button != button)
            continue;
        if (item.Text[0] == '-')
            AppendMenuA(OpenPopupMenu, MF_SEPARATOR, 0, nullptr);
        else if (!item.Command[0])
            AppendMenuA(OpenPopupMenu, MF_OWNERDRAW | MF_DISABLED, 0, item.Text);
        else
            AppendMenuA(OpenPopupMenu, MF_STRING, static_cast<UINT_PTR>(i + 1), item.Text);
    }
    RECT r{};
    GetWindowRect(button->Window, &r);
    int chosen = TrackPopupMenu(OpenPopupMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, r.left, r.top,
                                0, window, nullptr);
    if (chosen > 0 && chosen <= PopupItemCount)
        Run(window, PopupItems[chosen - 1].Command);
    DestroyMenu(OpenPopupMenu);
    OpenPopupMenu = nullptr;
    PostMessageA(window, WM_RAISE_OWNED, 0, 0); // as after the menu bar's menus (WM_EXITMENULOOP)
}

void Logout(HWND window, int timedOut) {
    KillTimer(window, TIME_OUT_TIMER);
    // The user who walked away, or logged out, may have left forms open: whoever comes to the screen
    // next must not see or use them under that user's login and rights.
    if (ShellLinks.CloseSessionWindows)
        ShellLinks.CloseSessionWindows();
    DestroyMenuButtonWindows();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    const char* message = timedOut ? "Your session has been timed out.  Please login again." : "";
    if (!ShellLinks.Login || !ShellLinks.Login(window, message)) {
        DestroyWindow(window);
        return;
    }
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    LoadUserMenus();
    InvalidateRect(window, nullptr, TRUE);
    SetCursor(previous);
    TouchLastActivity();
    SetTimer(window, TIME_OUT_TIMER, TIME_OUT_PERIOD, nullptr);
}

void PrintSetup(HWND window) {
    HelpContext = 106;
    PrintSettings.Flags = PD_PRINTSETUP | PD_SHOWHELP;
    PrintDlgA(&PrintSettings);
    (void)window;
}

void ToggleSpy(HWND window) {
    HMENU menu = GetMenu(window);
    UINT state = GetMenuState(menu, 104, MF_BYCOMMAND);
    SqlSpyOn = (state != static_cast<UINT>(-1) && (state & MF_CHECKED)) ? 0 : 1;
    CheckMenuItem(menu, 104, MF_BYCOMMAND | (SqlSpyOn ? MF_CHECKED : MF_UNCHECKED));
}

void Preferences(HWND window) {
    if (!ShellLinks.EditPreferences || !ShellLinks.EditPreferences(window))
        return;
    DeleteObject(WindowBrush);
    CreateWindowBrush();
    if (ShellLinks.RepaintManagedWindows)
        ShellLinks.RepaintManagedWindows();
}

void OnCommand(HWND window, int id, int code) {
    if (HelpMode) {
        HelpMode = 0;
        TMenuItem* item = id >= 200 && id <= 599 ? FindMenuItem(id) : nullptr;
        HelpContext = HelpModeContext(id, item ? item->command : nullptr);
        OpenHelp(window, THelpCall::Context, HelpContext);
        return;
    }
    if (ToolButtonCount && id >= TOOL_BUTTON_ID && id < TOOL_BUTTON_ID + ToolButtonCount) {
        Run(window, ToolButtons[id - TOOL_BUTTON_ID].command);
        return;
    }
    if (PopupButtonCount && id >= POPUP_BUTTON_ID && id < POPUP_BUTTON_ID + PopupButtonCount) {
        TrackPopupButton(window, id - POPUP_BUTTON_ID);
        return;
    }
    switch (id) {
    case 100:
        DestroyWindow(window);
        return;
    case 101:
        if (ShellLinks.ShowAbout)
            ShellLinks.ShowAbout(window);
        return;
    case 102:
        if (ShellLinks.ShowErrors)
            ShellLinks.ShowErrors(window);
        return;
    case 104:
        ToggleSpy(window);
        return;
    case 105:
        Preferences(window);
        return;
    case 106:
        PrintSetup(window);
        return;
    case 107:
        OpenHelp(window, THelpCall::Contents, 0);
        return;
    case LOGOUT_COMMAND:
        if (ODBC_LOGIN)
            Logout(window, code == 1);
        return;
    }
    if (TMenuItem* item = FindMenuItem(id))
        Run(window, item->command);
}

// The status line and help topic of the selected menu entry.
void OnMenuSelect(HWND window, UINT item, UINT flags, HMENU menu) {
    if (flags == 0xFFFF && !menu) { // the menu closed
        HelpContext = 14;
        ClearStatusLine();
        return;
    }
    if (flags == 0) {
        HelpContext = 0;
        ClearStatusLine();
        return;
    }
    if (flags & MF_POPUP) {
        if (menu == GetMenu(window) && static_cast<int>(item) < MenuTitleCount) {
            HelpContext = 50 + static_cast<int>(item);
            std::string title;
            for (const char* p = MenuTitles[item].title; *p; ++p)
                if (*p != '&')
                    title += *p;
            SetStatusText("%s menu", title.c_str());
        } else {
            HelpContext = 14;
            SetStatusText("%s", "");
        }
        return;
    }
    TStatusHelp help;
    if (OpenPopupMenu && menu == OpenPopupMenu) {
        if (item == 0 || static_cast<int>(item) > PopupItemCount) {
            HelpContext = 0;
            SetStatusText("%s", "");
            return;
        }
        const TPopupItem& popupItem = PopupItems[item - 1];
        help = StatusHelpFor(popupItem.Command, popupItem.Text, static_cast<int>(item), true);
    } else {
        TMenuItem* menuItem = FindMenuItem(static_cast<int>(item));
        if (!menuItem)
            return;
        help = StatusHelpFor(menuItem->command, menuItem->text, menuItem->id, false);
    }
    HelpContext = help.Context;
    SetStatusText("%s", help.Text.c_str());
}

LRESULT OnKeyDown(HWND window, UINT message, WPARAM key, LPARAM lParam) {
    TouchLastActivity();
    if (key == VK_F1 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        HelpMode = 1;
        SetStatusText("%s", HELP_PROMPT);
        SetCursor(HelpCursor);
        return DefWindowProcA(window, message, key, lParam);
    }
    if (key == VK_F1) {
        OpenHelp(window, THelpCall::Contents, 0);
        return 0;
    }
    if (key == VK_ESCAPE && HelpMode) {
        HelpMode = 0;
        SetStatusText("%s", "");
        SetCursor(reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)));
    }
    return 0;
}

// A click on the frame in help mode opens the frame part's topic.
LRESULT OnFrameClick(HWND window, UINT message, WPARAM hit, LPARAM lParam) {
    int context = 0;
    switch (hit) {
    case HTCAPTION:
        context = 10;
        break;
    case HTSIZE:
        context = 11;
        break;
    case HTREDUCE:
        context = 12;
        break;
    case HTZOOM:
        context = 13;
        break;
    case HTSYSMENU:
        context = 14;
        break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        context = 15;
        break;
    default:
        HelpContext = 0;
        return DefWindowProcA(window, message, hit, lParam);
    }
    HelpMode = 0;
    HelpContext = context;
    OpenHelp(window, THelpCall::Context, context);
    return 0;
}

} // namespace

void SetStatusPartText(int part, const char* format, ...) {
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (!StatusBarWindow)
        return;
    SetStatusBarPart(StatusBarWindow, part, text);
    UpdateWindow(StatusBarWindow);
}

void CreateWindowBrush() {
    if (Window_Background == 0)
        WindowColour = GetSysColor(COLOR_WINDOW);
    else if (Window_Background == 1)
        WindowColour = RGB(0xFF, 0xFF, 0xFF);
    else
        WindowColour = RGB(0xC0, 0xC0, 0xC0);
    WindowBrush = CreateSolidBrush(WindowColour);
}

void MeasureMenuHeading(HWND window, MEASUREITEMSTRUCT* measure) {
    const char* text = reinterpret_cast<const char*>(measure->itemData);
    HDC dc = GetDC(window);
    HFONT font = HeadingFont();
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text ? text : "", text ? lstrlenA(text) : 0, &extent);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(window, dc);
    measure->itemWidth = extent.cx;
    measure->itemHeight = extent.cy;
}

void DrawMenuHeading(HWND, const DRAWITEMSTRUCT* draw) {
    const char* text = reinterpret_cast<const char*>(draw->itemData);
    HDC dc = draw->hDC;
    RECT r = draw->rcItem;
    HFONT font = HeadingFont();
    HGDIOBJ previous = SelectObject(dc, font);
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_MENU));
    ExtTextOutA(dc, r.left + GetSystemMetrics(SM_CXMENUCHECK), r.top, ETO_OPAQUE, &r, text ? text : "",
                text ? lstrlenA(text) : 0, nullptr);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right, r.bottom - 1);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SelectObject(dc, previous);
    DeleteObject(font);
}

LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    // Keys and clicks in a modal dialog, a message box or a menu never reach the program's own loop: the
    // session is in use all the same.
    if (code >= 0 && message && IsUserActivity(*message))
        TouchLastActivity();
    if ((code == MSGF_DIALOGBOX || code == MSGF_MENU) && message && message->message == WM_KEYDOWN &&
        message->wParam == VK_F1)
        PostMessageA(MainWindow, WM_HELP_FROM_HOOK, static_cast<WPARAM>(code), 0);
    return CallNextHookEx(MessageFilter, code, wParam, lParam);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CommdlgHelpMessage && CommdlgHelpMessage) {
        OpenHelp(window, THelpCall::Context, HelpContext);
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        OpenHelp(window, THelpCall::Quit, 0);
        KillTimer(window, TIME_OUT_TIMER);
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && SplashBitmap)
            InvalidateRect(window, nullptr, TRUE);
        if (StatusBarWindow) {
            SendMessageA(StatusBarWindow, WM_SIZE, wParam, lParam);
            // The connection part was fitted to its text within the old width.
            char text[256] = "";
            if (LOWORD(SendMessageA(StatusBarWindow, SB_GETTEXTLENGTHA, 0, 0)) < sizeof text) {
                SendMessageA(StatusBarWindow, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
                SetStatusBarPart(StatusBarWindow, 0, text);
            }
        }
        return 0;
    case WM_ACTIVATE:
        WindowManager.NoteActivation(window, wParam);
        ClickActivatedFrom = LOWORD(wParam) == WA_CLICKACTIVE ? reinterpret_cast<HWND>(lParam) : nullptr;
        if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
            HelpContext = 0;
            ClearStatusLine();
            // After the activation is done (a dialog that closed has gone).
            PostMessageA(window, WM_RAISE_OWNED, 0, 0);
        }
        return 0;
    case WM_RAISE_OWNED:
        RaiseOwnedWindows(window);
        return 0;
    case WM_ENTERMENULOOP:
        MenuReturnsTo = ClickActivatedFrom;
        ClickActivatedFrom = nullptr;
        // The click on the menu bar raised the main window over its forms on the display; they go back above
        // it now, before the menu shows: while a menu is open nothing reaches the top of the display (a
        // window goes there only when no visible window, the open menu, lies above it).
        RaiseOwnedWindows(window);
        return 0;
    case WM_EXITMENULOOP:
        // The raise an activation during the menu asked for reached only the program's own order.
        PostMessageA(window, WM_RAISE_OWNED, 0, 0);
        // Posted after the command the menu chose, which takes the activation back from the form.
        PostMessageA(window, WM_MENU_ENDED, 0, 0);
        return 0;
    case WM_MENU_ENDED:
        OnMenuEnded(window);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_MOUSEMENU && (wParam & 0xFFF0) != SC_KEYMENU)
            MenuReturnsTo = nullptr;
        break;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_SETCURSOR:
        if (HelpMode) {
            SetCursor(HelpCursor);
            return 1;
        }
        break;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType == ODT_MENU)
            DrawMenuHeading(window, draw);
        else
            DrawPictureButton(draw);
        return 1;
    }
    case WM_MEASUREITEM:
        MeasureMenuHeading(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return 1;
    case WM_NCLBUTTONDOWN:
        if (wParam != HTMENU)
            ClickActivatedFrom = nullptr;
        if (HelpMode)
            return OnFrameClick(window, message, wParam, lParam);
        break;
    case WM_KEYDOWN:
        ClickActivatedFrom = nullptr;
        return OnKeyDown(window, message, wParam, lParam);
    case WM_COMMAND:
        ClickActivatedFrom = MenuReturnsTo = nullptr;
        OnCommand(window, LOWORD(wParam), HIWORD(wParam));
        // A tool button's click raised the main window on the display (it was active already, so no
        // activation asks for the raise): the forms go back above it, a form the command opened on top.
        PostMessageA(window, WM_RAISE_OWNED, 0, 0);
        return 0;
    case WM_TIMER:
        if (wParam == TIME_OUT_TIMER && ShellLinks.CheckTimeOut)
            ShellLinks.CheckTimeOut(window);
        return 0;
    case WM_INITMENU:
        if (HelpMode)
            SetCursor(HelpCursor);
        return 1;
    case WM_MENUSELECT:
        OnMenuSelect(window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        ClickActivatedFrom = nullptr;
        TouchLastActivity();
        if (HelpMode) {
            HelpMode = 0;
            HelpContext = 1;
            OpenHelp(window, THelpCall::Context, 1);
        }
        return 0;
    case WM_HELP_FROM_HOOK:
        if (HelpContext) {
            OpenHelp(window, THelpCall::Context, HelpContext);
            DrawMenuBar(window);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void LoadUserMenus() {
    const char* name =
        ODBC_LOGIN && CurrentUser.INI_File && CurrentUser.INI_File[0] ? CurrentUser.INI_File : "menu.ini";
    lstrcpynA(MenuFilePath, AbsolutePath(name, ModelFolder), sizeof(MenuFilePath));
    SetStatusText("%s", "Loading Menus...");
    LoadMenusFromIni(MenuFilePath);
    if (ShellLinks.LoadPreferences)
        ShellLinks.LoadPreferences(ModelIniPath);
    HMENU bar = BuildMenuBar();
    HMENU old = GetMenu(MainWindow);
    SetMenu(MainWindow, bar);
    if (old && old == MenuBar)
        DestroyMenu(old);
    MenuBar = bar;
    SetStatusText("%s", "Menus loaded.");
}
