// The viewer's windows: the report view window (a banner, header boxes, one tab per page and the Print,
// Print Preview, Output and Close buttons), the page window of a tab, the print preview and the output
// records dialog.  Each window keeps the document (or its item) in its user data; only the view window
// owns it.  Message numbers are taken whole: a registered message is never mistaken for a standard one.
#pragma once

#include <windows.h>

// Control ids of the view window.
enum : int {
    ViewPrintButton = 1001,
    ViewPreviewButton = 1002,
    ViewOutputButton = 1003,
    ViewCloseButton = 2,
    ViewFirstHeaderBox = 1005, // to 1009
    ViewHeaderBoxes = 5,
    PageChildId = 1000, // the list view or element window of a page window
};

// Commands and child ids of the print preview's toolbar.
enum : int {
    PreviewPrintCommand = 1010,
    PreviewPreviousCommand = 1011,
    PreviewNextCommand = 1012,
    PreviewToolbarId = 5000,
};

LRESULT CALLBACK ReportViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ReportSubWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PrintPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The preview's rebar with its three-button toolbar (print, previous sheet, next sheet).
void CreatePreviewToolbar(HWND window);
// The "OUTPUTRECORDS" dialog; its parameter is the document.
INT_PTR CALLBACK OutputRecordsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// The preview's rebar and toolbar (null while no preview is open).
HWND PreviewRebar();
HWND PreviewToolbar();
// The preview's scale in percent: screen pixels per inch x 100 / printer pixels per inch (100 when the
// printer's resolution is not known).
int PreviewZoom(int screenPixelsPerInch, int printerPixelsPerInch);
} // namespace korvel
using namespace korvel;
