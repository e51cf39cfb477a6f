// The errors dialog (command ERRORS): a modeless window showing the last message of each of the program's
// four error statuses, refreshed by Recalc; and the About box (command ABOUT).
#pragma once

#include <windows.h>

#include "basedlg.h"

class TErrorsDlg : public TBaseDlg {
public:
    TErrorsDlg();
    // Posts Recalc to itself, which fills the four fields.
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Any activation makes help topic 102 current.
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Labels in the window colours; the four message fields keep the default colours.
    INT_PTR OnCtlColorStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override; // destroys the window
    INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The four fields from the four statuses.
    void FillMessages(HWND window);

protected:
    bool DeletedWithWindow() override { return true; }
};

// Whether a command message is a field-help button's report that it gained or lost the focus (only with
// field help on): the shell's dialogs pass those to the base class, not to their button handlers.
bool IsFieldHelpReport(WPARAM wParam);

INT_PTR CALLBACK ErrorsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The status's message, or "No error" when it is empty.
const char* ErrorTextOrDefault(const char* text);
// Opens a new errors dialog owned by `owner` (key -1); nothing when the window manager's table is full.
void ShowErrorsDialog(HWND owner);

INT_PTR CALLBACK AboutDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the About box owned by `owner`.
void ShowAboutBox(HWND owner);
// The About box's table-use lines for the given counts (whole per cent, rounded down).
void FormatTableUse(char* buffer, size_t size, int openDialogs, int dialogCapacity, int usedBrushes,
                    int brushCapacity);
