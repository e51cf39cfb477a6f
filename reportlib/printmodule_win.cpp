// The print module: print jobs on the default printer (or through the print dialog) and the view mode's
// output window with its button bar.  Its two small dialogs are built in memory.
#include "printmodule.h"

#include <commdlg.h>

#include "programicon_win.h"

#include <cstdio>
#include <cstring>

#include "dlgtemplate.h"
#include "fielddialog.h"  // InitPrintDialog
#include "library.h"
#include "seams.h"

namespace report {

namespace {

// Keeps a linked list of jobs and sends the same text and drawing calls either to a printer or
// into in-memory metafiles that an output window shows page by page. OpenPrintJob resets the job's
// settings, makes the device context and sets Active; drawing then goes through RunningJob, so it
// does nothing before the open or after the job has ended. PrintNewPage and ClosePrintJob finish
// pages. In print mode Cancel only sets Abort, which the next text, drawing, page or close call
// turns into EndEarly. Window procedures find their job by searching the list for their window
// handle.
constexpr char CAPTION[] = "Print and View Library";
constexpr char OUTPUT_CLASS[] = "PLoutputwindow";
constexpr int PAGE_CAPTION_ID = 101;
constexpr int BAR_NEXT_ID = 101, BAR_PREVIOUS_ID = 102, BAR_CAPTION_ID = 103, BAR_CLOSE_ID = 2;

TPrintJob* jobs = nullptr;
PRINTDLGA printDialog{};
// One buffer for the printing box and the output window; it is filled anew right before each use,
// so nothing may rely on its text later.
char pageText[64];
bool outputClassRegistered = false;

// --- The real printer ---------------------------------------------------------------------------------

HDC RealCreate(const char* driver, const char* device, const char* port, int* dpiX, int* dpiY) {
    HDC dc = CreateDCA(driver, device, port, nullptr);
    if (dc) {
        *dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        *dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    }
    return dc;
}
int RealStartDocument(HDC dc, const char* name) {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    return StartDocA(dc, &info);
}
int RealStartPage(HDC dc) { return StartPage(dc); }
int RealEndPage(HDC dc) { return EndPage(dc); }
int RealEndDocument(HDC dc) { return EndDoc(dc); }
int RealAbortDocument(HDC dc) { return AbortDoc(dc); }
void RealRelease(HDC dc) { DeleteDC(dc); }

const TPrinterCalls RealPrinter = {RealCreate,       RealStartDocument, RealStartPage, RealEndPage,
                                   RealEndDocument, RealAbortDocument, RealRelease};
// The calls now in force. A job should end under the calls it was opened with, since its device
// context is passed back to StartPage, EndPage and Release of whatever stands here.
TPrinterCalls printer = RealPrinter;

void ShowError(HWND owner, const char* text) {
    AppMessageBox(owner, text, CAPTION, MB_ICONERROR);
}

// Null when the owner's job is not active. FindPrintJob makes a missing job, so the pointer it
// returns can be read without a check.
TPrintJob* RunningJob(HWND owner) {
    TPrintJob* job = FindPrintJob(owner);
    return job->Active ? job : nullptr;
}

// Coordinates of the view mode are halved: its pages are drawn at screen scale.
int Scale(const TPrintJob* job, int value) {
    // Integer division drops the odd unit: 101 becomes 50 in view mode and stays 101 in print
    // mode.
    return job->View ? value / 2 : value;
}

// --- The printing box -------------------------------------------------------------------------------------

TPrintJob* JobOfBox(HWND box) {
    for (TPrintJob* job = jobs; job; job = job->Next)
        if (job->PrintingBox == box)
            return job;
    return nullptr;
}

// Any command the box receives counts as Cancel. The procedure only marks the job; the document
// itself is dropped later by Cancelled, outside this message.
INT_PTR CALLBACK PrintingBoxProc(HWND box, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetWindowTextA(box, "Printing...");
        GiveProgramIcon(box);
        EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_GRAYED);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        if (TPrintJob* job = JobOfBox(box)) {
            job->Abort = 1;
            // The owner is enabled before the box is destroyed, so Windows can hand activation
            // back to it rather than to some other program's window.
            EnableWindow(job->Owner, TRUE);
            // Cleared here so that ShowPageNumber, PrintAbortCheck and ClosePrintingBox do not use
            // the handle of a destroyed window.
            job->PrintingBox = nullptr;
        }
        DestroyWindow(box);
        return TRUE;
    }
    return FALSE;
}

