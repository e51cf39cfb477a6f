/*
 * Lets the user edit the text of one form control in a larger modal box. RunExpandDialog reads the
 * control into a buffer, builds a TExpandDlg on the stack and runs it, and OnInitDialog fills the
 * box from the dialog's own copy. ExpandDlgProc picks out Enter and the Close button before the
 * general dialog host sees them. Only CloseAndCopy writes to the form's control; OnCancel and
 * OnClose end the dialog without touching it. The control and the attribute are borrowed, so both
 * must outlive the modal run.
 */
#include "expanddlg.h"

#include <vector>

#include "datamodel.h"
#include "formsglobals.h"
#include "heapstr.h"
#include "listdialogs_res.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {
constexpr int EXPAND_HELP_CONTEXT = 152;
constexpr int EXPAND_TEXT_LIMIT = 8191;
} // namespace

TExpandDlg::TExpandDlg(HWND control, TAttribute* attribute, const char* text)
    : control_(control), attribute_(attribute), text_(nullptr) {
    kind_ = DLG_KIND_EXPAND;
    dialogProc_ = ExpandDlgProc;
    DupString(&text_, text ? text : "");
}

TExpandDlg::~TExpandDlg() {
    FreeString(&text_);
}

void TExpandDlg::Reserved1() {
    TBaseDlg::Reserved1();
}

INT_PTR TExpandDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    SetWindowTextA(window, attribute_->label ? attribute_->label : "");
    // EM_LIMITTEXT restrains only what the user types or pastes. Text set by the program, as on
    // the next line, is not cut even when it is longer than the limit.
    SendDlgItemMessageA(window, IDC_EXPAND_TEXT, EM_LIMITTEXT, static_cast<WPARAM>(attribute_->length), 0);
    SetDlgItemTextA(window, IDC_EXPAND_TEXT, text_);
    return 1;
}

INT_PTR TExpandDlg::OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    WindowManager.CloseOwnedDialogs(window);
    return 1;
}

INT_PTR TExpandDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
        HelpContext = EXPAND_HELP_CONTEXT;
    return 1;
}

INT_PTR TExpandDlg::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    WindowManager.RestoreFocus(window);
    EndDialog(window, 0);
    return 1;
}

INT_PTR TExpandDlg::OnCtlColorStatic(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HBRUSH brush = DialogCtlColor(dc, reinterpret_cast<HWND>(lParam));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

INT_PTR TExpandDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    EndDialog(window, 0);
    return 1;
}

INT_PTR TExpandDlg::OnButtonHelpOn(HWND, UINT, WPARAM wParam, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    int id = LOWORD(wParam);
    // Any other control clears the status line, so the hint does not linger after the focus has
    // moved on.
    SetStatusText("%s", id == IDCANCEL || id == IDC_EXPAND_CLOSE || id == 138
                            ? "Click here to close this multi-line view box"
                            : "");
    return 1;
}

INT_PTR TExpandDlg::CloseAndCopy(HWND window, UINT, WPARAM, LPARAM) {
    // The extra element holds the terminator: 8191 characters need a buffer of 8192.
    std::vector<char> text(EXPAND_TEXT_LIMIT + 1);
    GetDlgItemTextA(window, IDC_EXPAND_TEXT, text.data(), EXPAND_TEXT_LIMIT + 1);
    SetWindowTextA(control_, text.data());
    EndDialog(window, 0);
    return 1;
}

INT_PTR CALLBACK ExpandDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The box has no OK: Enter belongs to the multi-line edit, never ends the dialog unwritten.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        return 0;
    // The Close button also sends focus notifications under the same id. The four help codes are
    // let through to the host, or merely moving the focus to the button would end the dialog.
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_EXPAND_CLOSE &&
        !(FIELD_HELP && HIWORD(wParam) >= FIELD_HELP_FOCUS && HIWORD(wParam) <= FIELD_HELP_FOCUS + 3))
        if (auto* dialog = TDialogHost::As<TExpandDlg>(window))
            return dialog->CloseAndCopy(window, message, wParam, lParam);
    return TDialogHost::Proc(window, message, wParam, lParam);
}

void korvel::RunExpandDialog(HWND form, HWND control, TAttribute* attribute) {
    std::vector<char> text(EXPAND_TEXT_LIMIT + 1);
    GetWindowTextA(control, text.data(), EXPAND_TEXT_LIMIT + 1);
    TExpandDlg dialog(control, attribute, text.data());
    WindowManager.DoModal(&dialog, "ExpandDlgS", form, 0, 0);
}
