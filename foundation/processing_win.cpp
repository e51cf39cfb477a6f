// The modeless "PROCESSING" dialog that long operations show while they work.
#include "windowpieces.h"

#include "dialoghost_win.h"

namespace {

class TProcessingDialog : public TDialogHost {
public:
    bool Cancelled = false;

protected:
    INT_PTR OnInitDialog(LPARAM title) override {
        HWND dialog = Window();
        if (HFONT font = Own(CreateProcessingFont(GetDlgItem(dialog, IDC_PROCESSING_TITLE)))) {
            SendDlgItemMessageA(dialog, IDC_PROCESSING_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(font),
                                FALSE);
            SendDlgItemMessageA(dialog, IDC_PROCESSING_STATUS, WM_SETFONT, reinterpret_cast<WPARAM>(font),
                                FALSE);
        }
        if (title)
            SetDlgItemTextA(dialog, IDC_PROCESSING_TITLE, reinterpret_cast<const char*>(title));
        return TRUE;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        if (message != WM_CTLCOLORSTATIC)
            return nullptr;
        int id = GetDlgCtrlID(control);
        if (id == IDC_PROCESSING_TITLE || id == IDC_PROCESSING_STATUS) {
            SetTextColor(dc, TITLE_TEXT_COLOUR);
            SetBkMode(dc, TRANSPARENT);
            return GetSysColorBrush(COLOR_BTNFACE);
        }
        return DialogCtlColor(dc, control);
    }

    bool OnCommand(int id, int, HWND) override {
        if (id != IDCANCEL)
            return false;
        // The owner still holds this window and writes to it between its steps: destroying it here would
        // leave it a dead (and possibly reused) handle.  The dialog goes out of sight at once and the owner,
        // on seeing the mark, stops and destroys it.
        Cancelled = true;
        ShowWindow(Window(), SW_HIDE);
        return true;
    }
};

} // namespace

HFONT korvel::CreateProcessingFont(HWND measuredOn) {
    HDC dc = GetDC(measuredOn);
    int height = -(GetDeviceCaps(dc, LOGPIXELSY) * 10 / 72);
    ReleaseDC(measuredOn, dc);
    return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Helv");
}

INT_PTR CALLBACK ProcessingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HostedDialogProc<TProcessingDialog>(dialog, message, wParam, lParam);
}

bool korvel::ProcessingCancelled(HWND dialog) {
    if (!dialog || !IsWindow(dialog))
        return true;
    TProcessingDialog* state = TDialogHost::As<TProcessingDialog>(dialog);
    return !state || state->Cancelled;
}
