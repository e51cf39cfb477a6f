// The access PIN asked before the wizards that change or delete data in bulk: a small keypad of four digit
// buttons, so the PIN is entered with the mouse, one digit per click, and never shown.
#pragma once

#include <windows.h>

namespace report {

// One try at the keypad: 1 when Ok was pressed with the entered digits equal to the expected PIN; 0 when
// Ok was pressed with anything else, and also without asking when the expected PIN is empty (a damaged
// setting opens nothing); 2 when the keypad was cancelled (Cancel, Escape or the close box).
int CheckSecurityPin(HWND owner, const char* expectedPin);

// The keypad for the system's PIN, as a wizard that guards a change asks it: the setting [Security] PIN of
// the INI file InitLibrary was given, which korvel's own keypad reads too.  A wrong PIN shows the keypad
// again, so the result is 1 (the PIN was given) or 2 (the keypad was cancelled).  When the setting holds no
// PIN the user is told which setting to mend, and the result is 0.  Callers go on only with 1.
int CheckLibrarySecurityPin(HWND owner);

}  // namespace report
