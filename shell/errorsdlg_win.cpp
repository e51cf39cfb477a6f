/*
 * Runs two dialogs: a modeless one that shows the last messages of four error statuses, and a
 * modal About box. ShowErrorsDialog hands a new TErrorsDlg to the window manager; its start-up
 * posts a Recalc command, which ErrorsDlgProc picks out and turns into FillMessages. ErrorsDlgProc
 * handles only its own three buttons and leaves the rest to the host's procedure. The About box
 * fills its fields once, from resources, the model's INI file and the current table counts.
 */
#include "errorsdlg_win.h"

#include <cstdio>

#include "appglobals_win.h"
#include "colours_win.h"
#include "datamodel.h"
#include "dialoghost_win.h"
#include "dialognames.h"
#include "errstatus.h"
#include "sessiondialogs_res.h"
#include "shellstate_win.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

constexpr int IDC_CANCEL_ALIAS = 138;

bool IsMessageField(int id) {
    return id == IDC_ERRORS_SQL || id == IDC_ERRORS_EXPRESSION || id == IDC_ERRORS_RECORD ||
           id == IDC_ERRORS_RECORD_LIST;
}

class TAboutBox : public korvel::TDialogHost {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HWND dialog = Window();
        char text[256] = "";
        LoadStringA(AppInstance, IDS_ABOUT_MAKER, text, 128);
        GetPrivateProfileStringA("About", "Maker", text, text, sizeof(text), ModelIniPath);
        SetDlgItemTextA(dialog, IDC_ABOUT_MAKER, text);
        SetDlgItemTextA(dialog, IDC_ABOUT_TITLE, DataModel.title ? DataModel.title : "");
        HWND title = GetDlgItem(dialog, IDC_ABOUT_TITLE);
        HDC dc = GetDC(title);
        // 14 points in pixels: at 96 dots per inch 96 * 14 / 72 gives 18. The minus sign asks for
        // the height of the characters rather than of the whole cell.
        int height = -(GetDeviceCaps(dc, LOGPIXELSY) * 14 / 72);
        ReleaseDC(title, dc);
        HFONT font =
            Own(CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Helv"));
        // WM_SETFONT does not copy the font, so the handle must stay valid for as long as the
        // title draws with it.
        SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        char use[200];
        FormatTableUse(use, sizeof(use), WindowManager.CountOpen(), WindowManager.Capacity(),
                       ColourBrushCount, MAX_COLOUR_BRUSHES);
        SetDlgItemTextA(dialog, IDC_ABOUT_TABLES, use);
        GetPrivateProfileStringA("About", "Enquiry Address", "", text, sizeof(text), ModelIniPath);
        SetDlgItemTextA(dialog, IDC_ABOUT_ENQUIRY, text);
        GetPrivateProfileStringA("About", "Web Address", "", text, sizeof(text), ModelIniPath);
        SetDlgItemTextA(dialog, IDC_ABOUT_WEB, text);
        return TRUE;
    }
    bool OnCommand(int id, int, HWND) override {
        if (id != IDOK && id != IDCANCEL && id != IDC_ERRORS_CLOSE)
            return false;
        // The box runs under DialogBoxParamA, so it must end with EndDialog; DestroyWindow is for
        // the modeless errors dialog.
        EndDialog(Window(), 0);
        return true;
    }
    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }
};

} // namespace

TErrorsDlg::TErrorsDlg() {
    kind_ = DLG_KIND_ERRORS;
    dialogProc_ = ErrorsDlgProc;
}

INT_PTR TErrorsDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    // Posted rather than called, so the fields are filled after this handler returns and by the
    // same path as a click on the button.
    PostMessageA(window, WM_COMMAND, IDC_ERRORS_RECALC, 0);
    return 1;
}

INT_PTR TErrorsDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != WA_INACTIVE)
        HelpContext = 102;
    return 1;
}

INT_PTR TErrorsDlg::OnCtlColorStatic(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    // 0 hands over no brush, which leaves the default colours; the same happens while there is no
    // WindowBrush.
    if (IsMessageField(GetDlgCtrlID(control)) || !WindowBrush)
        return 0;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, WindowTextColour);
    // The brush fills the control and this colour fills behind the letters, so the two must match
    // or the text stands in a box of another shade.
    SetBkColor(dc, WindowColour);
    return reinterpret_cast<INT_PTR>(WindowBrush);
}

