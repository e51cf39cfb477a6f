// The script runner of the program: a wait cursor and the "PROCESSING" dialog while the script runs,
// with window messages dispatched after every line so the other windows stay usable.
#include <windows.h>
#include <commctrl.h>

#include "sqlscript.h"

namespace {

// The "PROCESSING" dialog (window pieces); none until they are part of the program.
HWND CreateProcessingDialog(HWND, const char*) {
    return nullptr;
}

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
    dialog_ = CreateProcessingDialog(parent_, "Creating Database Tables...");
    if (dialog_)
        SendDlgItemMessageA(dialog_, 102, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
}

void TProcessingDialogProgress::Line(const char* line, int percent) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The dialog's Cancel closes the dialog only; the script runs on without it.
    if (dialog_ && !IsWindow(dialog_))
        dialog_ = nullptr;
    if (!dialog_)
        return;
    SendDlgItemMessageA(dialog_, 102, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    SetDlgItemTextA(dialog_, 101, line);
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
