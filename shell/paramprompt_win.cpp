/*
 * Asks for the values of a VIEW command's parameters and puts them into its where text.
 * PromptViewParameters parses the block into a list on its own stack and hands the address to the
 * modal dialog, which writes the values into it on OK; only then are they substituted.
 * OnInitDialog and OnOK walk the same list and count control ids in step, one per parameter, so
 * the list must not change while the dialog is open.
 */
#include "paramprompt_win.h"

#include "appglobals_win.h"
#include "datadialogs_res.h"
#include "heapstr.h"
#include "windowmanager.h"

namespace {

constexpr int LABEL_X = 10, LABEL_WIDTH = 160, LABEL_HEIGHT = 16;
constexpr int EDIT_X = 164, EDIT_WIDTH = 200, EDIT_HEIGHT = 20;
constexpr int FIRST_TOP = 8, ROW_STEP = 32, LEAST_TOP = 64, BOTTOM_ROOM = 32;
constexpr int VALUE_LIMIT = 255;

// Used both to create the edits and to read them back, so the two agree. OnOK leaves parameters of
// other kinds as they are.
bool HasField(const TQueryParameter* p) {
    return p->Kind() == PARAM_TYPE_TEXT || p->Kind() == PARAM_TYPE_DATE;
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h,
           int id) {
    HWND child = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AppInstance, nullptr);
    // A new control starts with the system font, so it is given the dialog's.
    SendMessageA(child, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), 0);
    return child;
}

} // namespace

TGetParametersDlg::TGetParametersDlg() {
    kind_ = DLG_KIND_PLAIN;
    dialogProc_ = GetParametersDlgProc;
}

TGetParametersDlg::~TGetParametersDlg() = default;

INT_PTR TGetParametersDlg::OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    list_ = reinterpret_cast<TQueryParameterList*>(lParam);
    SetWindowTextA(window, "Enter Parameters");
    int id = IDC_PARAM_FIRST;
    int top = FIRST_TOP;
    for (TQueryParameter* p = list_ ? list_->First : nullptr; p; p = static_cast<TQueryParameter*>(p->Next)) {
        if (HasField(p)) {
            Child(window, "STATIC", p->Prompt().c_str(), SS_NOPREFIX, 0, LABEL_X, top, LABEL_WIDTH, LABEL_HEIGHT, -1);
            HWND edit = Child(window, "EDIT", p->Default().c_str(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0,
                              EDIT_X, top - 2, EDIT_WIDTH, EDIT_HEIGHT, id);
            SendMessageA(edit, EM_LIMITTEXT, VALUE_LIMIT, 0);
        }
        // Advances for a parameter without a field too: if the second of three has none, its row
        // stays blank and the third still has the id IDC_PARAM_FIRST + 2.
        ++id;
        top += ROW_STEP;
    }
    RECT r;
    GetWindowRect(window, &r);
    // One row gives top 40, raised to 64, so the window is 96 high; three rows give 104 + 32 =
    // 136.
    int height = (top < LEAST_TOP ? LEAST_TOP : top) + BOTTOM_ROOM;
    // The fields run down the left; OK and Cancel stay at the right, beside the first rows.
    RECT client;
    GetClientRect(window, &client);
    int width = r.right - r.left;
    // The edits need 164 + 200 + 8 = 372 and the buttons 70 more. A client width of 300 leaves
    // only 230, so the window grows by 142, to a client width of 442.
    if (EDIT_X + EDIT_WIDTH + 8 > client.right - 70)
        width += EDIT_X + EDIT_WIDTH + 8 - (client.right - 70);
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(window, &client);
    SetWindowPos(GetDlgItem(window, IDOK), nullptr, client.right - 66, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(GetDlgItem(window, IDCANCEL), nullptr, client.right - 66, 36, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    TBaseDlg::OnInitDialog(window, message, wParam, lParam);
    if (HWND first = GetDlgItem(window, IDC_PARAM_FIRST))
        SetFocus(first);
    return FALSE; // the focus is set
}

INT_PTR TGetParametersDlg::OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int id = IDC_PARAM_FIRST;
    for (TQueryParameter* p = list_ ? list_->First : nullptr; p; p = static_cast<TQueryParameter*>(p->Next), ++id) {
        if (!HasField(p))
            continue;
        // One byte more than the edit's limit, for the terminating null.
        char text[VALUE_LIMIT + 1] = "";
        GetDlgItemTextA(window, id, text, sizeof text);
        p->SetValue(p->Kind() == PARAM_TYPE_DATE ? TypedDateToIso(text).c_str() : text);
    }
    return TBaseDlg::OnOK(window, message, wParam, lParam);
}

INT_PTR TGetParametersDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    EndDialog(window, 0);
    return 1;
}

INT_PTR CALLBACK GetParametersDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return BaseDlgProc(window, message, wParam, lParam);
}

int korvel::PromptViewParameters(void* window, const char* block, const char* where, std::string* result) {
    TQueryParameterList list;
    ParseParameterBlock(block, &list);
    if (list.Count > 0) {
        TGetParametersDlg dialog;
        // Any result but 1 counts as cancelled and leaves `result` untouched.
        if (WindowManager.DoModal(&dialog, "GetParameters", static_cast<HWND>(window), -1,
                                  reinterpret_cast<LPARAM>(&list)) != 1)
            return 0;
        *result = SubstituteParameters(where, list);
        return 1;
    }
    *result = where;
    return 1;
}
