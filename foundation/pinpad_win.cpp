// The PIN keypad dialog.
#include "pinpad.h"

#include <cstring>
#include <string>

#include "dialoghost_win.h"
#include "foundationglobals_win.h"
#include "seams.h"
#include "windowpieces.h"

namespace {

bool IsPin(const char* text) {
    size_t length = std::strlen(text);
    if (length == 0 || length > SECURITY_PIN_MAX)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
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

// The bold 10-point heading is taller than the 8 dialog units the template gives the prompt, which would
// cut its descenders: the prompt grows to the font's height (the edit below leaves room for it).
void FitHeightToFont(HWND control, HFONT font) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    BOOL measured = GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    RECT rect{};
    if (!measured || !GetClientRect(control, &rect) || rect.bottom >= metrics.tmHeight)
        return;
    SetWindowPos(control, nullptr, 0, 0, rect.right, metrics.tmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class TPinPad : public TDialogHost {
    char Pin[SECURITY_PIN_MAX + 1] = {};

    std::string EditText() const {
        HWND edit = GetDlgItem(Window(), IDC_PIN_EDIT);
        int length = GetWindowTextLengthA(edit);
        std::string text(static_cast<size_t>(length) + 1, '\0');
        int copied = GetWindowTextA(edit, text.data(), length + 1);
        text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
        return text;
    }

    // Only the whole text unlocks: a longer entry that merely begins with the PIN does not.  Without a PIN
    // (a damaged setting) nothing does.
    bool HoldsPin() const { return Pin[0] != '\0' && EditText() == Pin; }

    // Entry by the digit keys: once the edit holds as many characters as the PIN, the next key starts a new
    // entry.
    void PressDigit(int digit) {
        std::string text = EditText();
        size_t room = Pin[0] != '\0' ? std::strlen(Pin) : SECURITY_PIN_MAX; // no PIN: nothing unlocks anyway
        if (text.size() >= room)
            text.clear();
        text += static_cast<char>('0' + digit);
        HWND edit = GetDlgItem(Window(), IDC_PIN_EDIT);
        SetWindowTextA(edit, text.c_str());
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
    }

protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HWND dialog = Window();
        if (!ReadSecurityPin(ModelIniPath, Pin)) {
            std::string text = std::string("The setting ") + SECURITY_PIN_KEY + " in section [" +
                               SECURITY_PIN_SECTION + "] of " + ModelIniPath +
                               " is not a PIN of 1 to 15 digits.\n\nNo PIN opens a protected form until an "
                               "administrator corrects it.";
            AppMessageBox(dialog, text.c_str(), "Enter Security Pin Code", AppBoxIconWarning);
        }
        if (HFONT font = Own(CreateProcessingFont(dialog))) {
            SendDlgItemMessageA(dialog, IDC_PIN_PROMPT, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            FitHeightToFont(GetDlgItem(dialog, IDC_PIN_PROMPT), font);
        }
        HideDigits(GetDlgItem(dialog, IDC_PIN_EDIT));
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        return TRUE;
    }

    bool OnCommand(int id, int code, HWND) override {
        if (id >= IDC_PIN_DIGIT0 && id <= IDC_PIN_DIGIT9 && code == BN_CLICKED) {
            PressDigit(id - IDC_PIN_DIGIT0);
            return true;
        }
        if (id == IDC_PIN_EDIT && code == EN_CHANGE) {
            EnableWindow(GetDlgItem(Window(), IDOK), HoldsPin());
            return true;
        }
        if (id == IDOK) {
            // Enter or a posted OK reach here even while the button is disabled: check again.
            if (HoldsPin())
                EndDialog(Window(), 1);
            return true;
        }
        if (id == IDCANCEL) {
            EndDialog(Window(), 0);
            return true;
        }
        return false;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }
};

} // namespace

int korvel::ReadSecurityPin(const char* iniPath, char* pin) {
    // A default no INI value can hold tells a missing key from an empty one.
    static const char absent[] = "\x01";
    char value[64] = {};
    std::strcpy(value, absent);
    if (iniPath && *iniPath)
        GetPrivateProfileStringA(SECURITY_PIN_SECTION, SECURITY_PIN_KEY, absent, value, sizeof(value),
                                 iniPath);
    if (std::strcmp(value, absent) == 0) {
        std::strcpy(pin, DEFAULT_SECURITY_PIN);
        return 1;
    }
    if (!IsPin(value)) {
        pin[0] = '\0';
        return 0;
    }
    std::strcpy(pin, value);
    return 1;
}

INT_PTR CALLBACK EnterPinDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HostedDialogProc<TPinPad>(dialog, message, wParam, lParam);
}
