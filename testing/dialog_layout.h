// The layout of a dialog as the user sees it: no control lies outside the dialog and no two visible
// controls cover each other (group boxes and frames, drawn around others, excepted), so no text is
// clipped or hidden.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What is wrong with the made dialog's layout, one line per fault ("<control> and <control> overlap").
std::vector<std::string> DialogLayoutFaults(HWND dialog);
// Makes each dialog resource of the module with an inert procedure, checks its layout and saves its
// picture as <prefix><name>.png in the screenshots folder; the faults, one line each, named by dialog.
std::string CheckDialogResources(HMODULE module, const std::string& picturePrefix, int* checked);
