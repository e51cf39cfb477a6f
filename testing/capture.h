// Window screenshots that work without a display (wine's null driver): the window is repainted and its
// window DC copied into a DIB, then written as PNG.
#pragma once

#include <windows.h>
#include <string>

bool SaveWindowPng(HWND window, const std::string& path);

// The dark pixels (r + g + b below 3 x 0xC0: text and lines, not light backgrounds) of a client area
// rectangle after a synchronous repaint with erasing.
int DarkClientPixels(HWND window, const RECT& area);
