#include "importdlg_win.h"

#include <cstdio>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "datadialogs_res.h"
#include "dialoghost_win.h"
#include "importrun.h"
#include "passwordhash.h"
#include "sqltext.h"
#include "windowpieces.h"

namespace {

constexpr UINT WM_START_IMPORT = WM_USER;
constexpr long PROGRESS_EVERY_LINES = 100;
// Lines between two looks at the waiting messages (a Cancel, a repaint): a group of new lines may be
// thousands long, and the button must answer within a blink.
constexpr long PUMP_EVERY_LINES = 64;
constexpr int PROGRESS_LINE = 1;

class TImportProcessDlg : public TDialogHost {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        SetDlgItemTextA(Window(), IDCANCEL, "&Close");
        PostMessageA(Window(), WM_START_IMPORT, 0, 0);
        return TRUE;
    }

    bool OnCommand(int id, int, HWND) override {
        if (id != IDCANCEL)
            return false;
        Close(false);
        return true;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }

    INT_PTR OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message == WM_START_IMPORT) {
            Process();
            return TRUE;
        }
        if (message == WM_CLOSE) {
            Close(true);
            return TRUE;
        }
        return FALSE;
    }

public:
    ~TImportProcessDlg() override {
        if (gone_)
            *gone_ = true;
    }

private:
    // While lines are processed the window should stay: the loop still uses it.  The button only asks the
    // loop to stop there; the close box also closes the dialog once the loop has stopped.  The window can
    // still go under the loop (its owner, the form, is closed while messages are pumped): the object goes
    // with it, so the loop learns it from a flag of its own and stops without touching either.
    void Close(bool fromCloseBox) {
        if (running_) {
            cancel_ = true;
            closeAfter_ = fromCloseBox;
            return;
        }
        DestroyWindow(Window());
    }

    void Add(const std::string& text) {
        SendDlgItemMessageA(Window(), IDC_IMPORT_LOG, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    void Progress(long lines) {
        char text[64];
        std::snprintf(text, sizeof text, "%ld lines processed...", lines);
        HWND list = GetDlgItem(Window(), IDC_IMPORT_LOG);
        SendMessageA(list, LB_DELETESTRING, PROGRESS_LINE, 0);
        SendMessageA(list, LB_INSERTSTRING, PROGRESS_LINE, reinterpret_cast<LPARAM>(text));
        UpdateWindow(list);
    }

    void Process() {
        HWND d = Window();
        SendDlgItemMessageA(d, IDC_IMPORT_LOG, LB_RESETCONTENT, 0, 0);
        const WizardTemplate& t = CurrentImportTemplate;
        if (t.Name.empty()) {
            Add("No template has been loaded.");
            return;
        }
        SetDlgItemTextA(d, IDCANCEL, "&Cancel");
        UpdateWindow(d);
        Add("Processing template " + t.Name + "...");
        Add("");
        TImportRun run(t, StoredPasswordForm);
        std::string message;
        if (!run.Start(&message)) {
            Add(message);
            SetDlgItemTextA(d, IDCANCEL, "&Close");
            return;
        }
        running_ = true;
        bool gone = false;
        gone_ = &gone;
        std::vector<std::string> log;
        auto storeGroup = [&] {
            run.EndGroup(&log);
            for (const std::string& line : log)
                Add(line);
            log.clear();
        };
        for (;;) {
            long before = run.Lines();
            if (before % run.GroupLines() == 0)
                storeGroup();
            // A group's transaction opens and ends inside EndGroup, so a record operation of another
            // window run here joins none; the lines read meanwhile only wait in memory.
            if (before % PUMP_EVERY_LINES == 0)
                DispatchWaitingMessages();
            // The window can go while the object stays (the host keeps it until this handler returns):
            // either way the run stops here.
            if (gone || !Window())
                return; // the run's destructor stores the lines read and closes the file
            if (cancel_) {
                storeGroup(); // the lines read are stored: the counts below are theirs
                break;
            }
            // At the end of the file the step stores the last group: its messages come too.
            bool more = run.Step(&log);
            for (const std::string& line : log)
                Add(line);
            log.clear();
            if (!more)
                break;
            if (before % PROGRESS_EVERY_LINES == 0)
                Progress(before);
        }
        running_ = false;
        gone_ = nullptr;
        Progress(run.Lines());
        char text[200];
        std::snprintf(text, sizeof text, "%ld lines processed, %ld records inserted, %ld records updated.", run.Lines(),
                      run.Inserted(), run.Updated());
        if (cancel_)
            Add("The import was cancelled; the lines after this point were not read.");
        Add(text);
        SetDlgItemTextA(d, IDCANCEL, "&Close");
        InvalidateRect(d, nullptr, TRUE);
        if (closeAfter_)
            DestroyWindow(d);
    }

    bool running_ = false;
    bool cancel_ = false;
    bool closeAfter_ = false;
    bool* gone_ = nullptr; // set while the loop runs: the loop's own flag, raised when the object goes
};

} // namespace

INT_PTR CALLBACK ImportProcessDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TImportProcessDlg>(d, m, w, l);
}

HWND korvel::CreateImportProcessDialog(HWND owner) {
    return CreateDialogParamA(AppInstance, "ImportWizard", owner, ImportProcessDlgProc, 0);
}
