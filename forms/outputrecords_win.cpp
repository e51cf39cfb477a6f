// The record export dialog "OUTPUTRECORDS": file name, format, headings, all fields and the action, then
// Process writes the list view's rows through the record writer (outputrecords.h).
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asciitext.h"
#include "basedlg.h"
#include "datamodel.h"
#include "formsglobals.h"
#include "foundationglobals_win.h"
#include "listdialogs_res.h"
#include "namedvalues.h"
#include "outputrecords.h"
#include "reclist.h"
#include "reclistbox.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "webtext.h"
#include "windowmanager.h"
#include "windowpieces.h"

// Declared ahead because the dialog's constructor stores its address, while its body needs the
// complete class.
INT_PTR CALLBACK OutputRecordsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// Counts characters without the closing null, so buffers for a file name are at least one larger.
constexpr int FILE_NAME_LIMIT = 1023;
constexpr int COMPANY_TEXT_LIMIT = 8192;
const char* const CompanyColumns[] = {"REPORT_BY", "NAME",     "CONTACT", "ADDRESS", "SUBURB",
                                      "STATE",     "POSTCODE", "PHONE",   "FAX",     "EMAIL",
                                      "SALES_TAX", "ABN",      "ACN",     "WEB_SITE"};

// Reads a control's text, cut to `limit` characters. The vector has one place more for the closing
// null and starts zeroed, so a failed read gives an empty text.
std::string DlgText(HWND dialog, int id, int limit) {
    std::vector<char> text(static_cast<size_t>(limit) + 1);
    GetDlgItemTextA(dialog, id, text.data(), limit + 1);
    return text.data();
}

// Reads a key of the "Reports" section in the model's ini file. A missing key gives an empty text,
// and a value is cut to 511 characters.
std::string Setting(const char* key) {
    char value[512] = "";
    GetPrivateProfileStringA("Reports", key, "", value, sizeof value, ModelIniPath);
    return value;
}

// The reporting company (table Company, REPORT_BY 'Yes') into `company`; false when there is none or the
// query fails.
bool ReadReportingCompany(TNamedValueList* company) {
    TSQLConnection connection(SqlEnvironment, 1, DatabaseName);
    TSQLStatement statement(&connection);
    bool found = false;
    std::string text = "select REPORT_BY,NAME,CONTACT,ADDRESS,SUBURB,STATE,POSTCODE,PHONE";
    text += ",FAX,EMAIL,SALES_TAX,ABN,ACN,WEB_SITE from Company";
    text += " WHERE REPORT_BY = 'Yes'";
    // Only the first row is fetched; if several companies are marked 'Yes', the one the database
    // returns first is used.
    if (statement.ExecDirect(text.c_str()) == 0 && statement.Fetch() == 0) {
        std::vector<char> value(COMPANY_TEXT_LIMIT);
        for (const char* column : CompanyColumns) {
            // The buffer is shared by all columns, so it is emptied before each read. Otherwise a
            // read that stores nothing would pass on the text of the column before.
            value[0] = '\0';
            statement.GetTextByName(column, value.data(), COMPANY_TEXT_LIMIT);
            company->Set(column, value.data());
        }
        found = true;
    }
    // Reached on success and on failure alike, so the cursor is closed in both cases.
    statement.CloseCursor();
    return found;
}

} // namespace

// The export dialog: a plain base dialog whose procedure adds the export's own commands.
class TOutputRecordsDlg : public TBaseDlg {
public:
    // This procedure handles the export's own commands and passes all other messages to
    // TDialogHost::Proc.
    TOutputRecordsDlg() { dialogProc_ = OutputRecordsDlgProc; }
    ~TOutputRecordsDlg() override = default;

