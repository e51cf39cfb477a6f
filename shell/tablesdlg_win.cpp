/*
 * Builds a check box and a file-name edit for each entity of the model, and on OK dumps or loads
 * the checked ones in turn on the dialog's own thread. Each transfer reports to a TBar, which
 * moves the progress bar and hands back the user's wish to stop. Messages are dispatched during
 * that call, so OnCommand can run while Run is still on the stack; running_ and cancel_ carry the
 * state between them. Rows and entities are matched by index alone, so the model's entities must
 * keep their order while the dialog is open.
 */
#include "tablesdlg_win.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "appglobals_win.h"
#include "datadialogs_res.h"
#include "datamodel.h"
#include "dialoghost_win.h"
#include "seams.h"
#include "sqltext.h"
#include "tabledump.h"
#include "windowpieces.h"

namespace {

constexpr int ROW_TOP = 64;     // pixels: the first row of check box and edit
constexpr int ROW_HEIGHT = 24;
constexpr int CHECK_X = 20, CHECK_WIDTH = 160;
constexpr int EDIT_X = 192, EDIT_WIDTH = 200;
constexpr int BASE_HEIGHT = 92; // the window's height without rows

class TTablesDlg : public TDialogHost {
public:
    explicit TTablesDlg(int load) : load_(load) {}

    // Check boxes take 1001 + j; the edits 1101 + j while the two ranges cannot meet, after the last
    // check box otherwise.
    static int EditId(int j) {
        // With 100 entities the checks end at 1100 and the edits start at 1101; with 150 the
        // checks reach 1150, so the edits start at 1151. Creating and reading an edit must both go
        // through here.
        int n = DataModel.entitycount;
        return n <= IDC_TABLES_FIRST_EDIT - IDC_TABLES_FIRST_CHECK ? IDC_TABLES_FIRST_EDIT + j
                                                                   : IDC_TABLES_FIRST_CHECK + n + j;
    }

protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HWND d = Window();
        if (load_) {
            SetDlgItemTextA(d, IDC_DATA_MESSAGE, "Select the tables to load:");
            SetWindowTextA(d, "Load Database Tables");
        }
        RECT client;
        GetClientRect(d, &client);
        int editWidth = EDIT_WIDTH;
        if (EDIT_X + editWidth > client.right - 4)
            editWidth = client.right - 4 - EDIT_X; // the resource's width stays; the edit fits into it
        // Controls made with CreateWindowEx start with the system font, so each new one is given
        // the dialog's.
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
        for (int j = 0; j < DataModel.entitycount; ++j) {
            TEntity* e = &DataModel.entities[j];
            int y = ROW_TOP + ROW_HEIGHT * j;
            HWND check = CreateWindowExA(0, "BUTTON", e->caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                         CHECK_X, y, CHECK_WIDTH, 20, d,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TABLES_FIRST_CHECK + j)),
                                         AppInstance, nullptr);
            SendMessageA(check, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            CheckDlgButton(d, IDC_TABLES_FIRST_CHECK + j, BST_CHECKED);
            HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", DumpFileName(e).c_str(),
                                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_UPPERCASE | ES_AUTOHSCROLL,
                                        EDIT_X, y, editWidth, 20, d,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(EditId(j))), AppInstance,
                                        nullptr);
            SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        }
        RECT r;
        GetWindowRect(d, &r);
        int height = BASE_HEIGHT + ROW_HEIGHT * DataModel.entitycount;
        // A model of many tables would make the window taller than the screen: it scrolls instead.
        RECT work;
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        int most = work.bottom - work.top;
        // With 40 rows the full height is 92 + 960 = 1052; on a work area 1000 high the window
        // gets 1000 and scrollRange_ 52. When the rows fit, scrollRange_ stays 0, which also turns
        // off the scroll handling in OnMessage.
        if (height > most && most > BASE_HEIGHT) {
            scrollRange_ = height - most;
            height = most;
            SetWindowLongA(d, GWL_STYLE, GetWindowLongA(d, GWL_STYLE) | WS_VSCROLL);
            // The range is the full height and the page the visible height, so the thumb shows the
            // visible share of the rows.
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, height + scrollRange_, static_cast<UINT>(height), 0, 0};
            SetScrollInfo(d, SB_VERT, &si, TRUE);
        }
        // SWP_FRAMECHANGED makes Windows recompute the frame; without it the scroll bar style set
        // above might not show.
        SetWindowPos(d, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        SendDlgItemMessageA(d, IDC_TABLES_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SendDlgItemMessageA(d, IDC_TABLES_PROGRESS, PBM_SETPOS, 0, 0);
        return TRUE;
    }

    bool OnCommand(int id, int, HWND) override {
        // While the tables are moved, messages are let through between rows: OK is off then, and Cancel
        // (or the close box) stops the run where it is instead of closing the window under it.
        if (running_) {
            if (id == IDCANCEL)
                cancel_ = true;
            // OK and Cancel count as handled here, so neither starts a second run nor ends the
            // dialog while Run still uses it.
            return id == IDOK || id == IDCANCEL;
        }
        if (id == IDOK) {
            Run();
            // The result 1 means that OK was pressed: it is also given when no table was checked
            // or the run was cancelled.
            EndDialog(Window(), 1);
            return true;
        }
        if (id == IDCANCEL) {
            EndDialog(Window(), 0);
            return true;
        }
        return false;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }

    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM) override {
        if (message != WM_VSCROLL || !scrollRange_)
            return FALSE;
        int pos = scrollPos_;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= ROW_HEIGHT; break;
        case SB_LINEDOWN: pos += ROW_HEIGHT; break;
        case SB_PAGEUP: pos -= ROW_HEIGHT * 8; break;
        case SB_PAGEDOWN: pos += ROW_HEIGHT * 8; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = HIWORD(wParam); break;
        // Other codes, such as the end of a scroll, move nothing but are still reported as
        // handled.
        default: return TRUE;
        }
        // Steps can overshoot either end, and the bar itself allows one position more than
        // scrollRange_, so the new position is limited before it is used.
        pos = pos < 0 ? 0 : pos > scrollRange_ ? scrollRange_ : pos;
        // The controls move by old minus new position, so scrolling down gives a negative distance
        // and shifts them up. scrollPos_ must still hold the old position here.
        ScrollWindowEx(Window(), 0, scrollPos_ - pos, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        scrollPos_ = pos;
        SetScrollPos(Window(), SB_VERT, pos, TRUE);
        return TRUE;
    }

