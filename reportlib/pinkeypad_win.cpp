// The PIN keypad: a parameter dialog whose every button ends it; a digit button appends its digit and
// shows the keypad again, until Ok or Cancel.
#include "pinkeypad.h"

#include <cstring>
#include <string>

#include "asciitext.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "library.h"
#include "pinpad.h"
#include "seams.h"

namespace report {

int CheckSecurityPin(HWND owner, const char* expectedPin) {
    // An empty PIN would let Ok through with nothing entered: it opens nothing instead.
    if (!expectedPin || !*expectedPin)
        return 0;
    TFieldDialog dialog("Security Check");
    dialog.SetSize(160, 65);
    static const char* const digits[] = {"1", "2", "3", "4"};
    int x = 15;
    for (const char* digit : digits) {
        dialog.AddField(FieldButton, x, 25, 25, 12, digit, digit);
        x += 35;
    }
    dialog.AddField(FieldDefaultButton, 30, 50, 50, 12, "Ok", "Ok");
    dialog.AddField(FieldCancelButton, 80, 50, 50, 12, "Cancel", "Cancel");
    dialog.AddField(FieldStatic, 35, 10, 80, 10, "Enter your PIN Code");
    char* entered = nullptr;
    TakeTempString(&entered);
    entered[0] = '\0';
    const size_t expectedLength = std::strlen(expectedPin);
    int result = 2;
    for (;;) {
        int id = dialog.Run(owner);
        if (id == dialog.GetId("Ok")) {
            result = SameNoCase(entered, expectedPin) ? 1 : 0;
            if (result == 1)
                MessageBeep(MB_OK);
            break;
        }
        TDialogField* pressed = dialog.FindFieldById(id);
        if (!pressed || pressed->Type != FieldButton)
            break;  // Cancel, Escape, the close box, or no window at all
        size_t length = std::strlen(entered);
        if (length < expectedLength && length + 1 < TEMP_STRING_SIZE)
            std::strcat(entered, dialog.GetTextById(id));
        else
            MessageBeep(MB_ICONEXCLAMATION);
    }
    // The digits do not outlive the check in the shared buffer pool.
    SecureZeroMemory(entered, TEMP_STRING_SIZE);
    ReleaseTempString(&entered);
    return result;
}

int CheckLibrarySecurityPin(HWND owner) {
    char pin[SECURITY_PIN_MAX + 1] = "";
    if (!ReadSecurityPin(LibraryIniPath(), pin)) {
        std::string text = std::string("The setting ") + SECURITY_PIN_KEY + " in section [" + SECURITY_PIN_SECTION +
                           "] of " + LibraryIniPath() +
                           " is not a PIN of 1 to 15 digits.\n\nNo PIN opens this wizard until an administrator "
                           "corrects it.";
        AppMessageBox(owner, text.c_str(), "Security Check", AppBoxIconWarning);
        return 0;
    }
    // A mistyped digit costs one more try, not the wizard: only Ok with the PIN or a cancel ends the asking.
    int result = 0;
    do
        result = CheckSecurityPin(owner, pin);
    while (result == 0);
    SecureZeroMemory(pin, sizeof pin);
    return result;
}

}  // namespace report
