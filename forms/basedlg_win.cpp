/*
 * Carries a managed dialog from opening to destruction. The host's typed callbacks rebuild the raw
 * message parameters and pass them to virtual handlers, so a subclass can replace one step and
 * keep the routing. The window manager's table is shared state: a window enters it before its
 * initialisation handler runs and leaves it after its destroy handler, and both closing and
 * deletion ask it whether the window is modal. Activation sets the shared help context that the
 * two help commands read later.
 */
#include "basedlg.h"

#include <cstdio>

#include "foundationglobals_win.h"
#include "formsglobals.h"
#include "paths.h"
#include "seams.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

// Notification codes the field-help button class sends: 15 and 16 when a button gains the focus, 17 and
// 18 when it loses it.
bool IsHelpOnCode(WORD code) {
    return code == FIELD_HELP_FOCUS || code == FIELD_HELP_FOCUS + 1;
}
bool IsHelpOffCode(WORD code) {
    return code == FIELD_HELP_FOCUS + 2 || code == FIELD_HELP_FOCUS + 3;
}

constexpr COLORREF STATIC_TEXT_COLOUR = RGB(0, 0, 128);
constexpr LONG READ_ONLY_STYLE_BIT = 0x800;

using THtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT HH_HELP_CONTEXT_COMMAND = 0x0F;

} // namespace

TBaseDlg::TBaseDlg() : kind_(DLG_KIND_PLAIN), dialogProc_(BaseDlgProc) {}
TBaseDlg::~TBaseDlg() = default;
void TBaseDlg::Reserved1() {}
int32_t TBaseDlg::GetKind() {
    return kind_;
}

INT_PTR TBaseDlg::OnInitDialog(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}

INT_PTR TBaseDlg::OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    WindowManager.CloseOwnedDialogs(window);
    return 0;
}

// The low word holds the activation state and the high word the minimised state, hence LOWORD.
// Deactivation leaves the help context as it was.
INT_PTR TBaseDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
        HelpContext = 101;
    return 1;
}

INT_PTR TBaseDlg::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    // EndDialog only hides a modeless window: it would stay in the table for good.
    if (WindowManager.IsModal(window))
        EndDialog(window, 0);
    else
        DestroyWindow(window);
    return 0;
}

