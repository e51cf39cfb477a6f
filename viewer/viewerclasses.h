// The viewer's window classes, registered once when the report library loads, and the two smallest of
// them: element windows (a page's text elements) and header windows (a table cell's texts), superclasses
// of the system STATIC control that paint document items instead of a static text.
#pragma once

#include <windows.h>

// Registers the six classes "RL_ReportViewWindow", "RL_ReportSubWindow", "RL_PrintPreview",
// "RL_ReportHeader", "RL_ReportElement" and "DocOutputWindow" for the module.  1 when all of them are
// registered (also when an earlier call already registered them: the library's entry point calls this on
// every notification), 0 at the first that fails.
extern "C" int RegisterViewerClasses(HINSTANCE module);

// Procedures of the classes.  Message numbers are taken whole: a registered message is never mistaken
// for a standard one.
LRESULT CALLBACK ReportElementWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ReportHeaderWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DocOutputWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
