// The view dialog: all records of an entity, or the children of one record, in a resizable modeless window
// with Add, Edit, Delete, Recalc, Report, Close and Help.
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
// Added to an entity's index in the data model to form its help context: index 3 gives 403.
constexpr int VIEW_HELP_BASE = 400;
// ButtonRow hands this out as a bare pointer without a count, so the closing 0 is the only mark of
// where the row ends.
const int ViewButtons[] = {IDC_LIST_ADD,    IDC_LIST_EDIT,  IDC_LIST_DELETE, IDC_LIST_RECALC,
                           IDC_LIST_REPORT, IDC_LIST_CLOSE, IDC_LIST_HELP,   0};
} // namespace

// Only stores the pointers; the list box that takes recordList is built later, in OnInitDialog,
// once the window and its control exist.
TViewDlg::TViewDlg(TRelationship* relationship, TDBRecord* parentRecord, TDBRecList* recordList)
    : TRecListDlg(DLG_KIND_VIEW, ViewDlgProc, 400, 160), relationship_(relationship),
      parentRecord_(parentRecord), recordList_(recordList) {}

void TViewDlg::Reserved1() {
    TBaseDlg::Reserved1();
}

INT_PTR TViewDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    listBox_ =
        new TViewRecListBox(GetDlgItem(window, IDC_LIST_VIEW), relationship_, parentRecord_, recordList_);
    // The list box has the list from here on, so the dialog drops its own pointer and one owner
    // remains.
    recordList_ = nullptr;
    // Children are listed only when both the parent record and the relationship are given;
    // otherwise the list's own entity names the window.
    TEntity* listed = parentRecord_ && relationship_ ? relationship_->withentity : GetListEntity();
    char caption[512];
    std::snprintf(caption, sizeof caption, "View %s",
                  listed && listed->listcaption ? listed->listcaption : "");
    SetWindowTextA(window, caption);
    SetMinimumTrackSize(window);
    ShowStatus(window);
    ApplyRights(window, listed, 0);
    return 1;
}

// Deactivation leaves HelpContext as it is; each activation sets it again for the entity this list
// shows.
INT_PTR TViewDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
        TEntity* entity = GetListEntity();
        int index = -1;
        // The entity is matched by address within the model's array. No entity, or one outside the
        // array, leaves index at -1 and the context becomes 0.
        for (int n = 0; entity && n < DataModel.entitycount; n++)
            if (&DataModel.entities[n] == entity)
                index = n;
        HelpContext = index < 0 ? 0 : VIEW_HELP_BASE + index;
    }
    return 1;
}

INT_PTR TViewDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    // Posted rather than sent, so the close is handled after this message has returned.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

INT_PTR TViewDlg::CloseWindow(HWND window, UINT, WPARAM, LPARAM) {
    // The window that opened the list gets the focus back, as when the list is closed by its close box;
    // destroyed without that, the list left the focus to the system, which gave it to the main window.
    WindowManager.RestoreFocus(window);
    // Must follow RestoreFocus, which finds the window's entry in the manager's table. Destruction
    // frees that entry, and the look-up would then return without moving the focus.
    DestroyWindow(window);
    return 1;
}

INT_PTR TViewDlg::OutputRecords(HWND window, UINT, WPARAM, LPARAM) {
    RunOutputRecords(window, listBox_);
    return 1;
}

// Maps a button to a member function and calls it once, below the switch. For an id not listed
// here it returns false and leaves *result untouched.
bool TViewDlg::OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    using THandler = INT_PTR (TViewDlg::*)(HWND, UINT, WPARAM, LPARAM);
    THandler handler = nullptr;
    switch (id) {
    case IDC_LIST_DELETE:
        handler = &TViewDlg::Delete;
        break;
    case IDC_LIST_RECALC:
        handler = &TViewDlg::Refresh;
        break;
    case IDC_LIST_HELP:
        handler = &TViewDlg::ShowHtmlHelp;
        break;
    case IDC_LIST_CLOSE:
        handler = &TViewDlg::CloseWindow;
        break;
    case IDC_LIST_ADD:
        handler = &TViewDlg::Add;
        break;
    case IDC_LIST_EDIT:
        handler = &TViewDlg::Edit;
        break;
    case IDC_LIST_REPORT:
        handler = &TViewDlg::OutputRecords;
        break;
    default:
        return false;
    }
    *result = (this->*handler)(window, WM_COMMAND, wParam, lParam);
    return true;
}

