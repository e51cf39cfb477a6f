// The "OUTPUTRECORDS" dialog of the view window's Output button: a file name, a format and what to do with
// the file once written (nothing more, open it, print it).  The dialog stays open after each Process.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "dialoghost_win.h"
#include "document.h"
#include "outputexport.h"
#include "seams.h"
#include "viewer_res.h"
#include "viewerwindows.h"
#include "windowpieces.h"

namespace {

// Characters of a file name, without the terminator; FileName adds one for it and cuts a longer
// entry.
constexpr int FileNameRoom = 1024;
constexpr char FileFilter[] =
    "Text Files(*.txt;*.csv)|*.txt;*.csv|HTML Files(*.htm)|*.htm|All Files(*.*)|*.*||";
// The Browse button's file name (the save-file dialog writes into it).
char browseName[256];

// Drives the export from the dialog's controls. The document arrives in OnInitDialog and is only
// borrowed. OnCommand passes button, list and edit events on, and Process reads the controls
// afresh on each run, so nothing about the name or format is cached between runs.
class TOutputRecordsDialog : public TDialogHost {
protected:
    INT_PTR OnInitDialog(LPARAM param) override {
        // The cast adjusts nothing, so whoever opens the dialog must pass a TReportDocument
        // pointer, not one to its TDocItem base.
        doc_ = reinterpret_cast<TReportDocument*>(param);
        // The title serves as the first suggestion for the file name. It gets no extension here;
        // Process adds one when the name has none.
        SetDlgItemTextA(Window(), IDC_OUTPUT_FILENAME, doc_ ? doc_->title.c_str() : "");
        HWND formats = GetDlgItem(Window(), IDC_OUTPUT_FORMAT);
        for (const TOutputFormatInfo& info : OutputFormats)
            SendMessageA(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info.Text));
        SendMessageA(formats, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>("HTML text"));
        // Checks the last id given and clears the others in the range, so the ids of the three
        // choices must lie together with Create lowest and Print highest.
        CheckRadioButton(Window(), IDC_OUTPUT_CREATE, IDC_OUTPUT_PRINT, IDC_OUTPUT_OPEN);
        CheckDlgButton(Window(), IDC_OUTPUT_HEADINGS, BST_CHECKED);
        // A document with an empty title starts with the Process button disabled.
        EnableProcess();
        return TRUE;
    }

    bool OnCommand(int id, int code, HWND) override {
        switch (id) {
        case IDC_OUTPUT_FILENAME:
            // A text set by Browse or FormatChanged raises this notification from a single-line
            // edit control as well, so the button follows those changes too.
            if (code == EN_CHANGE)
                EnableProcess();
            return true;
        case IDC_OUTPUT_BROWSE:
            if (code == BN_CLICKED)
                Browse();
            return true;
        case IDC_OUTPUT_FORMAT:
            if (code == CBN_SELCHANGE)
                FormatChanged();
            return true;
        case IDCANCEL:
            EndDialog(Window(), 0);
            return true;
        case IDOK:
            Process();
            return true;
        default:
            return false;
        }
    }

private:
    std::string FileName() const {
        char name[FileNameRoom + 1] = "";
        GetDlgItemTextA(Window(), IDC_OUTPUT_FILENAME, name, sizeof name);
        return name;
    }

    // The text of the format list's selected entry; "" when none is selected.
    std::string SelectedFormat() const {
        HWND formats = GetDlgItem(Window(), IDC_OUTPUT_FORMAT);
        const LRESULT selected = SendMessageA(formats, CB_GETCURSEL, 0, 0);
        // With nothing selected the empty text leads FindOutputFormat to None, whose extension is
        // empty.
        if (selected == CB_ERR)
            return "";
        const LRESULT length = SendMessageA(formats, CB_GETLBTEXTLEN, selected, 0);
        if (length == CB_ERR)
            return "";
        // CB_GETLBTEXT also writes a terminator, which the reported length leaves out. "HTML text"
        // has 9 characters, so it needs room for 10 and is then cut back to 9.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        SendMessageA(formats, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        return text;
    }

