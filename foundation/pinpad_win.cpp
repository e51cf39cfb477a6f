// The PIN keypad dialog.
#include "pinpad.h"

#include <cstring>
#include <string>

#include "foundationglobals_win.h"
#include "windowpieces.h"

namespace {

const char PinPadProperty[] = "KorvelPinPad";

struct TPinPadState {
    HFONT Font = nullptr;
    char Pin[SECURITY_PIN_MAX + 1] = {};
};

TPinPadState* StateOf(HWND dialog) {
    return static_cast<TPinPadState*>(GetPropA(dialog, PinPadProperty));
}

bool IsPin(const char* text) {
    size_t length = std::strlen(text);
    if (length == 0 || length > SECURITY_PIN_MAX)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

std::string EditText(HWND dialog) {
    HWND edit = GetDlgItem(dialog, IDC_PIN_EDIT);
    int length = GetWindowTextLengthA(edit);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// Only the whole text unlocks: a longer entry that merely begins with the PIN does not.
bool HoldsPin(HWND dialog, const TPinPadState& state) {
    return EditText(dialog) == state.Pin;
}

// Entry by the digit keys: once the edit holds as many characters as the PIN, the next key starts a new
// entry.
void PressDigit(HWND dialog, const TPinPadState& state, int digit) {
    std::string text = EditText(dialog);
    if (text.size() >= std::strlen(state.Pin))
        text.clear();
    text += static_cast<char>('0' + digit);
    HWND edit = GetDlgItem(dialog, IDC_PIN_EDIT);
    SetWindowTextA(edit, text.c_str());
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

// The edit hides the code behind dots: a bullet when the code page has one, else "*".
void HideDigits(HWND edit) {
    char dot[4] = {};
    BOOL defaulted = FALSE;
    const wchar_t bullet[] = {0x25CF, 0};
    int bytes = WideCharToMultiByte(CP_ACP, 0, bullet, 1, dot, sizeof(dot), nullptr, &defaulted);
    if (bytes != 1 || defaulted) {
        const wchar_t smallBullet[] = {0x2022, 0};
        bytes = WideCharToMultiByte(CP_ACP, 0, smallBullet, 1, dot, sizeof(dot), nullptr, &defaulted);
    }
    unsigned char mark = (bytes == 1 && !defaulted) ? static_cast<unsigned char>(dot[0]) : '*';
    SendMessageA(edit, EM_SETPASSWORDCHAR, mark, 0);
}

} // namespace

void ReadSecurityPin(const char* iniPath, char* pin) {
    char value[64] = {};
    if (iniPath && *iniPath)
        GetPrivateProfileStringA(SECURITY_PIN_SECTION, SECURITY_PIN_KEY, DEFAULT_SECURITY_PIN, value,
                                 sizeof(value), iniPath);
    std::strcpy(pin, IsPin(value) ? value : DEFAULT_SECURITY_PIN);
}

INT_PTR CALLBACK EnterPinDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = new TPinPadState;
        SetPropA(dialog, PinPadProperty, state);
        ReadSecurityPin(ModelIniPath, state->Pin);
        state->Font = CreateProcessingFont(dialog);
        if (state->Font)
            SendDlgItemMessageA(dialog, IDC_PIN_PROMPT, WM_SETFONT, reinterpret_cast<WPARAM>(state->Font),
                                FALSE);
        HideDigits(GetDlgItem(dialog, IDC_PIN_EDIT));
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        return TRUE;
    }
    case WM_COMMAND: {
        TPinPadState* state = StateOf(dialog);
        int id = LOWORD(wParam);
        if (!state)
            break;
        if (id >= IDC_PIN_DIGIT0 && id <= IDC_PIN_DIGIT9 && HIWORD(wParam) == BN_CLICKED) {
            PressDigit(dialog, *state, id - IDC_PIN_DIGIT0);
            return TRUE;
        }
        if (id == IDC_PIN_EDIT && HIWORD(wParam) == EN_CHANGE) {
            EnableWindow(GetDlgItem(dialog, IDOK), HoldsPin(dialog, *state));
            return TRUE;
        }
        if (id == IDOK) {
            // Enter or a posted OK reach here even while the button is disabled: check again.
            if (HoldsPin(dialog, *state))
                EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(
            DialogCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DESTROY:
        if (TPinPadState* state = StateOf(dialog)) {
            RemovePropA(dialog, PinPadProperty);
            if (state->Font)
                DeleteObject(state->Font);
            delete state;
        }
        break;
    }
    return FALSE;
}
