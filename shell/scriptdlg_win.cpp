#include "scriptdlg_win.h"

#include <commdlg.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "appglobals_win.h"
#include "datadialogs_res.h"
#include "dialoghost_win.h"
#include "linereader.h"
#include "seams.h"
#include "sqlscript.h"
#include "windowpieces.h"

namespace {

constexpr int NAME_LIMIT = 255;
constexpr int PROFILE_LIMIT = 1024;
constexpr int LINE_LIMIT = 8190;

// Fills the list box with the lines of a file; false (the list unchanged) when it cannot be opened.  The
// file is read as the runner reads a script, so that the preview shows every line that will run and the
// log every line the runner wrote: a 0x1A byte is text, and a lone CR ends a line.  A longer line than
// an item takes goes on in the next ones.
bool ShowFile(HWND dialog, const char* path) {
    TLineReader file;
    if (!file.Open(path))
        return false;
    HWND list = GetDlgItem(dialog, IDC_SCRIPT_LIST);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    std::string line;
    for (TLineKind kind; (kind = file.Next(line)) != TLineKind::End && kind != TLineKind::Failed;) {
        size_t at = 0;
        do {
            std::string item = line.substr(at, LINE_LIMIT);
            at += LINE_LIMIT;
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
            SIZE size{};
            GetTextExtentPoint32A(dc, item.c_str(), static_cast<int>(std::strlen(item.c_str())), &size);
            if (size.cx > widest)
                widest = size.cx;
        } while (at < line.size());
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, widest + 8, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    return true;
}

class TRunScriptDlg : public TDialogHost {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HWND d = Window();
        SendDlgItemMessageA(d, IDC_SCRIPT_FILE, EM_LIMITTEXT, NAME_LIMIT, 0);
        EnableButtons(false);
        char last[PROFILE_LIMIT] = "";
        GetProfileStringA("Korvel", "Last Script", "", last, sizeof last);
        SetDlgItemTextA(d, IDC_SCRIPT_FILE, last); // its change notification enables the buttons
        return TRUE;
    }

    bool OnCommand(int id, int code, HWND) override {
        switch (id) {
        case IDC_SCRIPT_FILE:
            if (code == EN_CHANGE)
                EnableButtons(GetWindowTextLengthA(GetDlgItem(Window(), IDC_SCRIPT_FILE)) > 0);
            return true;
        case IDC_SCRIPT_SELECT:
            SelectFile();
            return true;
        case IDC_SCRIPT_PREVIEW:
            ShowFile(Window(), Name().c_str());
            return true;
        case IDOK:
            RunScript();
            return true;
        case IDCANCEL:
            EndDialog(Window(), 0);
            return true;
        }
        return false;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }

private:
    std::string Name() {
        char name[NAME_LIMIT + 1] = "";
        GetDlgItemTextA(Window(), IDC_SCRIPT_FILE, name, sizeof name);
        return name;
    }

    void EnableButtons(bool on) {
        EnableWindow(GetDlgItem(Window(), IDOK), on);
        EnableWindow(GetDlgItem(Window(), IDC_SCRIPT_PREVIEW), on);
    }

    void SelectFile() {
        char file[1024] = "";
        lstrcpynA(file, Name().c_str(), sizeof file);
        // The dialog must not move the working folder, where "rds.log" and the dumps are written.
        std::unique_ptr<OPENFILENAMEA> ofn(NewOpenFileName(
            Window(), "Database Script Files(*.sql;*.txt)|*.sql;*.txt|All Files(*.*)|*.*||",
            OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, file, sizeof file,
            "Select SQL file"));
        ofn->nFilterIndex = 1;
        if (GetOpenFileNameA(ofn.get())) {
            for (char* c = file; *c; ++c)
                *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            SetDlgItemTextA(Window(), IDC_SCRIPT_FILE, file);
            EnableWindow(GetDlgItem(Window(), IDOK), TRUE);
            return;
        }
        if (DWORD error = CommDlgExtendedError()) {
            char text[64];
            std::snprintf(text, sizeof text, "Error %ld returned", static_cast<long>(error));
            AppMessageBox(Window(), text, "WARNING", AppBoxIconError);
        }
    }

    void RunScript() {
        std::string name = Name();
        if (name.empty())
            return;
        int failed = RunSqlScript(Window(), name.c_str(), SCRIPT_LOG_NAME);
        // The log below lists each statement; the line above it says at once whether the run went
        // through, so that a script that could not be read, or a failed statement far down a long log,
        // is not taken for success.
        std::string said = failed < 0   ? "The script " + name + " could not be opened."
                           : failed > 0 ? std::to_string(failed) + " statement(s) failed; see the log below."
                                        : std::string();
        SetDlgItemTextA(Window(), IDC_DATA_MESSAGE, said.c_str());
        if (ShowFile(Window(), SCRIPT_LOG_NAME) && failed >= 0)
            WriteProfileStringA("Korvel", "Last Script", name.c_str());
    }
};

} // namespace

INT_PTR CALLBACK RunScriptDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TRunScriptDlg>(d, m, w, l);
}

int korvel::RunScriptDialog(void* window) {
    DialogBoxParamA(AppInstance, "RUNSCRIPT", static_cast<HWND>(window), RunScriptDlgProc, 0);
    return 1;
}