    void SetStatus(const std::string& text) { SetDlgItemTextA(Window(), IDC_OUTPUT_STATUS, text.c_str()); }

    void EnableProcess() { EnableWindow(GetDlgItem(Window(), IDOK), !FileName().empty()); }

    // The chosen name is taken as the user wrote it: letter case is the file's own.
    void Browse() {
        // The current entry is the dialog's starting name, and the chosen path comes back in the
        // same buffer.
        GetDlgItemTextA(Window(), IDC_OUTPUT_FILENAME, browseName, sizeof browseName);
        OPENFILENAMEA* record = NewOpenFileName(Window(), FileFilter, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                                                browseName, sizeof browseName, nullptr);
        // A cancelled dialog also returns FALSE, but with an error code of 0, so only a real
        // failure brings up the message.
        if (GetSaveFileNameA(record)) {
            SetDlgItemTextA(Window(), IDC_OUTPUT_FILENAME, browseName);
        } else if (const DWORD error = CommDlgExtendedError()) {
            const std::string text = "Error " + std::to_string(error) + " returned";
            AppMessageBox(Window(), text.c_str(), "WARNING", AppBoxIconError);
        }
        delete record;
    }

    void FormatChanged() {
        const std::string name = FileName();
        // An empty name would otherwise turn into a bare extension such as ".htm".
        if (name.empty())
            return;
        const TOutputFormatInfo format = FindOutputFormat(SelectedFormat().c_str());
        // Changing to HTML turns "list.txt" into "list.htm". An extension typed by hand is
        // replaced as well.
        SetDlgItemTextA(Window(), IDC_OUTPUT_FILENAME, WithOutputExtension(name, format.Extension).c_str());
    }

    void Process() {
        if (!doc_)
            return;
        const TOutputFormatInfo format = FindOutputFormat(SelectedFormat().c_str());
        // "orders" becomes "orders.htm" for HTML, while "orders.dat" stays as typed. The edit
        // field is not updated; the status line shows the name really used.
        const std::string file = WithDefaultExtension(FileName(), format.Extension);
        SetStatus("Processing... Outputting records...");
        const TOutputResult result =
            WriteDocumentOutput(*doc_, format.Format, file,
                                IsDlgButtonChecked(Window(), IDC_OUTPUT_HEADINGS) == BST_CHECKED, Window());
        // Nothing is opened or printed after a failure. The dialog stays up, so another name can
        // be tried.
        if (!result.Created) {
            SetStatus("Could not create the output file " + file);
            return;
        }
        // The bar goes to 100 in one step once the export has returned, as WriteDocumentOutput
        // reports no progress on the way.
        SendDlgItemMessageA(Window(), IDC_OUTPUT_PROGRESS, PBM_SETPOS, 100, 0);
        std::string status = "Output " + std::to_string(result.Records) + " records to the file " + file;
        // If opening or printing fails, that message replaces the record count, although the file
        // has been written. With the create choice neither branch runs.
        if (IsDlgButtonChecked(Window(), IDC_OUTPUT_OPEN) == BST_CHECKED) {
            if (!ShellOpenOrTell(Window(), file.c_str()))
                status = "Could not open specified file!!";
        } else if (IsDlgButtonChecked(Window(), IDC_OUTPUT_PRINT) == BST_CHECKED) {
            if (!AppShellPrint(Window(), file.c_str()))
                status = "Could not print specified file!!";
        }
        SetStatus(status);
    }

    // Not owned; null until OnInitDialog, and Process does nothing without it.
    TReportDocument* doc_ = nullptr;
};

} // namespace

INT_PTR CALLBACK OutputRecordsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HostedDialogProc<TOutputRecordsDialog>(dialog, message, wParam, lParam);
}
