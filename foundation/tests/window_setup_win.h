// What the shell does at start-up for the window pieces, done once per test program: common controls, the
// subclassed control classes, the splash class, the instance handle and the read-only brush.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "foundationglobals_win.h"
#include "windowpieces.h"

// Prepares the process for window tests and gives them a parent window, a message pump and a text
// reader. SetUpWindowPieces has to run before a window of one of its classes is created; later
// calls return at once. A test then makes controls as children of a TRecordingParent, acts on
// them, calls PumpWaiting so that posted messages arrive, and looks at Commands or the window
// text.
inline void SetUpWindowPieces() {
    static bool done = false;
    if (done)
        return;
    done = true;
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    AppInstance = GetModuleHandleA(nullptr);
    ReadOnlyBrush = CreateSolidBrush(READ_ONLY_COLOUR);

    WNDCLASSA edit{};
    // Starting from the system class keeps its style and extra window bytes, which the original
    // procedure relies on.
    GetClassInfoA(nullptr, "EDIT", &edit);
    // Saved before lpfnWndProc is overwritten below; afterwards the structure no longer holds the
    // system procedure.
    EditClassProc = edit.lpfnWndProc;
    edit.hInstance = AppInstance;
    edit.lpfnWndProc = IntegerEditProc;
    edit.lpszClassName = "IntegerEdit";
    RegisterClassA(&edit);
    // RegisterClassA has copied the structure, so it can be reused with just another procedure and
    // name.
    edit.lpfnWndProc = RealEditProc;
    edit.lpszClassName = "RealEdit";
    RegisterClassA(&edit);

    WNDCLASSA button{};
    GetClassInfoA(nullptr, "BUTTON", &button);
    ButtonClassProc = button.lpfnWndProc;
    button.hInstance = AppInstance;
    button.lpfnWndProc = FieldHelpButtonProc;
    button.lpszClassName = "QRNButton";
    RegisterClassA(&button);

    WNDCLASSA loading{};
    loading.lpfnWndProc = LoadingWindowProc;
    loading.hInstance = AppInstance;
    // The cast keeps this compiling in a Unicode build, where IDC_ARROW is a wide-string pointer.
    loading.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    loading.lpszClassName = "LoadingWindow";
    RegisterClassA(&loading);
}

// A plain visible top-level window that records the WM_COMMAND messages its children send or post.
struct TRecordingParent {
    HWND Window = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> Commands;

    TRecordingParent() {
        // A class name can be registered only once per module, so all parents share one
        // registration.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            // Windows expects a system colour used as a class brush to be given as its index plus
            // one.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "KorvelTestParent";
            RegisterClassA(&wc);
            registered = true;
        }
        // The object's address travels as the creation parameter and stays with the window, so the
        // object must not move; copying is deleted for that reason. Proc already runs during this
        // call, before Window is assigned.
        Window = CreateWindowExA(0, "KorvelTestParent", "test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400,
                                 300, nullptr, nullptr, GetModuleHandleA(nullptr), this);
    }
    // Destroying the parent destroys its children too, so tests need not do it for controls made
    // by Child.
    ~TRecordingParent() { DestroyWindow(Window); }
    TRecordingParent(const TRecordingParent&) = delete;
    TRecordingParent& operator=(const TRecordingParent&) = delete;

    // For a child window the menu parameter carries the control id, which returns in the low word
    // of wParam with WM_COMMAND.
    HWND Child(const char* cls, const char* text, DWORD style, int id, int x = 10, int y = 10, int cx = 120,
               int cy = 22) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, Window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                               nullptr);
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<TRecordingParent*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Messages that arrive before WM_NCCREATE find no stored address, hence the test of self.
        // Commands keeps them in order of arrival.
        if (message == WM_COMMAND && self)
            self->Commands.emplace_back(wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

// Handles every waiting message of this thread.
inline void PumpWaiting() {
    MSG msg;
    // Does not wait: the loop ends once the queue is empty. Messages posted while another is being
    // handled are picked up as well.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline std::string WindowText(HWND window) {
    // Holds 511 characters and the terminator; a longer text is cut, and a failed read gives an
    // empty string.
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}