HWND OpenPrintingBox(HWND owner) {
    HGLOBAL handle = nullptr;
    uint16_t size = 0;
    CreateDlgTemplate(&handle, &size, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER | DS_SETFONT, 0,
                      0, 140, 60, "", "", "PrintingBox", 8, "MS Sans Serif");
    // Without a template there is no box and the job prints on without one: the users of
    // PrintingBox test it for null.
    if (!handle)
        return nullptr;
    AddDlgTemplateItem(handle, &size, DLG_CLASS_STATIC, "", PAGE_CAPTION_ID, 10, 10, 120, 10, SS_CENTER);
    AddDlgTemplateItem(handle, &size, DLG_CLASS_BUTTON, "Cancel", IDCANCEL, 45, 35, 50, 14,
                       BS_DEFPUSHBUTTON | WS_TABSTOP);
    HWND box = CreateDialogIndirectParamA(static_cast<HINSTANCE>(LibraryModule),
                                          static_cast<const DLGTEMPLATE*>(GlobalLock(handle)), owner,
                                          PrintingBoxProc, 0);
    // The dialog has been created from the template by now and no longer needs it, so the memory
    // can go while the box stays open.
    GlobalUnlock(handle);
    GlobalFree(handle);
    return box;
}

void ClosePrintingBox(TPrintJob* job) {
    if (job->PrintingBox && IsWindow(job->PrintingBox))
        DestroyWindow(job->PrintingBox);
    job->PrintingBox = nullptr;
}

void ShowPageNumber(TPrintJob* job) {
    // PageCount holds the finished pages, so the page in work is one more: 0 finished shows "Page
    // 1".
    std::snprintf(pageText, sizeof pageText, "Page %d", job->PageCount + 1);
    if (job->PrintingBox)
        SetDlgItemTextA(job->PrintingBox, PAGE_CAPTION_ID, pageText);
}

// The printer's abort procedure: the printing box's Cancel ends the job between bands.
BOOL CALLBACK AbortProcedure(HDC dc, int) {
    // The device context is the only link from the driver's callback to a job. One that belongs to
    // no job is allowed to go on.
    for (TPrintJob* job = jobs; job; job = job->Next)
        if (job->DeviceContext == dc)
            return PrintAbortCheck(job->Owner, 0, 0) ? TRUE : FALSE;
    return TRUE;
}

// Ends a print-mode job before its time: why, the document dropped, the owner enabled again.
void EndEarly(TPrintJob* job, int why) {
    printer.AbortDocument(job->DeviceContext);
    printer.Release(job->DeviceContext);
    job->DeviceContext = nullptr;
    ClosePrintingBox(job);
    EnableWindow(job->Owner, TRUE);
    job->Active = 0;
    job->Ended = why;
}

// A cancelled print job draws nothing more.
bool Cancelled(TPrintJob* job) {
    if (job->View || !job->Abort)
        return false;
    EndEarly(job, 2);
    return true;
}

// --- The output window (view mode) --------------------------------------------------------------------------

TPrintJob* JobOfWindow(HWND window) {
    for (TPrintJob* job = jobs; job; job = job->Next)
        if (job->ViewWindow == window)
            return job;
    return nullptr;
}

void UpdateBar(TPrintJob* job) {
    if (!job->ButtonBar)
        return;
    // PageShown counts from 0. With 3 pages and PageShown 2, Previous is enabled and Next is not,
    // since 2 + 1 is not below 3.
    EnableWindow(GetDlgItem(job->ButtonBar, BAR_PREVIOUS_ID), job->PageShown > 0);
    EnableWindow(GetDlgItem(job->ButtonBar, BAR_NEXT_ID), job->PageShown + 1 < job->PageCount);
}

