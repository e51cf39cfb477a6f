// The access PIN that guards the planning wizards which change or remove a production run.
#pragma once

#include <windows.h>

namespace report {

// Asks for the PIN of the setting, again after a wrong one; 1 when it was given, 2 when the keypad was
// cancelled, 0 when the setting holds no PIN (the user was told which setting to mend).
int AskAccessPin(HWND parent);

} // namespace report
