// The find dialog: the records a form's Find matched, beside the form; OK or a double click fills the form
// with the chosen row.
#include <cstdio>

#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formsglobals.h"
#include "listdialogs_res.h"
#include "listdlg.h"
#include "outputrecords.h"
#include "reclist.h"
#include "reclistbox.h"
#include "windowmanager.h"

namespace {
constexpr int FIND_HELP_CONTEXT = 151;
// The closing 0 marks the end, because ButtonRow hands out a bare pointer without a count. An id
// added here goes before it and needs its own case in OnListCommand to have an effect.
const int FindButtons[] = {IDOK,
                           IDC_LIST_ADD,
                           IDC_LIST_EDIT,
                           IDC_LIST_DELETE,
                           IDC_LIST_RECALC,
                           IDC_LIST_REPORT,
                           IDCANCEL,
                           IDC_LIST_HELP,
                           0};
} // namespace

// Only stores the two pointers; the list box is built in OnInitDialog, when the window and its
// IDC_LIST_VIEW control exist.
TFindDlg::TFindDlg(TDBRecord* record, TDBRecList* recordList)
    : TRecListDlg(DLG_KIND_FIND, FindDlgProc, 400, 150), record_(record), recordList_(recordList) {}

void TFindDlg::Reserved1() {
    TBaseDlg::Reserved1();
}

INT_PTR TFindDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    listBox_ = new TFindRecListBox(GetDlgItem(window, IDC_LIST_VIEW), record_, recordList_);
    // The list box now works with the matches, so the dialog drops its own pointer to them.
    recordList_ = nullptr;
    TEntity* entity = record_->GetEntity();
    char caption[512];
    // The title is cut at 511 characters, and an entity without a list caption shows just "Found:
    // ".
    std::snprintf(caption, sizeof caption, "Found: %s", entity->listcaption ? entity->listcaption : "");
    SetWindowTextA(window, caption);
    SetMinimumTrackSize(window);
    ShowStatus(window);
    // Unlike the view and lookup lists, the find list warns a user without rights on the table.
    ApplyRights(window, entity, 1);
    return 1;
}

// Losing the activation (WA_INACTIVE) leaves HelpContext as it is, so this dialog does not
// overwrite what another window may have set.
INT_PTR TFindDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
        HelpContext = FIND_HELP_CONTEXT;
    return 1;
}

// Without a selected row nothing is filled and the window merely closes. A modal dialog copies the
// row into the record it was given, while a modeless one works through the owner's form, and only
// if that owner is a TEditDlg.
INT_PTR TFindDlg::OnOK(HWND window, UINT, WPARAM, LPARAM) {
    if (TDBRecord* row = listBox_ ? listBox_->SelectedRow() : nullptr) {
        HWND owner = WindowManager.GetOwner(window);
        if (WindowManager.IsModal(window)) {
            record_->CopyValues(row);
        } else if (auto* form = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(owner))) {
            // The row has to be in the form before the next calls, which act on the record the
            // form then holds.
            form->LoadRecord(row);
            form->OnRecordShown(owner, 0);
            form->SetStoreState(owner, 0);
            form->FocusFirstField(owner);
        }
    }
    // Posted rather than sent, so the window closes only after this handler, and a double click
    // that called it, have returned.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

INT_PTR TFindDlg::OutputRecords(HWND window, UINT, WPARAM, LPARAM) {
    RunOutputRecords(window, listBox_);
    return 1;
}

// Picks a member function for the control id and calls it in one place, as if for WM_COMMAND. For
// an id not listed it returns false and leaves *result untouched.
bool TFindDlg::OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    using THandler = INT_PTR (TFindDlg::*)(HWND, UINT, WPARAM, LPARAM);
    THandler handler = nullptr;
    switch (id) {
    case IDOK:
    case IDC_LIST_OK2:
        handler = &TFindDlg::OnOK;
        break;
    case IDCANCEL:
    case IDC_LIST_CANCEL2:
        handler = &TFindDlg::OnCancel;
        break;
    case IDC_LIST_DELETE:
        handler = &TFindDlg::Delete;
        break;
    case IDC_LIST_RECALC:
        handler = &TFindDlg::Refresh;
        break;
    case IDC_LIST_HELP:
        handler = &TFindDlg::ShowHtmlHelp;
        break;
    case IDC_LIST_ADD:
        handler = &TFindDlg::Add;
        break;
    case IDC_LIST_EDIT:
        handler = &TFindDlg::Edit;
        break;
    case IDC_LIST_REPORT:
        handler = &TFindDlg::OutputRecords;
        break;
    default:
        return false;
    }
    *result = (this->*handler)(window, WM_COMMAND, wParam, lParam);
    return true;
}

// OnOK ignores its message and parameters, so zeros will do here.
INT_PTR TFindDlg::OnDoubleClick(HWND window) {
    return OnOK(window, WM_NOTIFY, 0, 0);
}

void TFindDlg::ShowListHelp() {
    SetStatusText("Lists all matching %s records", record_->GetEntity()->caption);
}

// An id without a text gives an empty string, so callers never get null.
const char* TFindDlg::ButtonHelp(int id) {
    switch (id) {
    case IDOK:
    case IDC_LIST_OK2:
        return "Close this window and fills existing form with the highlighted record's details";
    case IDCANCEL:
    case IDC_LIST_CANCEL2:
        return "Close this window";
    case IDC_LIST_DELETE:
        return "Delete highlighted record from list";
    case IDC_LIST_RECALC:
        return "Refresh list box - use if another network user has altered these records";
    case IDC_LIST_HELP:
        return "Bring up help topic for this window";
    case IDC_LIST_ADD:
        return "Bring up form which you can use to add new record to list";
    case IDC_LIST_EDIT:
        return "Bring up new form containing the highlighted record's details";
    default:
        return "";
    }
}

const int* TFindDlg::ButtonRow() {
    return FindButtons;
}

INT_PTR CALLBACK FindDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TDialogHost::Proc(window, message, wParam, lParam);
}

// The caller gives up `matches` in either case: when no window comes up, both the list and the
// dialog are deleted here and null is returned.
HWND korvel::OpenFindDialog(HWND form, TDBRecord* record, TDBRecList* matches) {
    auto* dialog = new TFindDlg(record, matches);
    HWND window = WindowManager.CreateModeless(dialog, "FindDlgS", form, -1);
    if (!window) {
        delete matches;
        delete dialog;
    }
    return window;
}
