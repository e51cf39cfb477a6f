// The script runner of the program: a wait cursor and the "PROCESSING" dialog while the script runs,
// with window messages dispatched after every line so the other windows stay usable.
#include <windows.h>
#include <commctrl.h>

#include "foundationglobals_win.h"
#include "sqlscript.h"
#include "windowpieces.h"

namespace {

class TProcessingDialogProgress : public TScriptProgress {
public:
    explicit TProcessingDialogProgress(HWND parent) : parent_(parent) {}
    void Begin() override;
    void Line(const char* line, int percent) override;
    void End() override;

private:
    HWND parent_;
    HWND dialog_ = nullptr;
    HCURSOR oldCursor_ = nullptr;
};

void TProcessingDialogProgress::Begin() {
    oldCursor_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The same title for every script.
    static char title[] = "Creating Database Tables...";
    dialog_ = CreateDialogParamA(AppInstance, "PROCESSING", parent_, ProcessingDlgProc,
                                 reinterpret_cast<LPARAM>(title));
    if (!dialog_)
        return;
    ShowWindow(dialog_, SW_SHOW);
    SendDlgItemMessageA(dialog_, IDC_PROCESSING_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessageA(dialog_, IDC_PROCESSING_BAR, PBM_SETPOS, 0, 0);
}

void TProcessingDialogProgress::Line(const char* line, int percent) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The dialog's Cancel closes the dialog only; the script runs on without it.
    if (dialog_ && ProcessingCancelled(dialog_)) {
        if (IsWindow(dialog_))
            DestroyWindow(dialog_);
        dialog_ = nullptr;
    }
    if (!dialog_)
        return;
    SendDlgItemMessageA(dialog_, IDC_PROCESSING_BAR, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    SetDlgItemTextA(dialog_, IDC_PROCESSING_STATUS, line);
    UpdateWindow(dialog_);
}

void TProcessingDialogProgress::End() {
    if (dialog_ && IsWindow(dialog_))
        DestroyWindow(dialog_);
    dialog_ = nullptr;
    SetCursor(oldCursor_);
}

} // namespace

int RunSqlScript(void* parentWindow, const char* scriptPath, const char* logPath) {
    TProcessingDialogProgress progress(static_cast<HWND>(parentWindow));
    return RunSqlScriptWith(&progress, scriptPath, logPath);
}