INT_PTR TErrorsDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    DestroyWindow(window);
    return 1;
}

INT_PTR TErrorsDlg::OnButtonHelpOn(HWND, UINT, WPARAM wParam, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    switch (LOWORD(wParam)) {
    case IDCANCEL:
    case IDC_ERRORS_CLOSE:
    case IDC_CANCEL_ALIAS:
        SetStatusText("%s", "Closes this window");
        break;
    case IDC_ERRORS_RECALC:
        SetStatusText("%s", "Refreshes the error messages in this window");
        break;
    case IDC_ERRORS_HELP:
        SetStatusText("%s", "Brings up the help topic for this window");
        break;
    default:
        // Any other button clears the line, so that the hint of the previous one does not linger.
        SetStatusText("%s", "");
    }
    return 1;
}

// Reads the statuses as they are at this moment; an error raised later shows only after another
// Recalc.
void TErrorsDlg::FillMessages(HWND window) {
    SetDlgItemTextA(window, IDC_ERRORS_SQL, ErrorTextOrDefault(SqlErrorStatus.GetMessage()));
    SetDlgItemTextA(window, IDC_ERRORS_EXPRESSION, ErrorTextOrDefault(ExpressionErrorStatus.GetMessage()));
    SetDlgItemTextA(window, IDC_ERRORS_RECORD, ErrorTextOrDefault(RecordErrorStatus.GetMessage()));
    SetDlgItemTextA(window, IDC_ERRORS_RECORD_LIST, ErrorTextOrDefault(RecordListErrorStatus.GetMessage()));
}

INT_PTR CALLBACK ErrorsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A focus report carries the button's identifier too. Without this test, merely moving the
    // focus to Close would destroy the window.
    if (message == WM_COMMAND && !IsFieldHelpReport(wParam)) {
        if (auto* dialog = korvel::TDialogHost::As<TErrorsDlg>(window)) {
            switch (LOWORD(wParam)) {
            case IDC_ERRORS_CLOSE:
                DestroyWindow(window);
                return TRUE;
            case IDC_ERRORS_RECALC:
                dialog->FillMessages(window);
                return TRUE;
            case IDC_ERRORS_HELP:
                dialog->ShowHtmlHelp(window, message, wParam, lParam);
                return TRUE;
            }
        }
    }
    return korvel::TDialogHost::Proc(window, message, wParam, lParam);
}

const char* ErrorTextOrDefault(const char* text) {
    return text && *text ? text : "No error";
}

void ShowErrorsDialog(HWND owner) {
    auto* dialog = new TErrorsDlg();
    // On success the object goes with its window (DeletedWithWindow); on failure no window will do
    // that, so it is deleted here.
    if (!WindowManager.CreateModeless(dialog, DialogTemplateName(TTwoNameDialog::Errors), owner, -1))
        delete dialog;
}

INT_PTR CALLBACK AboutDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return korvel::HostedDialogProc<TAboutBox>(window, message, wParam, lParam);
}

void ShowAboutBox(HWND owner) {
    DialogBoxParamA(AppInstance, DialogTemplateName(TTwoNameDialog::About), owner, AboutDlgProc, 0);
}

void FormatTableUse(char* buffer, size_t size, int openDialogs, int dialogCapacity, int usedBrushes,
                    int brushCapacity) {
    // Multiplied before dividing, as whole numbers would otherwise give 0 for any table not full:
    // 3 of 40 is 300 / 40 = 7 per cent. A capacity of 0 shows 0 instead of dividing by it.
    std::snprintf(buffer, size,
                  "%d Dialog Handles out of %d used (%d%%)\n%d Brush Handles out if %d used (%d%%)",
                  openDialogs, dialogCapacity, dialogCapacity ? openDialogs * 100 / dialogCapacity : 0,
                  usedBrushes, brushCapacity, brushCapacity ? usedBrushes * 100 / brushCapacity : 0);
}

bool IsFieldHelpReport(WPARAM wParam) {
    WORD code = HIWORD(wParam);
    // The notification code is in the high word; the four codes from FIELD_HELP_FOCUS on count as
    // reports.
    return FIELD_HELP && code >= FIELD_HELP_FOCUS && code <= FIELD_HELP_FOCUS + 3;
}