    INT_PTR OnInitDialog(HWND window, UINT, WPARAM, LPARAM lParam) override {
        // lParam is the list box that RunOutputRecords handed to DoModal. It may be null: the name
        // field then starts as ".csv" and Process returns at once.
        listBox_ = reinterpret_cast<TRecListBox*>(lParam);
        TEntity* entity = listBox_ && listBox_->GetRecList() ? listBox_->GetRecList()->GetEntity() : nullptr;
        char name[FILE_NAME_LIMIT + 1];
        // The extension agrees with the comma format selected below: an entity named Client starts
        // as "Client.csv".
        std::snprintf(name, sizeof name, "%s.csv", entity ? entity->name : "");
        SetDlgItemTextA(window, IDC_OUTPUT_FILE, name);
        for (int format = 0; format < 3; format++)
            SendDlgItemMessageA(window, IDC_OUTPUT_FORMAT, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(OutputFormatName(format)));
        // Selected by its text and not by its position, so the order in which the box keeps its
        // items does not matter; -1 searches from the first item.
        SendDlgItemMessageA(window, IDC_OUTPUT_FORMAT, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(OutputFormatName(OUTPUT_COMMA)));
        // Clears the action buttons in the id range from IDC_OUTPUT_CREATE to IDC_OUTPUT_PRINT and
        // checks IDC_OUTPUT_OPEN, which therefore has to lie in that range.
        CheckRadioButton(window, IDC_OUTPUT_CREATE, IDC_OUTPUT_PRINT, IDC_OUTPUT_OPEN);
        CheckDlgButton(window, IDC_OUTPUT_HEADINGS, BST_CHECKED);
        CheckDlgButton(window, IDC_OUTPUT_ALLFIELDS, BST_UNCHECKED);
        // Progress is given in percent, as SetProgress expects.
        SendDlgItemMessageA(window, IDC_OUTPUT_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        return TBaseDlg::OnInitDialog(window, WM_INITDIALOG, 0, lParam);
    }

    INT_PTR OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // The rows load with window messages pumped between them: no close while the file is written.
        if (busy_)
            return 1;
        return TBaseDlg::OnClose(window, message, wParam, lParam);
    }

    // The format of the box's selected item.
    int SelectedFormat(HWND window) {
        int selected = static_cast<int>(SendDlgItemMessageA(window, IDC_OUTPUT_FORMAT, CB_GETCURSEL, 0, 0));
        if (selected == CB_ERR)
            return OUTPUT_NO_FORMAT;
        char text[128] = "";
        // CB_GETLBTEXT takes no buffer size, so the length is asked for first. An item of 128 or
        // more characters is not copied; the text stays empty and counts as no format.
        if (SendDlgItemMessageA(window, IDC_OUTPUT_FORMAT, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected),
                                0) < static_cast<LRESULT>(sizeof text))
            SendDlgItemMessageA(window, IDC_OUTPUT_FORMAT, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                                reinterpret_cast<LPARAM>(text));
        return OutputFormatOf(text);
    }
    // The current format: the selected item, unless the user typed a text of no format into the box.
    int CurrentFormat(HWND window) {
        // The text in the box must name the selected format, in any case of letters. With the HTML
        // item selected, "html text" gives 2 on both sides and is accepted, while "abc" gives 3
        // against 2 and yields OUTPUT_NO_FORMAT. So does a format name typed with nothing
        // selected.
        return OutputFormatOf(DlgText(window, IDC_OUTPUT_FORMAT, 127).c_str()) == SelectedFormat(window)
                   ? SelectedFormat(window)
                   : OUTPUT_NO_FORMAT;
    }

    void Browse(HWND window) {
        char name[1024];
        // The dialog starts from the name in the field and writes the chosen path back into the
        // same buffer.
        lstrcpynA(name, DlgText(window, IDC_OUTPUT_FILE, FILE_NAME_LIMIT).c_str(), sizeof name);
        OPENFILENAMEA* record = NewOpenFileName(
            window, "Text Files(*.txt;*.csv)|*.txt;*.csv|HTML Files(*.htm)|*.htm|All Files(*.*)|*.*||",
            OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, name, sizeof name, "");
        if (GetSaveFileNameA(record)) {
            CharLowerA(name);
            SetDlgItemTextA(window, IDC_OUTPUT_FILE, name);
        } else if (DWORD code = CommDlgExtendedError()) {
            // Cancelling also makes GetSaveFileNameA return zero, but with an error code of 0, so
            // only real failures get here.
            char text[64];
            std::snprintf(text, sizeof text, "Error %ld returned", static_cast<long>(code));
            AppMessageBox(window, text, "WARNING", MB_ICONERROR);
        }
        // The record belongs to this method and is freed whether a file was chosen or not.
        delete record;
    }

    void FormatChanged(HWND window) {
        std::string name = DlgText(window, IDC_OUTPUT_FILE, FILE_NAME_LIMIT);
        // An empty name is left alone, or it would turn into a bare extension such as ".csv". The
        // format comes from the selected item because the box's edit part still holds the old text
        // when CBN_SELCHANGE arrives.
        if (!name.empty())
            SetDlgItemTextA(window, IDC_OUTPUT_FILE,
                            WithFormatExtension(name.c_str(), SelectedFormat(window)).c_str());
    }

    void Process(HWND window);

    // Borrowed from the caller, who must keep it alive while the dialog runs.
    TRecListBox* listBox_ = nullptr;
    // True while a TExportGuard exists; Process and OnClose both refuse to run then.
    bool busy_ = false;
};

