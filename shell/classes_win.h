// The program's window classes and registered messages.
#pragma once

#include <windows.h>

// Registers "Korvel", "LoadingWindow", "EditDlg", "ViewDlg", "IntegerEdit", "RealEdit" and
// "QRNButton", in this order; 0 after the first failure's own box.
int RegisterWindowClasses(HINSTANCE instance);
// Registers "commdlg_help", "PRAXEL_RUN", "PRAXEL_ISBUSY" and "PRAXEL_ACK"; 0 when the platform refuses one.
int RegisterProgramMessages();