private:
    // Moves the bar through each table: the tables done, and the share of the current one.
    class TBar : public TTransferProgress {
    public:
        TBar(TTablesDlg& dialog, int done, int checked) : dialog_(dialog), done_(done), checked_(checked) {}
        bool Moved(long long done, long long total) override {
            // An unknown total counts as no progress, and a count past the total as 100. With one
            // of four tables done and the current one half through, the bar stands at (100 + 50) /
            // 4 = 37.
            long long share = total > 0 ? (done >= total ? 100 : done * 100 / total) : 0;
            SendDlgItemMessageA(dialog_.Window(), IDC_TABLES_PROGRESS, PBM_SETPOS,
                                static_cast<WPARAM>((done_ * 100 + share) / checked_), 0);
            // Cancel is only noted by OnCommand; this answer is what makes the transfer stop.
            return !dialog_.cancel_;
        }

    private:
        TTablesDlg& dialog_;
        long long done_, checked_;
    };

    void Run() {
        HWND d = Window();
        int checked = 0;
        for (int j = 0; j < DataModel.entitycount; ++j)
            if (IsDlgButtonChecked(d, IDC_TABLES_FIRST_CHECK + j) == BST_CHECKED)
                ++checked;
        // Leaving here also keeps the divisions by the number of checked tables from dividing by
        // zero.
        if (!checked)
            return;
        long total = 0;
        int done = 0;
        TTransferLog log;
        // Shared by all tables of the run, so the PIN is asked at most once; a refusal holds for
        // the later protected tables, while unprotected ones still go on.
        TTablePinAnswer pin;
        // Must be set before the first transfer, since that is when messages, and so clicks on
        // Cancel, begin to arrive.
        running_ = true;
        cancel_ = false;
        EnableWindow(GetDlgItem(d, IDOK), FALSE);
        {
            // The inner block ends the wait cursor's life before the closing box is shown.
            TWaitCursor wait;
            // A cancel during one table also keeps the next from starting.
            for (int j = 0; j < DataModel.entitycount && !cancel_; ++j) {
                if (IsDlgButtonChecked(d, IDC_TABLES_FIRST_CHECK + j) != BST_CHECKED)
                    continue;
                TEntity* e = &DataModel.entities[j];
                char text[512];
                std::snprintf(text, sizeof text, load_ ? "Loading records from table %s" : "Dumping records from table %s",
                              e->caption);
                SetDlgItemTextA(d, IDC_DATA_MESSAGE, text);
                UpdateWindow(d);
                char file[1025] = "";
                GetDlgItemTextA(d, EditId(j), file, sizeof file);
                // A row with an empty file name is passed over without a log entry, yet counts as
                // done below so that the bar still reaches its end.
                if (file[0]) {
                    TBar bar(*this, done, checked);
                    TTableTransfer t = load_ ? LoadTableTransfer(d, e->name, file, &bar, &pin)
                                             : DumpTableTransfer(d, e->name, file, nullptr, &bar, &pin);
                    // Added after a failed or cancelled transfer too, so rows a load stored before
                    // it stopped are in the total.
                    total += t.Rows;
                    log.Add(e->name, file, t);
                }
                ++done;
                SendDlgItemMessageA(d, IDC_TABLES_PROGRESS, PBM_SETPOS, done * 100 / checked, 0);
            }
        }
        running_ = false;
        char text[256];
        std::snprintf(text, sizeof text,
                      load_ ? "%ld records loaded from %d table(s)." : "%ld records dumped from %d table(s).", total,
                      checked);
        // Finish writes the log file as well as returning the text for the box, so it is called
        // once, after the last Add.
        std::string box = text + log.Finish(load_);
        if (cancel_)
            box += load_ ? "\n\nThe load was cancelled: the rows read before it stay loaded, and the tables after "
                           "it were not loaded."
                         : "\n\nThe dump was cancelled: the table it was writing kept its previous file, and the "
                           "tables after it were not dumped.";
        AppMessageBox(d, box.c_str(), load_ ? "Load Tables" : "Dump Tables", AppBoxIconError);
    }

    int load_;
    bool running_ = false; // the checked tables are being moved
    bool cancel_ = false;  // the user asked the run to stop
    // How many pixels of rows lie beyond the window; 0 when all of them fit.
    int scrollRange_ = 0;
    // Pixels scrolled so far, from 0 to scrollRange_.
    int scrollPos_ = 0;
};

// The dialog host is given only a type, so the direction is fixed by a class of its own with a
// default constructor.
class TDumpTablesDlg : public TTablesDlg {
public:
    TDumpTablesDlg() : TTablesDlg(0) {}
};
class TLoadTablesDlg : public TTablesDlg {
public:
    TLoadTablesDlg() : TTablesDlg(1) {}
};

} // namespace

INT_PTR CALLBACK DumpTablesDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TDumpTablesDlg>(d, m, w, l);
}

INT_PTR CALLBACK LoadTablesDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TLoadTablesDlg>(d, m, w, l);
}

INT_PTR korvel::RunTablesDialog(HWND owner, int load) {
    // Both directions use the same template; the procedure chosen here decides which one runs.
    // Besides the dialog's 1 and 0, DialogBoxParam returns -1 when the dialog cannot be created.
    return DialogBoxParamA(AppInstance, "DumpDatabaseTables", owner, load ? LoadTablesDlgProc : DumpTablesDlgProc, 0);
}
