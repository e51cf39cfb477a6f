// Window screenshots that work without a display (wine's null driver): the window is repainted and its
// window DC copied into a DIB, then written as PNG.
#pragma once

#include <windows.h>
#include <string>

bool SaveWindowPng(HWND window, const std::string& path);
