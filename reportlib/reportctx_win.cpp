// The report folder and the progress window "Report Output Window", in which a report writes progress
// lines; closing it is how a user stops a report that watches it.
#include <windows.h>

#include <cstring>

#include "colours.h"
#include "programicon_win.h"
#include "heapstr.h"
#include "library.h"
#include "reportctx.h"
#include "reportctx_platform.h"
#include "reportwin.h"
#include "workarea_win.h"

namespace report {

namespace {
void DefaultReportFolder(char* buffer, size_t size) {
    // Fetched first because GetProfileStringA copies it as the default when the key is absent.
    char temp[MAX_PATH + 1] = "";
    GetTempPathA(sizeof temp, temp);
    GetProfileStringA("Korvel", "InstallPath", temp, buffer, static_cast<DWORD>(size));
}

// Not null at any time, as SetReportFolderSource turns null into the default; ReportFolder calls
// it unchecked.
ReportFolderFn reportFolderSource = DefaultReportFolder;

void PaintLines(HWND window, TReportContext* context) {
    // BeginPaint and EndPaint run even without a context: they validate the window, and without
    // them Windows would keep sending WM_PAINT.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (context) {
        // A negative height asks for character height instead of cell height. Eight points at 96
        // dots per inch give 96 * 8 / 72 = 10 pixels.
        HFONT font = CreateFontA(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0,
                                 0, "Verdana");
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        RECT client;
        GetClientRect(window, &client);
        int height = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
        int count = 0;
        for (TListLink* line = context->OutputLines; line; line = line->Next)
            ++count;
        int fits = (client.bottom - client.top) / height;
        // Shows the tail of the list, so the newest line stays visible. With 25 lines and a client
        // area 260 pixels high, 13-pixel rows give 20 that fit, and the first 5 are skipped. A
        // text counts as one row here.
        int skip = count > fits ? count - fits : 0;
        SetBkMode(dc, TRANSPARENT);
        RECT place = client;
        for (TListLink* link = context->OutputLines; link; link = link->Next) {
            if (skip > 0) {
                --skip;
                continue;
            }
            DrawTextA(dc, static_cast<TOutputLine*>(link)->Text, -1, &place, DT_LEFT | DT_TOP);
            place.top += height;
        }
        // The font must be out of the device context before it can be deleted.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    EndPaint(window, &paint);
}
}  // namespace

ReportFolderFn SetReportFolderSource(ReportFolderFn source) {
    ReportFolderFn previous = reportFolderSource;
    reportFolderSource = source ? source : DefaultReportFolder;
    return previous;
}

void ReportFolder(char* buffer, size_t size) {
    reportFolderSource(buffer, size);
}

void CreateReportFolder(const char* folder) {
    // Creates just the last folder of the path; its parents must already exist.
    CreateDirectoryA(folder, nullptr);
}

void UniqueReportFile(const char* folder, char* path, size_t size) {
    char name[MAX_PATH + 1] = "";
    // The number 0 makes Windows choose an unused name and create the file. The call takes no
    // buffer size, so it fills a MAX_PATH buffer, and the copy below is cut to the caller's size.
    GetTempFileNameA(folder, "Korvel", 0, name);
    lstrcpynA(path, name, static_cast<int>(size));
}

void DestroyOutputWindow(void* window) {
    // The user may have closed the window already, which leaves a stale handle in OutputWindow.
    if (window && IsWindow(static_cast<HWND>(window)))
        DestroyWindow(static_cast<HWND>(window));
}

bool TReportContext::IsOutputWindowOpen() const {
    return OutputWindow && IsWindow(static_cast<HWND>(OutputWindow));
}

// Opens the window anew when it is missing or was closed. A report that stops on closing must
// therefore test IsOutputWindowOpen before its next Output, which would bring the window back;
// before the first line that test is false too.
void TReportContext::ShowOutputLine(void* owner) {
    HWND window = static_cast<HWND>(OutputWindow);
    if (!window || !IsWindow(window)) {
        window =
            CreateWindowExA(WS_EX_DLGMODALFRAME, "OutputWindow", "Report Output Window", WS_OVERLAPPEDWINDOW,
                            CW_USEDEFAULT, CW_USEDEFAULT, 500, 300, static_cast<HWND>(owner), nullptr,
                            static_cast<HINSTANCE>(LibraryModule), this);
        // The system's default place is the screen's corner, over the program's menu bar when no window
        // manager places it: it opens over the window that ran the report.
        CentreOnOwner(window, static_cast<HWND>(owner));
        OutputWindow = window;
    } else {
        SetFocus(window);
    }
    if (!window)
        return;
    // The whole area is erased because older lines move up once the window is full. UpdateWindow
    // then paints at once, without waiting for a message loop that a busy report may not be
    // running.
    InvalidateRect(window, nullptr, TRUE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

LRESULT CALLBACK OutputWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_CREATE has stored the pointer ShowOutputLine passed
    // to CreateWindowExA.
    auto* context = reinterpret_cast<TReportContext*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(ParseColour("A6CAF0"));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        // Nonzero tells Windows the background is done; the window class has no brush of its own.
        return 1;
    }
    case WM_PAINT:
        PaintLines(window, context);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int RegisterOutputWindowClass(HINSTANCE module) {
    // Must run before the first progress line: CreateWindowExA looks the class up by this name and
    // uses the LibraryModule set here. Registering the same name twice for one module fails and
    // returns 0.
    static WNDCLASSA windowClass = {0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    windowClass.hInstance = module;
    windowClass.lpfnWndProc = OutputWindowProc;
    windowClass.hIcon = ProgramIcon(false);
    windowClass.lpszMenuName = "";
    windowClass.lpszClassName = "OutputWindow";
    LibraryModule = module;
    return RegisterClassA(&windowClass) ? 1 : 0;
}

}  // namespace report
