// The document's log window: progress lines written while a document is built, newest at the bottom.
#include <cstdarg>
#include <cstdio>

#include "colours.h"
#include "document.h"
#include "viewerclasses.h"
#include "workarea_win.h"

namespace {
// Counts characters without the terminating null.
constexpr size_t LogLineLimit = 8191;
}

// Formats in two passes, one to learn the length and one to write. Returns the full formatted
// length even when the stored line is cut; on a null format or a formatting error it returns a
// negative number and logs nothing.
int TReportDocument::LogLine(HWND owner, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char probe[1];
    va_list copy;
    // The measuring pass uses up the list it is given, so it gets a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    const int length = format ? std::vsnprintf(probe, sizeof probe, format, copy) : -1;
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return length;
    }
    std::string line(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    // Drops the extra byte that held the terminating null and applies the limit: a text of 10000
    // characters is stored as 8191.
    line.resize(static_cast<size_t>(length) < LogLineLimit ? static_cast<size_t>(length) : LogLineLimit);
    logLines.PushBack(line);

    // The handle is not cleared when the user closes the window, so it is tested with IsWindow;
    // the next line logged then opens a new window.
    if (!IsWindow(logWindow)) {
        logWindow =
            CreateWindowExA(WS_EX_DLGMODALFRAME, "DocOutputWindow", "Report Output Window", 0x00CF0000,
                            CW_USEDEFAULT, CW_USEDEFAULT, 500, 300, owner, nullptr, ViewerInstance(), this);
        CentreOnOwner(logWindow, owner); // over the window that asked, not in the screen's corner
    } else {
        SetFocus(logWindow);
    }
    if (logWindow) {
        InvalidateRect(logWindow, nullptr, TRUE);
        ShowWindow(logWindow, SW_SHOW);
        // Paints at once, so progress shows even while the caller is busy and not pumping
        // messages.
        UpdateWindow(logWindow);
    }
    return length;
}

// Handles what is waiting for this thread's windows without blocking. The result is false once the
// log window is gone, so a long build can notice that it was closed.
bool TReportDocument::PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return IsWindow(logWindow) != FALSE;
}

LRESULT CALLBACK DocOutputWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_CREATE has stored the document, hence the test when
    // painting.
    auto* doc = reinterpret_cast<TReportDocument*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrA(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        return 1;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(ParseColour("A6CAF0"));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (doc) {
            LOGFONTA description{};
            // Negative asks for character height rather than cell height: at 96 dpi, 96 * 8 / 72
            // gives 10 pixels.
            description.lfHeight = -(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72);
            description.lfWeight = 400;
            lstrcpynA(description.lfFaceName, "Verdana", LF_FACESIZE);
            HFONT font = CreateFontIndirectA(&description);
            HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICA metrics{};
            GetTextMetricsA(dc, &metrics);
            const int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
            RECT client;
            GetClientRect(window, &client);
            const int visible = (client.bottom - client.top) / lineHeight;
            // With 25 lines and room for 20, the oldest 5 are passed over; zero or less skips
            // nothing.
            int skip = doc->logLines.Count() - visible;
            const int oldMode = SetBkMode(dc, TRANSPARENT);
            RECT line = client;
            doc->logLines.Each([&](std::string& text) {
                if (skip-- > 0)
                    return;
                DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &line, 0);
                line.top += lineHeight;
            });
            SetBkMode(dc, oldMode);
            // The font must be out of the DC before it is deleted.
            SelectObject(dc, old);
            DeleteObject(font);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