INT_PTR CALLBACK ButtonBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM) {
    TPrintJob* job = JobOfWindow(GetParent(bar));
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(bar, &paint);
        RECT client;
        GetClientRect(bar, &client);
        HGDIOBJ brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        SelectObject(dc, brush);
        EndPaint(bar, &paint);
        if (job)
            UpdateBar(job);
        return TRUE;
    }
    case WM_COMMAND:
        if (!job)
            return FALSE;
        // The bounds are tested here as well as in UpdateBar, so PageShown stays a valid index
        // into the kept pages even if a command arrives while its button should be disabled.
        if (LOWORD(wParam) == BAR_NEXT_ID && job->PageShown + 1 < job->PageCount)
            ++job->PageShown;
        else if (LOWORD(wParam) == BAR_PREVIOUS_ID && job->PageShown > 0)
            --job->PageShown;
        else if (LOWORD(wParam) == BAR_CLOSE_ID) {
            HWND output = job->ViewWindow;
            DestroyWindow(bar);
            // Cleared before WM_CLOSE is sent: closing destroys the output window, and its
            // WM_DESTROY would otherwise destroy the bar a second time.
            job->ButtonBar = nullptr;
            SendMessageA(output, WM_CLOSE, 0, 0);
            return TRUE;
        }
        InvalidateRect(job->ViewWindow, nullptr, TRUE);
        UpdateBar(job);
        return TRUE;
    }
    return FALSE;
}

HWND OpenButtonBar(HWND output) {
    HGLOBAL handle = nullptr;
    uint16_t size = 0;
    CreateDlgTemplate(&handle, &size, WS_CHILD | WS_VISIBLE | DS_SETFONT | DS_CONTROL, 0, 0, 300, 20, "", "",
                      "ButtonBar", 8, "MS Sans Serif");
    if (!handle)
        return nullptr;
    AddDlgTemplateItem(handle, &size, DLG_CLASS_BUTTON, "< Previous", BAR_PREVIOUS_ID, 5, 3, 50, 14, WS_TABSTOP);
    AddDlgTemplateItem(handle, &size, DLG_CLASS_BUTTON, "Next >", BAR_NEXT_ID, 60, 3, 50, 14, WS_TABSTOP);
    AddDlgTemplateItem(handle, &size, DLG_CLASS_STATIC, "", BAR_CAPTION_ID, 120, 5, 80, 10, SS_CENTER);
    AddDlgTemplateItem(handle, &size, DLG_CLASS_BUTTON, "Close", BAR_CLOSE_ID, 240, 3, 50, 14, WS_TABSTOP);
    HWND bar = CreateDialogIndirectParamA(static_cast<HINSTANCE>(LibraryModule),
                                          static_cast<const DLGTEMPLATE*>(GlobalLock(handle)), output,
                                          ButtonBarProc, 0);
    GlobalUnlock(handle);
    GlobalFree(handle);
    return bar;
}

