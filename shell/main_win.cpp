// Program entry: the main window and the message loop.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "capture.h"

namespace {

const char MainWindowClass[] = "KorvelMainWindow";
const UINT_PTR ScreenshotTimer = 1;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == ScreenshotTimer) {
            // Headless demo runs (no display) ask for a picture of the window and then end the program.
            KillTimer(window, ScreenshotTimer);
            const char* path = std::getenv("KORVEL_SCREENSHOT");
            if (path && *path) SaveWindowPng(window, path);
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "APPICON");
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = MainWindowClass;
    if (!RegisterClassA(&wc)) return 1;

    HWND window = CreateWindowExA(0, MainWindowClass, "korvel", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  800, 600, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    const char* shot = std::getenv("KORVEL_SCREENSHOT");
    if (shot && *shot) SetTimer(window, ScreenshotTimer, 500, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