// Takes the same path as the Edit button, but passes WM_NOTIFY in place of WM_COMMAND.
INT_PTR TViewDlg::OnDoubleClick(HWND window) {
    return Edit(window, WM_NOTIFY, 0, 0);
}

void TViewDlg::ShowListHelp() {
    TEntity* listed = GetListEntity();
    if (parentRecord_ && relationship_)
        SetStatusText("Lists all %s for the particular %s record",
                      relationship_->caption ? relationship_->caption : "",
                      parentRecord_->GetEntity()->caption);
    else
        SetStatusText("Lists all %s records in the database", listed ? listed->caption : "");
}

// An id without a text of its own gets an empty string, never null.
const char* TViewDlg::ButtonHelp(int id) {
    switch (id) {
    case IDCANCEL:
    case IDC_LIST_CLOSE:
    case IDC_LIST_CANCEL2:
        return "Close this window";
    case IDC_LIST_DELETE:
        return "Delete the highlighted record from the list";
    case IDC_LIST_RECALC:
        return "Refresh list box - use if another network user has altered list";
    case IDC_LIST_HELP:
        return "Bring up help topic describing this window";
    case IDC_LIST_ADD:
        return "Bring up form so you can add a new record to the list";
    case IDC_LIST_EDIT:
        return "Bring up form containing the highlighted record in the list";
    default:
        return "";
    }
}

const int* TViewDlg::ButtonRow() {
    return ViewButtons;
}

// With a parent record, the form also receives the relationship, the parent and this list box;
// without one, it is a plain form for the record.
TEditDlg* TViewDlg::MakeForm(TDBRecord* record, int32_t loaded) {
    if (parentRecord_)
        return CreateChildEditDlg(record, relationship_, parentRecord_, listBox_, loaded);
    return CreateEditDlg(record, loaded);
}

void TViewDlg::FillNewRecord(TDBRecord* record) {
    if (!parentRecord_ || !relationship_ || !relationship_->withentity)
        return;
    // The new child carries its parent's key.
    TEntity* child = relationship_->withentity;
    // Every matching attribute is filled, so a parent key of two attributes sets two values in the
    // child. The value is fetched by the parent attribute's name, since i counts the child's
    // attributes.
    for (int i = 0; i < child->attributecount; i++) {
        // The null test on foreignrel matters when the relationship has no reverse: two nulls
        // would otherwise compare equal.
        TAttribute& attribute = child->attributes[i];
        if (attribute.foreignrel && attribute.foreignrel == relationship_->reverse && attribute.primattr)
            record->SetValue(i, parentRecord_->GetValue(attribute.primattr->name));
    }
}

INT_PTR CALLBACK ViewDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TDialogHost::Proc(window, message, wParam, lParam);
}

// Takes charge of list whether or not the window opens: the list box receives it on success, and
// it is deleted here on failure.
HWND korvel::OpenViewDialog(HWND owner, TRelationship* relationship, TDBRecord* parentRecord,
                            TDBRecList* list) {
    auto* dialog = new TViewDlg(relationship, parentRecord, list);
    // The window manager records owner in its table, so closing that window closes this list too,
    // although the main window is passed as the actual parent.
    HWND window = WindowManager.CreateModeless(dialog, "ViewDlgS", owner, -1);
    if (!window) {
        // The window never took the list over.
        delete list;
        delete dialog;
    }
    return window;
}
