// The start-up splash window: the program's bitmap in the middle of the screen for two seconds.
#include "windowpieces.h"

#include "foundationglobals_win.h"

// Sizes a window to a picture, draws it and closes it by timer. LoadingWindowProc drives it all:
// the tick sends WM_CLOSE, which destroys the window, and WM_DESTROY clears SplashWindow.
// SplashBitmap must be loaded before the first WM_SIZE, or the window keeps the size it was
// created with.
HBITMAP SplashBitmap = nullptr;
HWND SplashWindow = nullptr;

namespace {

// Centre the window on the desktop with a client area exactly the bitmap's size.
void FitToBitmap(HWND window) {
    BITMAP bitmap{};
    if (!SplashBitmap || !GetObjectA(SplashBitmap, sizeof(bitmap), &bitmap))
        return;
    RECT outer{}, client{}, desktop{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    GetClientRect(GetDesktopWindow(), &desktop);
    // Border thickness, which MoveWindow needs because it takes outer sizes: outer 416 less client
    // 400 gives 16, so a 300-pixel bitmap gets a 316-pixel window.
    int frameWidth = (outer.right - outer.left) - (client.right - client.left);
    int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
    MoveWindow(window, (desktop.right - bitmap.bmWidth) / 2, (desktop.bottom - bitmap.bmHeight) / 2,
               bitmap.bmWidth + frameWidth, bitmap.bmHeight + frameHeight, TRUE);
}

void PaintBitmap(HWND window) {
    PAINTSTRUCT paint;
    // BeginPaint runs even without a bitmap: it validates the update region, and otherwise
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &paint);
    BITMAP bitmap{};
    if (SplashBitmap && GetObjectA(SplashBitmap, sizeof(bitmap), &bitmap)) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, SplashBitmap);
        BitBlt(dc, 0, 0, bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory DC before that is deleted, since a bitmap can be
        // selected into only one DC at a time.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    EndPaint(window, &paint);
}

} // namespace

LRESULT CALLBACK LoadingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        SetTimer(window, SPLASH_TIMER, SPLASH_MILLISECONDS, nullptr);
        return 0;
    case WM_TIMER:
        if (wParam == SPLASH_TIMER) {
            KillTimer(window, SPLASH_TIMER);
            SendMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        SplashWindow = nullptr;
        // The splash may have covered part of the main window.
        if (MainWindow)
            InvalidateRect(MainWindow, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // MoveWindow sends WM_SIZE again from inside this call; the nested call finds the size
        // already right, so the recursion ends.
        FitToBitmap(window);
        return 0;
    case WM_PAINT:
        PaintBitmap(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