namespace {

void SetMessage(HWND window, const std::string& text) {
    SetDlgItemTextA(window, IDC_MESSAGE_LINE, text.c_str());
}

void SetProgress(HWND window, int percent) {
    HWND bar = GetDlgItem(window, IDC_OUTPUT_PROGRESS);
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    // Paints the bar at once, without waiting for a paint message to be taken from the queue.
    UpdateWindow(bar);
}

// Keeps the windows that could take the list view away (the dialogs above the export) disabled, and the
// export's own Process and Close, while the rows load with messages pumped.
class TExportGuard {
public:
    TExportGuard(HWND dialog, bool* busy) : dialog_(dialog), busy_(busy) {
        *busy_ = true;
        for (HWND window = WindowManager.GetOwner(dialog); window; window = WindowManager.GetOwner(window)) {
            // A window that is already disabled was disabled by someone else. It is not recorded,
            // so the destructor does not enable it too early.
            if (!IsWindowEnabled(window))
                continue;
            EnableWindow(window, FALSE);
            disabled_.push_back(window);
        }
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    }
    ~TExportGuard() {
        // Messages are pumped during the load, so a recorded window may be gone by now; its handle
        // is tested before use.
        for (HWND window : disabled_)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
        EnableWindow(GetDlgItem(dialog_, IDOK), TRUE);
        EnableWindow(GetDlgItem(dialog_, IDCANCEL), TRUE);
        *busy_ = false;
    }
    // A second guard over the same windows would enable them, and clear the busy flag, while the
    // export still runs.
    TExportGuard(const TExportGuard&) = delete;
    TExportGuard& operator=(const TExportGuard&) = delete;

private:
    HWND dialog_;
    // Points at the dialog's busy_, so the dialog has to outlive the guard.
    bool* busy_;
    std::vector<HWND> disabled_;
};

} // namespace

