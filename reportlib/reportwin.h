// The report library's window pieces and Windows-only entry points.
#pragma once

#include <windows.h>

namespace report {

// The progress window's procedure (class "OutputWindow").
LRESULT CALLBACK OutputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers "OutputWindow" with the module and keeps the module as the library's; 0 when registration
// failed (also when the class exists already).
int RegisterOutputWindowClass(HINSTANCE module);
// The reporting company drawn on a device context from `position`; the new y comes back through it.
void PrintCompanyHeader(HDC dc, POINT* position);

}  // namespace report
