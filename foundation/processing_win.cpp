// The modeless "PROCESSING" dialog that long operations show while they work.
#include "windowpieces.h"

namespace {

// Kept on the dialog window as a property so that each open dialog has its own font and its own cancel
// mark, and so that a handle that is not (or no longer) a processing dialog is recognised.
const char ProcessingProperty[] = "KorvelProcessingDialog";

struct TProcessingState {
    HFONT Font = nullptr;
    bool Cancelled = false;
};

TProcessingState* StateOf(HWND dialog) {
    return static_cast<TProcessingState*>(GetPropA(dialog, ProcessingProperty));
}

} // namespace

HFONT CreateProcessingFont(HWND measuredOn) {
    HDC dc = GetDC(measuredOn);
    int height = -(GetDeviceCaps(dc, LOGPIXELSY) * 10 / 72);
    ReleaseDC(measuredOn, dc);
    return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Helv");
}

INT_PTR CALLBACK ProcessingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = new TProcessingState;
        SetPropA(dialog, ProcessingProperty, state);
        state->Font = CreateProcessingFont(GetDlgItem(dialog, IDC_PROCESSING_TITLE));
        if (state->Font) {
            SendDlgItemMessageA(dialog, IDC_PROCESSING_TITLE, WM_SETFONT,
                                reinterpret_cast<WPARAM>(state->Font), FALSE);
            SendDlgItemMessageA(dialog, IDC_PROCESSING_STATUS, WM_SETFONT,
                                reinterpret_cast<WPARAM>(state->Font), FALSE);
        }
        if (lParam)
            SetDlgItemTextA(dialog, IDC_PROCESSING_TITLE, reinterpret_cast<const char*>(lParam));
        return TRUE;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        int id = GetDlgCtrlID(control);
        if (id == IDC_PROCESSING_TITLE || id == IDC_PROCESSING_STATUS) {
            SetTextColor(dc, TITLE_TEXT_COLOUR);
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        return reinterpret_cast<INT_PTR>(DialogCtlColor(dc, control));
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            // The owner still holds this window and writes to it between its steps: destroying it here
            // would leave it a dead (and possibly reused) handle.  The dialog goes out of sight at once and
            // the owner, on seeing the mark, stops and destroys it.
            if (TProcessingState* state = StateOf(dialog))
                state->Cancelled = true;
            ShowWindow(dialog, SW_HIDE);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (TProcessingState* state = StateOf(dialog)) {
            RemovePropA(dialog, ProcessingProperty);
            if (state->Font)
                DeleteObject(state->Font);
            delete state;
        }
        break;
    }
    return FALSE;
}

bool ProcessingCancelled(HWND dialog) {
    if (!dialog || !IsWindow(dialog))
        return true;
    TProcessingState* state = StateOf(dialog);
    return !state || state->Cancelled;
}
