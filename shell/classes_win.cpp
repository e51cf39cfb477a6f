/*
 * Registers the window classes and the message numbers that the program agrees on by name with
 * other code. Its own classes are filled in from scratch, while the input controls copy a system
 * class and swap the procedure. Both helpers end in Fail, which shows the box and returns false,
 * so a failure passes straight up. Registration has to come before the first window of a class is
 * created.
 */
#include "classes_win.h"

#include "appglobals_win.h"
#include "mainwnd.h"
#include "seams.h"
#include "shellstate_win.h"
#include "windowpieces.h"

namespace {

bool Fail(const char* text, const char* caption) {
    AppMessageBox(nullptr, text, caption, AppBoxIconError);
    return false;
}

bool RegisterOwn(HINSTANCE instance, const char* name, WNDPROC procedure, const char* icon, int extra,
                 const char* menu, const char* failure, const char* caption) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    // The classes run by DefDlgProcA pass DLGWINDOWEXTRA here, because the dialog manager keeps
    // its own data in those extra bytes.
    wc.cbWndExtra = extra;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, icon);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszMenuName = menu;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) ? true : Fail(failure, caption);
}

// A subclass of a system control: the system class's record with the program's instance, name and
// procedure; the system procedure is kept for the subclass to pass its messages on to.
bool RegisterSubclass(HINSTANCE instance, const char* system, const char* name, WNDPROC procedure,
                      WNDPROC* systemProcedure, const char* failure) {
    WNDCLASSA wc{};
    // Style, extra bytes and cursor come from the system record; only the three fields set below
    // differ. The system procedure must be saved before lpfnWndProc is overwritten.
    if (!GetClassInfoA(nullptr, system, &wc))
        return Fail(failure, "Korvel");
    *systemProcedure = wc.lpfnWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    wc.lpfnWndProc = procedure;
    return RegisterClassA(&wc) ? true : Fail(failure, "Korvel");
}

} // namespace

int RegisterWindowClasses(HINSTANCE instance) {
    // The && chain stops at the first failure, so one box appears at most. IntegerEdit and
    // RealEdit both store into EditClassProc, which works because both copy the same EDIT class.
    bool ok = RegisterOwn(instance, "Korvel", MainWndProc, "AppIcon", 0, "MainMenu",
                          "Could not register window class", "Korvel") &&
              RegisterOwn(instance, "LoadingWindow", LoadingWindowProc, "AppIcon", 0, nullptr,
                          "Could not register LoadingWindow window class", "VORTANE") &&
              RegisterOwn(instance, "EditDlg", DefDlgProcA, "EditIcon", DLGWINDOWEXTRA, nullptr,
                          "Could not register EditDlg window class", "Korvel") &&
              RegisterOwn(instance, "ViewDlg", DefDlgProcA, "ViewIcon", DLGWINDOWEXTRA, nullptr,
                          "Could not register ViewDlg window class", "Korvel") &&
              RegisterSubclass(instance, "EDIT", "IntegerEdit", IntegerEditProc, &EditClassProc,
                               "Could not register IntegerEdit subclass") &&
              RegisterSubclass(instance, "EDIT", "RealEdit", RealEditProc, &EditClassProc,
                               "Could not register RealEdit subclass") &&
              RegisterSubclass(instance, "BUTTON", "QRNButton", FieldHelpButtonProc, &ButtonClassProc,
                               "Could not register QRNButton subclass");
    return ok ? 1 : 0;
}

int RegisterProgramMessages() {
    UINT* targets[] = {&CommdlgHelpMessage, &PRAXEL_RUN, &PRAXEL_ISBUSY, &PRAXEL_ACK};
    const char* names[] = {"commdlg_help", "PRAXEL_RUN", "PRAXEL_ISBUSY", "PRAXEL_ACK"};
    // Windows gives the same number to everyone registering the same text, so the spelling is the
    // contract. The two arrays are paired by index and must keep the same order.
    for (int i = 0; i < 4; ++i)
        if (!(*targets[i] = RegisterWindowMessageA(names[i])))
            return 0;
    return 1;
}
