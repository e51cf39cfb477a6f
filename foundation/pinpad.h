// The PIN keypad that guards the forms of protected entities.
#pragma once

#include <windows.h>

#include <cstddef>

// The security PIN lives in the model's INI file, section [Security], key "PIN"; an administrator changes it
// there.  Without the key the shipped PIN applies.  A key whose value is not a run of 1 to 15 digits (a
// typing error, an empty value) fails closed: no PIN opens the keypad, and the keypad says which setting
// to mend, so that a damaged setting never quietly brings back the published default.
constexpr char SECURITY_PIN_SECTION[] = "Security";
constexpr char SECURITY_PIN_KEY[] = "PIN";
constexpr char DEFAULT_SECURITY_PIN[] = "3412";
constexpr size_t SECURITY_PIN_MAX = 15;

namespace korvel {
// Reads the security PIN from the given INI file into `pin` (room for SECURITY_PIN_MAX + 1 characters).
// Returns 1; 0 when the setting is present but no PIN, and `pin` is then empty.
int ReadSecurityPin(const char* iniPath, char* pin);
} // namespace korvel

// Dialog procedure of "ENTERPIN", run modally: ends with 1 when the whole PIN was entered and confirmed,
// 0 when cancelled.  The PIN is read from the model's INI file (ModelIniPath) when the dialog opens.
INT_PTR CALLBACK EnterPinDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
