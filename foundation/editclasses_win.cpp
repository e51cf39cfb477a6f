// The numeric edit subclasses and the field-help button.
#include <string>

#include "seams.h"
#include "windowpieces.h"

WNDPROC EditClassProc = nullptr;
WNDPROC ButtonClassProc = nullptr;

namespace {

// Control keys (Backspace, Ctrl+C, ...) are commands, not text, and always go through when typed.
bool CharacterAccepted(WPARAM character, bool decimal) {
    if (character < 32)
        return true;
    if (character == '-' || (character >= '0' && character <= '9'))
        return true;
    return decimal && character == '.';
}

// A paste is filtered as typing is: what the keyboard could not enter is dropped (control characters
// included, as a pasted line end is text, not a key), the rest replaces the selection.
void PasteFiltered(HWND window, bool decimal) {
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(window))
        return;
    std::string kept;
    bool dropped = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            for (const char* p = text; *p; ++p) {
                unsigned char c = static_cast<unsigned char>(*p);
                if (c >= 32 && CharacterAccepted(c, decimal))
                    kept += static_cast<char>(c);
                else
                    dropped = true;
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (dropped)
        AppBeep(MB_OK);
    if (!kept.empty())
        CallWindowProcA(EditClassProc, window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
}

LRESULT NumericEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool decimal) {
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
        if (!CharacterAccepted(wParam, decimal)) {
            AppBeep(MB_OK);
            return 0;
        }
        break;
    case WM_PASTE:
        PasteFiltered(window, decimal);
        return 0;
    case WM_KEYDOWN:
        // Shift+Insert pastes inside the edit procedure without a WM_PASTE message.
        if (wParam == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
            PasteFiltered(window, decimal);
            return 0;
        }
        break;
    }
    return CallWindowProcA(EditClassProc, window, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK IntegerEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return NumericEditMessage(window, message, wParam, lParam, false);
}

LRESULT CALLBACK RealEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return NumericEditMessage(window, message, wParam, lParam, true);
}

LRESULT CALLBACK FieldHelpButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) {
        // Posted, not sent: the form shows the field's help after the focus change has settled.
        PostMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), FIELD_HELP_FOCUS),
                     reinterpret_cast<LPARAM>(window));
    }
    return CallWindowProcA(ButtonClassProc, window, message, wParam, lParam);
}
