// The view-document wizard: opens the document whose path the current record of korvel's form holds
// (column File_Location), with the program the desktop associates with it.
#pragma once

#include <windows.h>

namespace report {

// RunReport's "ViewDocWizard".
void ViewDocWizard(HWND parent);

// Whether the path names a document the wizard may hand to the shell: an existing file that is not a
// program, script or shortcut (which "open" would run rather than show).
bool IsOpenableDocument(const char* path);

}  // namespace report
