// The main window (class "Korvel"): menu bar, tool and popup-menu buttons, status bar, the help mode and
// the logout; and the small services the whole program uses through it.
#pragma once

#include <windows.h>

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The status text (as SetStatusText) for the given part of the status bar.
void SetStatusPartText(int part, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam);
// The window brush and colour from the Window_Background preference: 0 the system window colour, 1
// white, any other light grey.
void CreateWindowBrush();
void MeasureMenuHeading(HWND window, MEASUREITEMSTRUCT* measure);
void DrawMenuHeading(HWND window, const DRAWITEMSTRUCT* draw);
// Builds the menu file's menus for the current user and sets the new menu bar (start-up and re-login).
void LoadUserMenus();
