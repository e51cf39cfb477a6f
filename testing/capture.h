// Window screenshots that work without a display (wine's null driver): the window is repainted and its
// window DC copied into a DIB, then written as PNG.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

bool SaveWindowPng(HWND window, const std::string& path);

// The dark pixels (r + g + b below 3 x 0xC0: text and lines, not light backgrounds) of a client area
// rectangle after a synchronous repaint with erasing.
int DarkClientPixels(HWND window, const RECT& area);

// The colours at points of a window's client area (children included, as on the screen) after a
// synchronous repaint with erasing.
std::vector<COLORREF> ClientColours(HWND window, const std::vector<POINT>& points);
