// A stand-in for the external report runner loaded into the program's own process, for the forms' tests.
// Built as "PRAXELW.dll": once a test loads it, the entity form finds a module named "PRAXELW" and drives
// the runner through its window instead of starting a program.  The test opens and closes that window
// (class "PraxelWClass") and sets what it answers; the window records each "PRAXEL_ISBUSY" and
// "PRAXEL_RUN" it gets, and answers a successful run with "PRAXEL_ACK" to the window that sent it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HINSTANCE Module = nullptr;
HWND Runner = nullptr;
UINT RunMessage, BusyMessage, AckMessage;
int BusyAnswer = 0;
int RunResult = 0;
std::string Log;

// "PRAXEL_RUN" carries only the low 16 bits of each block's handle.  Blocks of one process come from one
// handle table, so the rest is taken from a block made here now, and the neighbouring 64K windows of it
// are tried in case the table crosses one; a handle that names no live block is not read.
std::string BlockText(WORD low) {
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 1);
    UINT_PTR high = reinterpret_cast<UINT_PTR>(own) & ~static_cast<UINT_PTR>(0xFFFF);
    GlobalFree(own);
    for (INT_PTR step : {0, -1, 1}) {
        auto block = reinterpret_cast<HGLOBAL>((high + step * 0x10000) | low);
        SIZE_T size = GlobalSize(block);
        if (!size)
            continue;
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        if (!bytes)
            continue;
        std::string text(bytes, strnlen(bytes, size));
        GlobalUnlock(block);
        if (text.size() + 1 == size)
            return text;
    }
    return "(unreadable)";
}

LRESULT CALLBACK RunnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BusyMessage && BusyMessage) {
        Log += "ISBUSY\n";
        return BusyAnswer;
    }
    if (message == RunMessage && RunMessage) {
        char sender[32];
        std::snprintf(sender, sizeof sender, "%lld", static_cast<long long>(static_cast<INT_PTR>(wParam)));
        Log += std::string("RUN ") + sender + " [" + BlockText(LOWORD(lParam)) + "] [" +
               BlockText(HIWORD(lParam)) + "]\n";
        if (!RunResult)
            PostMessageA(reinterpret_cast<HWND>(wParam), AckMessage, 0, 0);
        return RunResult;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

extern "C" {

// Opens the runner's window: "PRAXEL_ISBUSY" is answered `busy`, "PRAXEL_RUN" `result`.  The log starts
// empty.
__declspec(dllexport) void PraxelStandinOpen(int busy, int result) {
    RunMessage = RegisterWindowMessageA("PRAXEL_RUN");
    BusyMessage = RegisterWindowMessageA("PRAXEL_ISBUSY");
    AckMessage = RegisterWindowMessageA("PRAXEL_ACK");
    BusyAnswer = busy;
    RunResult = result;
    Log.clear();
    WNDCLASSA type{};
    type.lpfnWndProc = RunnerProc;
    type.hInstance = Module;
    type.lpszClassName = "PraxelWClass";
    RegisterClassA(&type);
    if (!Runner)
        Runner = CreateWindowExA(0, "PraxelWClass", "PRAXEL", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 Module, nullptr);
}

// Closes the window and empties the log; the module stays loaded.
__declspec(dllexport) void PraxelStandinClose() {
    if (Runner)
        DestroyWindow(Runner);
    Runner = nullptr;
    Log.clear();
    UnregisterClassA("PraxelWClass", Module);
}

// What the window was sent since it was opened, one line each.
__declspec(dllexport) const char* PraxelStandinLog() {
    return Log.c_str();
}
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        Module = instance;
    return TRUE;
}
