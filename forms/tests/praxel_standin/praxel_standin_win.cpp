// A stand-in for the external report runner PRAXEL, for the forms' tests.  Started by an entity form's
// "PRAXEL " command, it does what the form relies on: it writes its command line to "praxel-command.txt"
// in the temporary folder, opens a window of class "PraxelWClass" that answers "PRAXEL_ISBUSY" with 1 while
// it "runs" the template (a short while), then answers 0, sends "PRAXEL_ACK" to the form window named by
// the field-values file ("HWINDOW" in "~FLDVALS.TMP" of the report folder), and ends.  "PRAXEL_RUN" (a
// runner driven through its window) is answered 0 and its command text written to the same file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

UINT RunMessage, BusyMessage, AckMessage;
bool Busy = true;
HWND Form = nullptr;

std::string TempFile(const char* name) {
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

std::string ReportFolder() {
    char folder[MAX_PATH] = "";
    GetProfileStringA("Korvel", "InstallPath", "", folder, sizeof folder);
    if (!folder[0])
        GetTempPathA(sizeof folder, folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

void Record(const char* text) {
    if (FILE* file = std::fopen(TempFile("praxel-command.txt").c_str(), "ab")) {
        std::fprintf(file, "%s\n", text);
        std::fclose(file);
    }
}

HWND FormWindow() {
    HWND window = nullptr;
    if (FILE* file = std::fopen((ReportFolder() + "~FLDVALS.TMP").c_str(), "rb")) {
        char line[1024];
        while (std::fgets(line, sizeof line, file))
            if (!std::strncmp(line, "HWINDOW ", 8))
                window = reinterpret_cast<HWND>(static_cast<intptr_t>(std::strtoll(line + 8, nullptr, 10)));
        std::fclose(file);
    }
    return window;
}

LRESULT CALLBACK RunnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BusyMessage)
        return Busy ? 1 : 0;
    if (message == RunMessage) {
        Record("PRAXEL_RUN");
        return 0;
    }
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        if (wParam == 2) {
            DestroyWindow(window);
            return 0;
        }
        // The template has run: the form reads its record again, and the runner ends a little later.
        Busy = false;
        if (Form)
            PostMessageA(Form, AckMessage, 0, 0);
        SetTimer(window, 2, 300, nullptr);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    RunMessage = RegisterWindowMessageA("PRAXEL_RUN");
    BusyMessage = RegisterWindowMessageA("PRAXEL_ISBUSY");
    AckMessage = RegisterWindowMessageA("PRAXEL_ACK");
    Record(GetCommandLineA());
    Form = FormWindow();
    WNDCLASSA type{};
    type.lpfnWndProc = RunnerProc;
    type.hInstance = instance;
    type.lpszClassName = "PraxelWClass";
    RegisterClassA(&type);
    HWND window = CreateWindowExA(0, "PraxelWClass", "PRAXEL", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  instance, nullptr);
    SetTimer(window, 1, 400, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
