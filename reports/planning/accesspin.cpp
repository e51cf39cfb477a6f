/*
 * Reads the PIN once, repeats the keypad while its answer is 0, and wipes the local copy before
 * returning the answer.
 */
#include "planning/accesspin.h"

#include "library.h"
#include "pinkeypad.h"
#include "pinpad.h"

namespace report {

int AskAccessPin(HWND parent) {
    char pin[SECURITY_PIN_MAX + 1] = "";
    if (!ReadSecurityPin(LibraryIniPath(), pin))
        return CheckLibrarySecurityPin(parent);
    int result = 0;
    do
        result = CheckSecurityPin(parent, pin);
    while (result == 0);
    SecureZeroMemory(pin, sizeof pin);
    return result;
}

} // namespace report
