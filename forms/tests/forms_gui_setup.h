// What the shell does at start-up for the forms, done once per GUI test program: common controls, the
// window classes the generated templates name, the instance, a main window and the read-only brush.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "foundationglobals_win.h"
#include "formsglobals.h"
#include "windowpieces.h"

inline void SetUpFormsWindows() {
    static bool done = false;
    if (done)
        return;
    done = true;
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    AppInstance = GetModuleHandleA(nullptr);
    ReadOnlyBrush = CreateSolidBrush(READ_ONLY_COLOUR);

    WNDCLASSA edit{};
    GetClassInfoA(nullptr, "EDIT", &edit);
    EditClassProc = edit.lpfnWndProc;
    edit.hInstance = AppInstance;
    edit.lpfnWndProc = IntegerEditProc;
    edit.lpszClassName = "IntegerEdit";
    RegisterClassA(&edit);
    edit.lpfnWndProc = RealEditProc;
    edit.lpszClassName = "RealEdit";
    RegisterClassA(&edit);
    WNDCLASSA button{};
    GetClassInfoA(nullptr, "BUTTON", &button);
    ButtonClassProc = button.lpfnWndProc;
    button.hInstance = AppInstance;
    button.lpfnWndProc = FieldHelpButtonProc;
    button.lpszClassName = "QRNButton";
    RegisterClassA(&button);

    // The generated forms name the dialog class "EditDlg".
    WNDCLASSA dialog{};
    GetClassInfoA(nullptr, MAKEINTATOM(0x8002), &dialog);
    dialog.hInstance = AppInstance;
    dialog.lpszClassName = "EditDlg";
    dialog.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    RegisterClassA(&dialog);

    MainWindow = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 AppInstance, nullptr);
}

// Handles every waiting message of this thread.
inline void PumpWaiting() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
