/*
 * Passes expression sounds and background colour changes on to Win32.
 */
#include <windows.h>

#include "colours_win.h"
#include "exprplatform.h"

void korvel::ExprMessageBeep(int type) {
    MessageBeep(static_cast<UINT>(type));
}

void korvel::ExprBackgroundColourChanged(const char* colour) {
    if (colour[0] != '\0')
        RegisterColourBrush(colour);
    // Without this test a null focus would make InvalidateRect repaint every window.
    if (HWND focus = GetFocus())
        InvalidateRect(focus, nullptr, TRUE);
}
