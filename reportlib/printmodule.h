// The "Print and View Library": lines of text (and a few shapes) printed on the default printer, or kept
// as page metafiles and shown in an output window.  One job per owner instance, found by the owner
// window's instance handle.  Results of -1 mean success and 0 failure.
//
// Text sizes are points: a docket prints the same size on any printer resolution (size 12 is a character
// cell 12 points high and 6 points wide), positions are the device's own units.  A page the printer
// refuses, or the Cancel button of the printing box, ends the job: later calls draw nothing and
// ClosePrintJob gives 0, so a caller never takes an unprinted docket for printed.
#pragma once

#include <windows.h>

namespace report {

constexpr int PRINT_JOB_MAX_PAGES = 100;

struct TPrintJob {
    TPrintJob* Next = nullptr;
    HDC DeviceContext = nullptr;
    HWND Owner = nullptr;
    HINSTANCE InstanceKey = nullptr;
    HWND ViewWindow = nullptr;
    HWND ButtonBar = nullptr;
    HWND PrintingBox = nullptr;
    int Active = 0;  // -1 while a job runs
    int PageRange = 0;
    int View = 0;
    int Abort = 0;
    HCURSOR SavedCursor = nullptr;
    int Style = 0;
    int FromPage = 1, ToPage = 1;
    int PageShown = 0;
    int X = 0, Y = 0;
    int PageCount = 0;
    int PenStyle = 0, PenWidth = 1;
    int FillPattern = 0;
    int FontSize = 12;
    char FaceName[256] = "";
    HENHMETAFILE Pages[PRINT_JOB_MAX_PAGES] = {};
    // Print mode: the device's resolution in dots per inch, which turns font sizes into device units.
    int DpiX = 0, DpiY = 0;
    // Why a job ended early: 0 it did not, 1 a page was refused, 2 the user cancelled.
    int Ended = 0;
};

TPrintJob* FindPrintJob(HWND owner);
int OpenPrintJob(HWND owner, const char* documentName, int view, int printDialog);
void PrintSetFontName(HWND owner, const char* faceName);
void PrintSetFontSize(HWND owner, int size);
void PrintText(HWND owner, const char* text, int newLine);
// -1 when the next page was started; 0 when no job runs or the page was refused (the job then ended).
int PrintNewPage(HWND owner);
// -1 when the whole job reached the printer (or the output window); 0 otherwise.
int ClosePrintJob(HWND owner);

int PrinterSetup();
int StartPrintJob(HWND owner, const char* documentName, int mode);
void AbortPrintJob(HWND owner);
void PrintNewPrinterPage(HWND owner);
void PrintSetTextStyle(HWND owner, int bits);
int PrintGetPageWidth(HWND owner);
int PrintGetPageHeight(HWND owner);
int PrintGetTextWidth(HWND owner, const char* text);
void PrintSetFromPage(HWND owner, int page);
void PrintSetToPage(HWND owner, int page);
int PrintGetFromPage(HWND owner);
int PrintGetToPage(HWND owner);
int PrintGetPageRangeFlag(HWND owner);
void PrintTextAt(HWND owner, int x, int y, const char* text, int newLine);
void PrintMoveTo(HWND owner, int x, int y);
void PrintPixel(HWND owner, int x, int y);
void PrintLineTo(HWND owner, int x, int y);
void PrintLine(HWND owner, int x1, int y1, int x2, int y2);
void PrintSetFillPattern(HWND owner, int pattern);
void PrintRectangle(HWND owner, int left, int top, int right, int bottom, int rounded);
void PrintEllipse(HWND owner, int left, int top, int right, int bottom);
void PrintArc(HWND owner, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
void PrintChord(HWND owner, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
void PrintPie(HWND owner, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
void PrintFloodFill(HWND owner, int x, int y);
void PrintSetPenStyle(HWND owner, int style);
void PrintSetPenWidth(HWND owner, int width);
// Pumps pending messages (the printing box's through it); non-zero while the job is not cancelled.
int PrintAbortCheck(HWND owner, int, int);

// The default printer's profile entry "device,driver,port" (blanks after a comma skipped).
void ParsePrinterEntry(const char* entry, char* device, char* driver, char* port, size_t room);

// The printer as the module reaches it; tests print into a metafile instead.
struct TPrinterCalls {
    // The device context of the driver, device and port, and its resolution; null when none can be made.
    HDC (*Create)(const char* driver, const char* device, const char* port, int* dpiX, int* dpiY);
    int (*StartDocument)(HDC dc, const char* name);
    int (*StartPage)(HDC dc);
    int (*EndPage)(HDC dc);
    int (*EndDocument)(HDC dc);
    int (*AbortDocument)(HDC dc);
    void (*Release)(HDC dc);
};
// Installs other calls (null: the real printer); returns the previous ones.
TPrinterCalls SetPrinterCalls(const TPrinterCalls* calls);

// A run of the whole program where no printer exists (a scenario test on a display of its own): every
// job goes into the enhanced metafile `path` (all pages of a job in one file, each page drawn from the
// top again; a later job replaces the file), measured as the screen is.  Returns the calls it replaced.
TPrinterCalls UsePrintMetafile(const char* path);
// The same for the file KORVEL_PRINT_METAFILE names, when that is set in a scripted run (ScriptedRun,
// scriptedrun.h: a docket "printed" so is stamped printed); true when it was taken.
bool UsePrintMetafileFromEnvironment();

}  // namespace report
