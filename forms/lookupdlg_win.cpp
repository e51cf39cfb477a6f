// The lookup dialog: the records a relationship of an entity form can point to, filtered by the keys typed
// so far; the chosen row's keys go back into the form's record.  Modeless with Add, Edit, Delete and
// Recalc for lookup kind 3, else modal with OK, Cancel and Help.
#include <cstdio>

#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formsglobals.h"
#include "listdialogs_res.h"
#include "listdlg.h"
#include "reclistbox.h"
#include "seams.h"
#include "tabpages.h"
#include "windowmanager.h"
#include "workarea_win.h"

namespace {
constexpr int LOOKUP_HELP_CONTEXT = 150;
constexpr int LOOKUP_BUTTON_BASE = 11000;
const int LookupButtons[] = {
    IDOK, IDC_LIST_ADD, IDC_LIST_EDIT, IDC_LIST_DELETE, IDC_LIST_RECALC, IDCANCEL, IDC_LIST_HELP, 0};

int RelationshipIndex(TEntity* entity, TRelationship* relationship) {
    for (int k = 0; entity && k < entity->relationshipcount; k++)
        if (&entity->relationships[k] == relationship)
            return k;
    return -1;
}
} // namespace

TLookupDlg::TLookupDlg(TRelationship* relationship, TDBRecord* record)
    : TRecListDlg(DLG_KIND_LOOKUP, LookupDlgProc, 400, 150), relationship_(relationship), record_(record) {}

void TLookupDlg::Reserved1() {
    TBaseDlg::Reserved1();
}

void TLookupDlg::PlaceAtLookupButton(HWND window) {
    HWND owner = WindowManager.GetOwner(window);
    int k = RelationshipIndex(record_->GetEntity(), relationship_);
    HWND anchor = nullptr;
    if (TTabPages* pages = TabPagesOf(owner))
        anchor = pages->GetPageControl(relationship_->lookuptype / 10, LOOKUP_BUTTON_BASE + k);
    else if (owner)
        anchor = GetDlgItem(owner, LOOKUP_BUTTON_BASE + k);
    if (!anchor)
        anchor = owner;
    RECT button{}, dialog, desktop;
    if (anchor)
        GetWindowRect(anchor, &button);
    GetWindowRect(window, &dialog);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // The size it is moved at: one pixel more each way.  Measured at that size, a list pulled back from the
    // desktop's edge ends on it, not one pixel past it.
    int width = dialog.right - dialog.left + 1, height = dialog.bottom - dialog.top + 1;
    int x = button.left + 2, y = button.top + 2;
    if (x + width > desktop.right)
        x = desktop.right - width;
    if (y + height > desktop.bottom)
        y = desktop.bottom - height;
    MoveWindow(window, x, y, width, height, TRUE);
    // Wholly on the work area: also left of and above it, and above a task bar.
    KeepOnWorkArea(window);
}

INT_PTR TLookupDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    SetMinimumTrackSize(window);
    PlaceAtLookupButton(window);
    listBox_ = new TLookupRecListBox(GetDlgItem(window, IDC_LIST_VIEW), relationship_, record_);
    TEntity* listed = GetListEntity();
    char caption[512];
    std::snprintf(caption, sizeof caption, "Select %s", listed && listed->caption ? listed->caption : "");
    SetWindowTextA(window, caption);
    ShowStatus(window);
    ApplyRights(window, listed, 0);
    return 1;
}

INT_PTR TLookupDlg::OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (RelationshipIndex(record_->GetEntity(), relationship_) < 0)
        AppMessageBox(window, "Cannot find rel to which list box belongs", "Destroy", MB_ICONERROR);
    return TRecListDlg::OnDestroy(window, message, wParam, lParam);
}

INT_PTR TLookupDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)
        HelpContext = LOOKUP_HELP_CONTEXT;
    return 1;
}

INT_PTR TLookupDlg::OnOK(HWND window, UINT, WPARAM, LPARAM) {
    TDBRecord* row = listBox_ ? listBox_->SelectedRow() : nullptr;
    if (row) {
        auto* form = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(WindowManager.GetOwner(window)));
        // Beside a modeless list the user may have typed into the form since the list opened: the form's
        // controls go into the record first, or showing the record would put the old values back.
        if (form && !WindowManager.IsModal(window) && !form->ReadRecord())
            return 1;
        TEntity* entity = record_->GetEntity();
        for (int i = 0; i < entity->attributecount; i++) {
            TAttribute& attribute = entity->attributes[i];
            if (attribute.foreignrel == relationship_ && attribute.realattr == -1 && attribute.primattr)
                record_->SetValue(i, row->GetValue(attribute.primattr->name));
        }
        if (form)
            form->Recalculate(window, 0);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

bool TLookupDlg::OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    using THandler = INT_PTR (TLookupDlg::*)(HWND, UINT, WPARAM, LPARAM);
    THandler handler = nullptr;
    switch (id) {
    case IDOK:
    case IDC_LIST_OK2:
        handler = &TLookupDlg::OnOK;
        break;
    case IDCANCEL:
    case IDC_LIST_CANCEL2:
        handler = &TLookupDlg::OnCancel;
        break;
    case IDC_LIST_DELETE:
        handler = &TLookupDlg::Delete;
        break;
    case IDC_LIST_RECALC:
        handler = &TLookupDlg::Refresh;
        break;
    case IDC_LIST_HELP:
        handler = &TLookupDlg::ShowHtmlHelp;
        break;
    case IDC_LIST_ADD:
        handler = &TLookupDlg::Add;
        break;
    case IDC_LIST_EDIT:
        handler = &TLookupDlg::Edit;
        break;
    default:
        return false;
    }
    *result = (this->*handler)(window, WM_COMMAND, wParam, lParam);
    return true;
}

INT_PTR TLookupDlg::OnDoubleClick(HWND window) {
    return OnOK(window, WM_NOTIFY, 0, 0);
}

void TLookupDlg::ShowListHelp() {
    TEntity* listed = relationship_->withentity;
    SetStatusText("Select one of these %s records", listed && listed->caption ? listed->caption : "");
}

const char* TLookupDlg::ButtonHelp(int id) {
    switch (id) {
    case IDOK:
    case IDC_LIST_OK2:
        return "Click here when you have selected your record";
    case IDCANCEL:
    case IDC_LIST_CANCEL2:
        return "Click here to close this window without selecting a record";
    case IDC_LIST_DELETE:
        return "Delete the highlighted record from the list";
    case IDC_LIST_RECALC:
        return "Refresh the list box - use if another network user has altered records";
    case IDC_LIST_HELP:
        return "Bring up the help topic for this window";
    case IDC_LIST_ADD:
        return "Bring up a form where you can add a new record to the list";
    case IDC_LIST_EDIT:
        return "Bring up the form containing the details of the highlighted record";
    default:
        return "";
    }
}

const int* TLookupDlg::ButtonRow() {
    return LookupButtons;
}

INT_PTR CALLBACK LookupDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TDialogHost::Proc(window, message, wParam, lParam);
}

HWND korvel::OpenLookupDialog(HWND form, TRelationship* relationship, TDBRecord* record) {
    auto* dialog = new TLookupDlg(relationship, record);
    if (relationship->lookuptype % 10 == 3) {
        HWND window = WindowManager.CreateModeless(dialog, "Lookup3DlgS", form, -1);
        if (!window)
            delete dialog;
        return window;
    }
    WindowManager.DoModal(dialog, "Lookup0DlgS", form, -1, 0);
    delete dialog;
    return nullptr;
}