LRESULT CALLBACK OutputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null while CreateWindowExA is still running, because OpenPrintJob stores the handle only
    // afterwards; the messages that use the job therefore test it.
    TPrintJob* job = JobOfWindow(window);
    switch (message) {
    case WM_CREATE:
        return 0;  // the bar is opened once the job knows its window (OpenPrintJob)
    case WM_SIZE:
        if (job && job->ButtonBar) {
            RECT bar;
            GetWindowRect(job->ButtonBar, &bar);
            int height = bar.bottom - bar.top;
            // Docks the bar along the bottom at full width. With a client area of 600 by 400 and a
            // bar 30 high, it is placed at y 370 and made 600 wide.
            MoveWindow(job->ButtonBar, 0, HIWORD(lParam) - height, LOWORD(lParam), height, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Until the first page has been closed, PageCount is 0 and the window stays blank; the
        // page still being drawn is not shown.
        if (job && job->PageCount > 0 && job->Pages[job->PageShown]) {
            std::snprintf(pageText, sizeof pageText, "Page %d of %d", job->PageShown + 1, job->PageCount);
            if (job->ButtonBar)
                SetDlgItemTextA(job->ButtonBar, BAR_CAPTION_ID, pageText);
            ENHMETAHEADER header{};
            GetEnhMetaFileHeader(job->Pages[job->PageShown], sizeof header, &header);
            // The bounds in the header include their last row and column, hence the + 1. Playing
            // the page into its own bounds keeps its drawn size and position instead of stretching
            // it to the window.
            RECT area = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1,
                         header.rclBounds.bottom + 1};
            PlayEnhMetaFile(dc, job->Pages[job->PageShown], &area);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        if (job) {
            // The kept pages live as long as the output window, not as long as the job:
            // ClosePrintJob leaves them for viewing and they are deleted here. Each slot is
            // emptied so that no deleted handle stays behind.
            for (HENHMETAFILE& page : job->Pages)
                if (page) {
                    DeleteEnhMetaFile(page);
                    page = nullptr;
                }
            if (job->ButtonBar)
                DestroyWindow(job->ButtonBar);
            job->ButtonBar = nullptr;
            job->ViewWindow = nullptr;
        }
        return 0;
    case WM_COMMAND:
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Closes the page being drawn into the next slot; a page past the last slot is dropped.
void KeepViewPage(TPrintJob* job) {
    // Closing the metafile uses up its device context, so the caller must set a new one before
    // more is drawn or, as ClosePrintJob does, end the job.
    HENHMETAFILE page = CloseEnhMetaFile(job->DeviceContext);
    job->DeviceContext = nullptr;
    if (job->PageCount < PRINT_JOB_MAX_PAGES)
        job->Pages[job->PageCount++] = page;
    else
        DeleteEnhMetaFile(page);
}

HDC NewViewPage() {
    return CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
}

// The font of PrintText: points turned into the device's units (print mode), or screen scale (view mode).
HFONT MakeFont(const TPrintJob* job) {
    int height, width;
    if (job->View) {
        height = job->FontSize;
        width = job->FontSize / 2;
    } else {
        // A point is 1/72 inch, and a character is half as wide as it is high, hence 144 for the
        // width. Size 12 at 600 dpi gives 12 * 600 / 72 = 100 units high and 12 * 600 / 144 = 50
        // wide.
        height = MulDiv(job->FontSize, job->DpiY, 72);
        width = MulDiv(job->FontSize, job->DpiX, 144);
    }
    // Only the lowest style bit is looked at, and it turns on bold, italic and underline together.
    bool styled = job->Style & 1;
    return CreateFontA(height, width, 0, 0, styled ? FW_BOLD : 0, styled, styled, 0, 0, 0, 0, 0, 0, job->FaceName);
}

// Pen and brush of the drawing operations, selected for one call.
struct TDrawingTools {
    TDrawingTools(TPrintJob* job) : dc(job->DeviceContext) {
        // GDI draws dashed and dotted pens only at width 1 and makes wider ones solid, so the
        // job's pen width applies to style 0 alone.
        pen = CreatePen(job->PenStyle, job->PenStyle == 0 ? job->PenWidth : 1, RGB(0, 0, 0));
        // Rows of a monochrome bitmap are padded to 16 bits, so each of the eight rows takes a
        // WORD although the pattern is only 8 pixels wide.
        static const WORD light[8] = {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF};
        static const WORD medium[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        static const WORD heavy[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
        const WORD* pattern = job->FillPattern == 1 ? light : job->FillPattern == 2 ? medium
                              : job->FillPattern == 3 ? heavy : nullptr;
        if (pattern) {
            bitmap = CreateBitmap(8, 8, 1, 1, pattern);
            brush = CreatePatternBrush(bitmap);
        } else {
            brush = static_cast<HBRUSH>(GetStockObject(job->FillPattern == 4 ? BLACK_BRUSH : HOLLOW_BRUSH));
        }
        oldPen = SelectObject(dc, pen);
        oldBrush = SelectObject(dc, brush);
    }
    ~TDrawingTools() {
        // GDI does not delete a pen or brush that is still selected, so the old ones go back into
        // the device context first.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        // A bitmap exists only for patterns 1 to 3, where the brush was created here too. The
        // other brushes are stock objects, which are not ours to delete.
        if (bitmap) {
            DeleteObject(brush);
            DeleteObject(bitmap);
        }
    }
    HDC dc;
    HPEN pen;
    HBRUSH brush;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldPen, oldBrush;
};

// The drawing operations' common frame: nothing without a job, coordinates halved in view mode.
template <class F> void Draw(HWND owner, F draw) {
    TPrintJob* job = RunningJob(owner);
    if (!job || Cancelled(job))
        return;
    TDrawingTools tools(job);
    draw(job, job->DeviceContext);
}

}  // namespace

// Splits at commas into three buffers of `room` bytes each, which must be at least 1. "Office,
// winspool,Ne00:" gives device "Office", driver "winspool" and port "Ne00:". A part that is too
// long is cut to room - 1 characters, missing parts stay empty, a null entry leaves all three
// empty, and text after a third comma is ignored.
void ParsePrinterEntry(const char* entry, char* device, char* driver, char* port, size_t room) {
    char* parts[3] = {device, driver, port};
    for (char* part : parts)
        part[0] = '\0';
    int index = 0;
    size_t length = 0;
    for (const char* p = entry ? entry : ""; *p && index < 3; ++p) {
        if (*p == ',') {
            ++index;
            length = 0;
            // Stops on the last blank, since the loop's own step then moves on to the first
            // character of the next part.
            while (p[1] == ' ')
                ++p;
            continue;
        }
        if (length + 1 < room) {
            parts[index][length++] = *p;
            parts[index][length] = '\0';
        }
    }
}

TPrinterCalls SetPrinterCalls(const TPrinterCalls* calls) {
    TPrinterCalls previous = printer;
    printer = calls ? *calls : RealPrinter;
    return previous;
}

// Gives the job of the owner's instance and makes one when there is none, so the result is not
// null and the setters work before any open. Windows of the same instance share one job, and Owner
// becomes the window that asked last. A null owner has a job of its own under the null key.
TPrintJob* FindPrintJob(HWND owner) {
    HINSTANCE instance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    for (TPrintJob* job = jobs; job; job = job->Next)
        if (job->InstanceKey == instance) {
            job->Owner = owner;
            return job;
        }
    TPrintJob* job = new TPrintJob;
    job->InstanceKey = instance;
    job->Owner = owner;
    job->Next = jobs;
    jobs = job;
    return job;
}

int OpenPrintJob(HWND owner, const char* documentName, int view, int withDialog) {
    TPrintJob* job = FindPrintJob(owner);
    if (job->Active) {
        ShowError(owner, "Print task has already been started!");
        return 0;
    }
    // Font, style, pen and pattern go back to their defaults here, so callers must set them after
    // opening. FromPage and ToPage are kept, because they fill the print dialog's page range.
    job->PageRange = 0;
    job->X = job->Y = 0;
    job->ViewWindow = nullptr;
    job->View = view;
    job->PageCount = 0;
    job->Style = 0;
    job->PenStyle = 0;
    job->PenWidth = 1;
    job->FillPattern = 0;
    std::strcpy(job->FaceName, "Courier New");
    job->FontSize = 12;
    job->Ended = 0;
    if (!view) {
        HDC dc = nullptr;
        if (withDialog) {
            InitPrintDialog(owner, &printDialog, 0);
            printDialog.Flags = 0x100104;
            printDialog.nFromPage = static_cast<WORD>(job->FromPage);
            printDialog.nToPage = static_cast<WORD>(job->ToPage);
            if (!PrintDlgA(&printDialog))
                return 0;
            dc = printDialog.hDC;
            job->FromPage = printDialog.nFromPage;
            job->ToPage = printDialog.nToPage;
            // Non-zero only when the user chose a page range in the dialog; PrintGetPageRangeFlag
            // hands it on.
            job->PageRange = printDialog.Flags & PD_PAGENUMS;
            job->DpiX = GetDeviceCaps(dc, LOGPIXELSX);
            job->DpiY = GetDeviceCaps(dc, LOGPIXELSY);
        } else {
            char entry[128] = "", device[128], driver[128], port[128];
            GetProfileStringA("windows", "device", "", entry, sizeof entry);
            ParsePrinterEntry(entry, device, driver, port, sizeof device);
            dc = printer.Create(driver, device, port, &job->DpiX, &job->DpiY);
        }
        if (!dc)
            return 0;
        // At 72 dpi one point is one device unit, so fonts keep a usable size when the device
        // reports no resolution.
        if (job->DpiX <= 0 || job->DpiY <= 0)
            job->DpiX = job->DpiY = 72;
        if (printer.StartDocument(dc, documentName) <= 0) {
            printer.Release(dc);
            return 0;
        }
        // Stored before printing goes on, as AbortProcedure finds the job by this handle.
        job->DeviceContext = dc;
        SetAbortProc(dc, AbortProcedure);
        EnableWindow(owner, FALSE);
        job->Abort = 0;
        job->PrintingBox = OpenPrintingBox(owner);
        printer.StartPage(dc);
        ShowPageNumber(job);
    } else {
        HINSTANCE instance = static_cast<HINSTANCE>(LibraryModule);
        if (!outputClassRegistered) {
            WNDCLASSA windowClass{};
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = OutputWindowProc;
            windowClass.hInstance = instance;
            windowClass.hIcon = LoadIconA(instance, "outputwindow");
            if (!windowClass.hIcon)
                windowClass.hIcon = ProgramIcon(false);
            windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            windowClass.lpszClassName = OUTPUT_CLASS;
            // A class that is already registered serves as well, so only other errors end the
            // open.
            if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
                return 0;
            outputClassRegistered = true;
        }
        HWND window = CreateWindowExA(0, OUTPUT_CLASS, "Report Output", 0x12CF0000, CW_USEDEFAULT, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
        if (!window) {
            ShowError(owner, "Could not open output window");
            return 0;
        }
        job->ViewWindow = window;
        job->PageShown = 0;
        job->ButtonBar = OpenButtonBar(window);
        RECT client;
        GetClientRect(window, &client);
        // The WM_SIZE messages sent during creation came before the job knew its window and bar,
        // so one is sent by hand to put the bar in place.
        SendMessageA(window, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        job->SavedCursor = SetCursor(LoadCursor(nullptr, IDC_ARROW));
        job->DeviceContext = NewViewPage();
    }
    job->Active = -1;
    return -1;
}

void PrintSetFontName(HWND owner, const char* faceName) {
    TPrintJob* job = FindPrintJob(owner);
    // A font face holds at most 31 characters: a longer name is cut there.
    lstrcpynA(job->FaceName, faceName ? faceName : "", LF_FACESIZE);
}

void PrintSetFontSize(HWND owner, int size) {
    FindPrintJob(owner)->FontSize = size;
}

void PrintText(HWND owner, const char* text, int newLine) {
    TPrintJob* job = RunningJob(owner);
    if (!job || Cancelled(job) || !text)
        return;
    HFONT font = MakeFont(job);
    // In view mode the text is measured on the output window but drawn into the page metafile, so
    // the font is selected into both; in print mode one device context does both jobs.
    HDC measure = job->View ? GetDC(job->ViewWindow) : job->DeviceContext;
    HGDIOBJ oldMeasure = SelectObject(measure, font);
    HGDIOBJ oldPage = job->View ? SelectObject(job->DeviceContext, font) : nullptr;
    SIZE extent{};
    int length = static_cast<int>(std::strlen(text));
    GetTextExtentPoint32A(measure, text, length, &extent);
    TextOutA(job->DeviceContext, job->X, job->Y, text, length);
    // X and Y hold device units already scaled. A new line returns to the left edge and moves down
    // by the height of this text; otherwise the next text continues right behind it. There is no
    // wrapping and no page break here: the caller starts new pages.
    if (newLine) {
        job->X = 0;
        job->Y += extent.cy;
    } else {
        job->X += extent.cx;
    }
    SelectObject(measure, oldMeasure);
    if (job->View) {
        SelectObject(job->DeviceContext, oldPage);
        ReleaseDC(job->ViewWindow, measure);
    }
    // Deleted last, once neither device context has the font selected any more.
    DeleteObject(font);
}

int PrintNewPage(HWND owner) {
    TPrintJob* job = RunningJob(owner);
    if (!job || Cancelled(job))
        return 0;
    // Only the position starts over; font, style and pen carry on to the next page.
    job->X = job->Y = 0;
    if (job->View) {
        KeepViewPage(job);
        job->DeviceContext = NewViewPage();
        InvalidateRect(job->ViewWindow, nullptr, TRUE);
        UpdateBar(job);
        return -1;
    }
    // Counted before EndPage, so that ShowPageNumber below already names the new page.
    ++job->PageCount;
    if (printer.EndPage(job->DeviceContext) <= 0) {
        EndEarly(job, 1);
        return 0;
    }
    printer.StartPage(job->DeviceContext);
    ShowPageNumber(job);
    return -1;
}

int ClosePrintJob(HWND owner) {
    TPrintJob* job = FindPrintJob(owner);
    // A Cancel pressed after the last drawing call is acted on here, before the document could be
    // completed.
    if (job->Active && !job->View)
        Cancelled(job);
    if (!job->Active) {
        // A cancelled job was the user's choice: it is not also an error.
        if (job->Ended != 2)
            ShowError(owner, "Print task has already been ended!");
        job->Ended = 0;
        return 0;
    }
    int result = -1;
    if (job->View) {
        KeepViewPage(job);
        InvalidateRect(job->ViewWindow, nullptr, TRUE);
        UpdateBar(job);
        SetCursor(job->SavedCursor);
    } else {
        ++job->PageCount;
        // EndDocument is called only when the last page was accepted. The clean-up below runs in
        // either case, so a failed job also gives the owner back enabled.
        if (printer.EndPage(job->DeviceContext) <= 0 || printer.EndDocument(job->DeviceContext) <= 0)
            result = 0;  // the last page or the document did not reach the printer
        ClosePrintingBox(job);
        EnableWindow(owner, TRUE);
        printer.Release(job->DeviceContext);
    }
    job->DeviceContext = nullptr;
    job->Active = 0;
    return result;
}

// --- Operations without callers in the system --------------------------------------------------------------

int PrinterSetup() {
    InitPrintDialog(GetFocus(), &printDialog, 0);
    printDialog.Flags = PD_PRINTSETUP;
    return PrintDlgA(&printDialog);
}

// Mode -1 opens a full print job through the print dialog. Other modes only make the default
// printer's device context: Active is not set, so drawing does nothing, but PrintGetPageWidth and
// PrintGetPageHeight can measure the page.
int StartPrintJob(HWND owner, const char* documentName, int mode) {
    if (mode == -1)
        return OpenPrintJob(owner, documentName, 0, 1);
    TPrintJob* job = FindPrintJob(owner);
    char entry[128] = "", device[128], driver[128], port[128];
    GetProfileStringA("windows", "device", "", entry, sizeof entry);
    ParsePrinterEntry(entry, device, driver, port, sizeof device);
    job->DeviceContext = printer.Create(driver, device, port, &job->DpiX, &job->DpiY);
    return job->DeviceContext ? -1 : 0;
}

// Finishes the current page and the document instead of dropping them as EndEarly does, so what
// was drawn so far goes to the printer. Ended is not set, and a ClosePrintJob after this shows its
// message and gives 0.
void AbortPrintJob(HWND owner) {
    TPrintJob* job = RunningJob(owner);
    if (!job || job->View)
        return;
    ++job->PageCount;
    printer.EndPage(job->DeviceContext);
    printer.EndDocument(job->DeviceContext);
    printer.Release(job->DeviceContext);
    job->DeviceContext = nullptr;
    ClosePrintingBox(job);
    EnableWindow(owner, TRUE);
    job->Active = 0;
}

void PrintNewPrinterPage(HWND owner) {
    TPrintJob* job = RunningJob(owner);
    if (job && !job->View)
        PrintNewPage(owner);
}

void PrintSetTextStyle(HWND owner, int bits) {
    FindPrintJob(owner)->Style = bits;
}

int PrintGetPageWidth(HWND owner) {
    TPrintJob* job = FindPrintJob(owner);
    // Needs a device context, not a running job; 0 when there is none.
    return job->DeviceContext ? GetDeviceCaps(job->DeviceContext, HORZRES) : 0;
}

int PrintGetPageHeight(HWND owner) {
    TPrintJob* job = FindPrintJob(owner);
    return job->DeviceContext ? GetDeviceCaps(job->DeviceContext, VERTRES) : 0;
}

int PrintGetTextWidth(HWND owner, const char* text) {
    TPrintJob* job = RunningJob(owner);
    if (!job || !text)
        return -1;
    HFONT font = MakeFont(job);
    HDC dc = job->View ? GetDC(job->ViewWindow) : job->DeviceContext;
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    SelectObject(dc, old);
    if (job->View)
        ReleaseDC(job->ViewWindow, dc);
    DeleteObject(font);
    // Doubled in view mode to undo the halving that Scale applies to positions: a text 40 units
    // wide gives 80, and an x moved by 80 lands 40 further on the page. -1 means no running job or
    // a null text, while an empty text gives 0.
    return job->View ? extent.cx * 2 : extent.cx;
}

void PrintSetFromPage(HWND owner, int page) {
    FindPrintJob(owner)->FromPage = page;
}
void PrintSetToPage(HWND owner, int page) {
    FindPrintJob(owner)->ToPage = page;
}
int PrintGetFromPage(HWND owner) {
    return FindPrintJob(owner)->FromPage;
}
int PrintGetToPage(HWND owner) {
    return FindPrintJob(owner)->ToPage;
}
int PrintGetPageRangeFlag(HWND owner) {
    return FindPrintJob(owner)->PageRange;
}

void PrintTextAt(HWND owner, int x, int y, const char* text, int newLine) {
    PrintMoveTo(owner, x, y);
    PrintText(owner, text, newLine);
}

void PrintMoveTo(HWND owner, int x, int y) {
    TPrintJob* job = RunningJob(owner);
    if (!job)
        return;
    job->X = Scale(job, x);
    job->Y = Scale(job, y);
}

void PrintPixel(HWND owner, int x, int y) {
    Draw(owner, [&](TPrintJob* job, HDC dc) { SetPixel(dc, Scale(job, x), Scale(job, y), RGB(0, 0, 0)); });
}

void PrintLineTo(HWND owner, int x, int y) {
    Draw(owner, [&](TPrintJob* job, HDC dc) {
        // The stored position is already scaled, so only the new end point goes through Scale. It
        // becomes the start of the next line, so repeated calls draw a connected path.
        MoveToEx(dc, job->X, job->Y, nullptr);
        job->X = Scale(job, x);
        job->Y = Scale(job, y);
        LineTo(dc, job->X, job->Y);
    });
}

void PrintLine(HWND owner, int x1, int y1, int x2, int y2) {
    Draw(owner, [&](TPrintJob* job, HDC dc) {
        MoveToEx(dc, Scale(job, x1), Scale(job, y1), nullptr);
        LineTo(dc, Scale(job, x2), Scale(job, y2));
    });
}

void PrintSetFillPattern(HWND owner, int pattern) {
    FindPrintJob(owner)->FillPattern = pattern;
}

void PrintRectangle(HWND owner, int left, int top, int right, int bottom, int rounded) {
    Draw(owner, [&](TPrintJob* job, HDC dc) {
        if (rounded)
            RoundRect(dc, Scale(job, left), Scale(job, top), Scale(job, right), Scale(job, bottom), 10, 10);
        else
            Rectangle(dc, Scale(job, left), Scale(job, top), Scale(job, right), Scale(job, bottom));
    });
}

void PrintEllipse(HWND owner, int left, int top, int right, int bottom) {
    Draw(owner, [&](TPrintJob* job, HDC dc) {
        Ellipse(dc, Scale(job, left), Scale(job, top), Scale(job, right), Scale(job, bottom));
    });
}

namespace {
using ShapeFn = BOOL(WINAPI*)(HDC, int, int, int, int, int, int, int, int);
void Shape(HWND owner, ShapeFn shape, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Draw(owner, [&](TPrintJob* job, HDC dc) {
        shape(dc, Scale(job, left), Scale(job, top), Scale(job, right), Scale(job, bottom), Scale(job, x1),
              Scale(job, y1), Scale(job, x2), Scale(job, y2));
    });
}
}  // namespace

void PrintArc(HWND owner, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Shape(owner, Arc, left, top, right, bottom, x1, y1, x2, y2);
}
void PrintChord(HWND owner, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Shape(owner, Chord, left, top, right, bottom, x1, y1, x2, y2);
}
void PrintPie(HWND owner, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    Shape(owner, Pie, left, top, right, bottom, x1, y1, x2, y2);
}

void PrintFloodFill(HWND owner, int x, int y) {
    // The colour given to FloodFill is the border, not the fill: the area around the point is
    // filled with the job's pattern brush up to black lines.
    Draw(owner, [&](TPrintJob* job, HDC dc) { FloodFill(dc, Scale(job, x), Scale(job, y), RGB(0, 0, 0)); });
}

void PrintSetPenStyle(HWND owner, int style) {
    FindPrintJob(owner)->PenStyle = style;
}

void PrintSetPenWidth(HWND owner, int width) {
    TPrintJob* job = FindPrintJob(owner);
    // Scaled by the mode of the job as last opened. In view mode width 5 becomes 2, and width 1
    // would become 0, so it is raised to 1.
    int scaled = Scale(job, width);
    job->PenWidth = scaled < 1 ? 1 : scaled;
}

int PrintAbortCheck(HWND owner, int, int) {
    TPrintJob* job = FindPrintJob(owner);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PrintingBox is read again for each message, because a Cancel handled in this loop
        // destroys the box and clears the field. Messages the box does not take are dispatched as
        // usual, so the program's other windows keep working during a print.
        if (job->PrintingBox && IsDialogMessageA(job->PrintingBox, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return !job->Abort;
}

}  // namespace report
