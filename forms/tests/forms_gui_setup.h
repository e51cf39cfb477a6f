// What the shell does at start-up for the forms, done once per GUI test program: the window pieces (common
// controls, numeric edits, the field-help button class, instance, read-only brush), the further common
// controls the forms use, the dialog classes "EditDlg" and "ViewDlg" the templates name, and a main window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "window_setup_win.h"

inline void SetUpFormsWindows() {
    static bool done = false;
    if (done)
        return;
    done = true;
    SetUpWindowPieces();
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA dialog{};
    GetClassInfoA(nullptr, MAKEINTATOM(0x8002), &dialog);
    dialog.hInstance = AppInstance;
    dialog.lpszClassName = "EditDlg";
    dialog.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    RegisterClassA(&dialog);
    dialog.lpszClassName = "ViewDlg";
    RegisterClassA(&dialog);
    MainWindow = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 AppInstance, nullptr);
}
