// The view-document wizard: opens the document whose path the current record of korvel's form holds
// (column File_Location), with the program the desktop associates with it.
#pragma once

#include <windows.h>

#include <string>

#include "docpath.h"

namespace report {

// RunReport's "ViewDocWizard".
void ViewDocWizard(HWND parent);

}  // namespace report
