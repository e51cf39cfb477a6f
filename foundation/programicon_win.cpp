/*
 * Loads the icon and keeps one handle per size for windows that have none: GiveProgramIcon asks
 * the window, then its class, and calls ProgramIcon only for a size neither supplies.
 */
#include "programicon_win.h"

namespace korvel {

namespace {
const char ICON_NAME[] = "APPICON";

HICON LoadFrom(HMODULE module, bool small) {
    if (!module)
        return nullptr;
    int metricX = small ? SM_CXSMICON : SM_CXICON, metricY = small ? SM_CYSMICON : SM_CYICON;
    return static_cast<HICON>(LoadImageA(module, ICON_NAME, IMAGE_ICON, GetSystemMetrics(metricX),
                                         GetSystemMetrics(metricY), LR_SHARED));
}
} // namespace

HICON ProgramIcon(bool small) {
    // A failed load leaves null and is tried again on the next call. Handles loaded with LR_SHARED
    // belong to the system, so callers must not destroy them.
    static HICON icons[2] = {nullptr, nullptr};
    HICON& icon = icons[small ? 1 : 0];
    if (!icon) {
        icon = LoadFrom(GetModuleHandleA(nullptr), small);
        if (!icon) {
            HMODULE own = nullptr;
            // This function's own address finds the module that holds it; with the count
            // unchanged, no FreeLibrary is owed.
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(&ProgramIcon), &own);
            icon = LoadFrom(own, small);
        }
    }
    return icon;
}

void GiveProgramIcon(HWND window) {
    if (!window || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        return;
    if (!SendMessageA(window, WM_GETICON, ICON_BIG, 0) && !GetClassLongPtrA(window, GCLP_HICON)) {
        if (HICON big = ProgramIcon(false))
            SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    // A class's large icon is enough here, since the system derives the small one from it.
    if (!SendMessageA(window, WM_GETICON, ICON_SMALL, 0) && !GetClassLongPtrA(window, GCLP_HICONSM) &&
        !GetClassLongPtrA(window, GCLP_HICON)) {
        if (HICON small = ProgramIcon(true))
            SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

} // namespace korvel