// Runs the export from start to end: checks the name, opens the output, loads the rows, writes
// them through a TRecordWriter, closes the files and then opens or prints the result if asked.
// Each outcome, good or bad, ends as text in the message line.
void TOutputRecordsDlg::Process(HWND window) {
    // The disabled Process button is not enough: a change to the file name while messages are
    // pumped enables it again, and busy_ then stops a second export.
    if (busy_ || !listBox_)
        return;
    std::string fileName = DlgText(window, IDC_OUTPUT_FILE, FILE_NAME_LIMIT);
    // The page and its CSV file written through two handles into one file would overwrite each other.
    if (CurrentFormat(window) == OUTPUT_HTML && CompanionIsThePage(fileName.c_str())) {
        char text[FILE_NAME_LIMIT + 128];
        std::snprintf(text, sizeof text,
                      "The HTML page %s would be its own CSV file: give the page a name ending .htm.",
                      fileName.c_str());
        SetMessage(window, text);
        return;
    }
    // Opened before the guard is set and the rows are loaded, so an unusable name is reported at
    // once and no window has to be enabled again.
    TBufferedFile* output = BufFOpen(fileName.c_str(), "w");
    if (!output) {
        char text[FILE_NAME_LIMIT + 64];
        std::snprintf(text, sizeof text, "Could not create the output file %s!", fileName.c_str());
        SetMessage(window, text);
        return;
    }
    // Lives until Process returns, so the windows stay disabled through the open or print step as
    // well.
    TExportGuard guard(window, &busy_);
    // The window behind the modal "dialog" never changes: the list view outlives the export because
    // every window that could close it is disabled above.
    SetMessage(window, "Processing... Loading records...");
    SetProgress(window, 0);
    // Must come before RowCount, which is read once and bounds the output loop.
    if (auto* partial = dynamic_cast<TPartialRecListBox*>(listBox_))
        partial->FetchAll();
    SetMessage(window, "Processing... Outputting records...");
    int rows = listBox_->RowCount();
    int format = CurrentFormat(window);
    int allFields = IsDlgButtonChecked(window, IDC_OUTPUT_ALLFIELDS) == BST_CHECKED ? 1 : 0;

    TEntity* entity = listBox_->GetRecList()->GetEntity();
    std::vector<TExportColumn> columns;
    // The columns picked here have to match the values RowValues returns for the same allFields,
    // because WriteRow pairs values with columns by position.
    for (const TListColumn& column : listBox_->Columns()) {
        if (!column.Shown && !allFields)
            continue;
        TAttribute& attribute = entity->attributes[column.Attribute];
        int type = attribute.type;
        // Types 2, 3 and 4 set Numeric, which right-aligns the column's cells in the HTML page.
        columns.push_back({attribute.label ? attribute.label : "", type == 2 || type == 3 || type == 4});
    }

    TBufferedFile* companion = nullptr;
    std::string companionName;
    if (format == OUTPUT_HTML) {
        companionName = CompanionFileName(fileName.c_str());
        // Without its companion the page is still written, only without the link to it.
        companion = BufFOpen(companionName.c_str(), "w");
    }
    TRecordWriter writer(output, companion, format, columns);
    if (format == OUTPUT_HTML) {
        TNamedValueList company;
        bool hasCompany = ReadReportingCompany(&company);
        TAppTime now;
        AppLocalTime(&now);
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", now.Day, now.Month, now.Year);
        char charset[24];
        std::snprintf(charset, sizeof charset, "%s", PageCharset());
        std::string maker = Setting("MakerWebAddress"), help = Setting("HelpEnquiryAddress");
        // The head only borrows its texts. The date, charset, settings and company are locals of
        // this block, so WritePageHead has to be called inside it.
        TExportPageHead head{DataModel.name,
                             entity->caption,
                             companion ? FileNamePart(companionName.c_str()) : nullptr,
                             date,
                             charset,
                             maker.c_str(),
                             help.c_str(),
                             hasCompany ? &company : nullptr};
        writer.WritePageHead(head);
    }
    if (IsDlgButtonChecked(window, IDC_OUTPUT_HEADINGS) == BST_CHECKED)
        writer.WriteHeadingLine();
    for (int row = 0; row < rows; row++) {
        writer.WriteRow(row, listBox_->RowValues(row, allFields));
        // The loop body runs only when rows is above 0, so the division is defined. With 8 rows
        // the last one shows 700 / 8 = 87; the full 100 is set after the loop.
        SetProgress(window, row * 100 / rows);
    }
    writer.WritePageEnd();
    if (companion)
        BufFClose(companion);
    SetProgress(window, 100);
    // Buffered text may reach the disk only now, so the result of closing counts as part of
    // writing. It also has to be closed before another program opens or prints it.
    int closed = BufFClose(output);

    char text[FILE_NAME_LIMIT + 128];
    std::snprintf(text, sizeof text, "Output %ld records to the file %s.", writer.RowsWritten(),
                  fileName.c_str());
    std::string result = text;
    // A failed close replaces the success message and skips both open and print. If neither of
    // those actions is checked, the file is simply left in place.
    if (closed != 0) {
        std::snprintf(text, sizeof text, "Could not create the output file %s!", fileName.c_str());
        result = text;
    } else if (IsDlgButtonChecked(window, IDC_OUTPUT_OPEN) == BST_CHECKED) {
        if (!ShellOpenOrTell(window, fileName.c_str()))
            result = "Could not open specified file!!";
    } else if (IsDlgButtonChecked(window, IDC_OUTPUT_PRINT) == BST_CHECKED) {
        // ShellExecuteA reports success by a value above 32; the handle type is only a carrier for
        // that number.
        auto code = reinterpret_cast<INT_PTR>(
            ShellExecuteA(window, "print", fileName.c_str(), nullptr, nullptr, SW_HIDE));
        if (code <= 32)
            result = "Could not print specified file!!";
    }
    SetMessage(window, result);
}

INT_PTR CALLBACK OutputRecordsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // If the window has no export dialog attached, the command falls through to the common
        // procedure like any other message.
        if (auto* dialog = TDialogHost::As<TOutputRecordsDlg>(window)) {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == IDC_OUTPUT_BROWSE && code == BN_CLICKED) {
                dialog->Browse(window);
                return 0;
            }
            if (id == IDC_OUTPUT_FORMAT && code == CBN_SELCHANGE) {
                dialog->FormatChanged(window);
                return 0;
            }
            if (id == IDC_OUTPUT_FILE && code == EN_CHANGE) {
                // Process is available only while the file name field holds some text.
                EnableWindow(GetDlgItem(window, IDOK),
                             GetWindowTextLengthA(GetDlgItem(window, IDC_OUTPUT_FILE)) > 0);
                return 0;
            }
            if (id == IDOK && code == BN_CLICKED) {
                dialog->Process(window);
                return 0;
            }
        }
    }
    return TDialogHost::Proc(window, message, wParam, lParam);
}

void RunOutputRecords(void* parent, TRecListBox* listBox) {
    // The dialog lives on this stack frame, which works because DoModal returns only after the
    // dialog has ended.
    TOutputRecordsDlg dialog;
    WindowManager.DoModal(&dialog, "OutputRecords", static_cast<HWND>(parent), 0,
                          reinterpret_cast<LPARAM>(listBox));
}