INT_PTR TBaseDlg::OnCtlColorStatic(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    return reinterpret_cast<INT_PTR>(
        BaseCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
}

INT_PTR TBaseDlg::OnOK(HWND window, UINT, WPARAM, LPARAM) {
    EndDialog(window, 1);
    return 1;
}

// Posting lets the command handler return before the window closes; the close then comes back
// through OnMessage to the virtual OnClose, so a subclass's closing steps also run on Cancel.
INT_PTR TBaseDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

bool korvel::HelpFileInstalled(HWND owner) {
    char path[MAX_PATH_TEXT * 2];
    // With a model folder the help file name is resolved against it, otherwise against the current
    // directory; if that fails, the bare name is tested and shown.
    if (ModelFolder[0])
        std::snprintf(path, sizeof path, "%s", AbsolutePath(HelpFileName, ModelFolder));
    else if (!GetFullPathNameA(HelpFileName, sizeof path, path, nullptr))
        std::snprintf(path, sizeof path, "%s", HelpFileName);
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return true;
    // The fixed wording takes 43 characters and the terminator one more, so the 96 extra bytes
    // hold it even beside a path that fills its buffer.
    char text[sizeof path + 96];
    std::snprintf(text, sizeof text, "No help file is installed.\n\n%s was not found.", path);
    AppMessageBox(owner, text, "Help", AppBoxOk | AppBoxIconInformation);
    return false;
}

INT_PTR TBaseDlg::ShowHtmlHelp(HWND window, UINT, WPARAM, LPARAM) {
    if (!HelpFileInstalled(window))
        return 1;
    // HTML Help lives in hhctrl.ocx, which not every system has: looked up when asked for.
    if (HMODULE library = LoadLibraryA("hhctrl.ocx")) {
        auto htmlHelp =
            reinterpret_cast<THtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
        // A missing library or entry point ends quietly, and the command still counts as handled.
        if (htmlHelp)
            htmlHelp(window, HelpFileName, HH_HELP_CONTEXT_COMMAND, static_cast<DWORD_PTR>(HelpContext));
    }
    return 1;
}

INT_PTR TBaseDlg::ShowWinHelp(HWND window, UINT, WPARAM, LPARAM) {
    if (!HelpFileInstalled(window))
        return 1;
    WinHelpA(window, HelpFileName, HELP_CONTEXT, static_cast<ULONG_PTR>(HelpContext));
    return 1;
}

INT_PTR TBaseDlg::OnButtonHelpOn(HWND, UINT, WPARAM, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    SetStatusText("%s", "Click here to close window");
    return 1;
}

INT_PTR TBaseDlg::OnButtonHelpOff(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

HBRUSH BaseCtlColorStatic(HDC dc, HWND control) {
    // The message line is tested before the style bit, so it keeps its own colour whatever its
    // style.
    if (GetDlgCtrlID(control) == IDC_MESSAGE_LINE) {
        SetTextColor(dc, MESSAGE_LINE_COLOUR);
        SetBkMode(dc, TRANSPARENT);
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    // Read-only edit boxes also send WM_CTLCOLORSTATIC, so they arrive here beside true statics.
    // The text background is set as well as the brush, because the text is drawn opaque over it.
    if (GetWindowLongA(control, GWL_STYLE) & READ_ONLY_STYLE_BIT) {
        SetBkColor(dc, READ_ONLY_COLOUR);
        return ReadOnlyBrush;
    }
    SetTextColor(dc, STATIC_TEXT_COLOUR);
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

INT_PTR TBaseDlg::OnInitDialog(LPARAM) {
    HWND window = Window();
    // Registered first, so the initialisation handler already finds its window in the table.
    WindowManager.RegisterWindow(window);
    return OnInitDialog(window, WM_INITDIALOG, 0, initParam_);
}

bool TBaseDlg::OnCommand(int id, int code, HWND control) {
    HWND window = Window();
    WPARAM wParam = MAKEWPARAM(id, code);
    LPARAM lParam = reinterpret_cast<LPARAM>(control);
    // The help codes are tested before the ids: a focus notice from the OK button (id 1, code 15,
    // wParam 0x000F0001) must not run OnOK.
    if (FIELD_HELP && IsHelpOnCode(static_cast<WORD>(code)))
        return OnButtonHelpOn(window, WM_COMMAND, wParam, lParam) != 0;
    if (FIELD_HELP && IsHelpOffCode(static_cast<WORD>(code)))
        return OnButtonHelpOff(window, WM_COMMAND, wParam, lParam) != 0;
    if (id == IDOK)
        return OnOK(window, WM_COMMAND, wParam, lParam) != 0;
    if (id == IDCANCEL)
        return OnCancel(window, WM_COMMAND, wParam, lParam) != 0;
    return false;
}

HBRUSH TBaseDlg::OnCtlColor(UINT message, HDC dc, HWND control) {
    if (message != WM_CTLCOLORSTATIC)
        return nullptr;
    return reinterpret_cast<HBRUSH>(
        OnCtlColorStatic(Window(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

void TBaseDlg::OnDestroy() {
    HWND window = Window();
    OnDestroy(window, WM_DESTROY, 0, 0);
    // Asked before the window is unregistered, while the table can still answer for it.
    bool modal = WindowManager.IsModal(window) != 0;
    WindowManager.UnregisterWindow(window);
    // The host deletes the object once the window is gone and no handler of it waits further down the
    // stack (the session's time-out can destroy a window whose handler waits in a box).
    if (!modal && DeletedWithWindow())
        DeleteWithWindow();
}

INT_PTR TBaseDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // Noted here rather than in OnActivate, so a subclass that replaces that handler cannot
        // lose it.
        WindowManager.NoteActivation(Window(), wParam);
        return OnActivate(Window(), message, wParam, lParam);
    case WM_CLOSE:
        return OnClose(Window(), message, wParam, lParam);
    default:
        return 0;
    }
}

INT_PTR CALLBACK BaseDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return korvel::TDialogHost::Proc(window, message, wParam, lParam);
}
