#include "editdlg.h"

#include "dbrecord.h"
#include "datamodel.h"
#include "foundationglobals_win.h"
#include "formsglobals.h"
#include "tabpages.h"
#include "windowmanager.h"

TEditDlg::TEditDlg(TDBRecord* record, int32_t loaded) : TEditDlg(record, nullptr, nullptr, nullptr, loaded) {}

TEditDlg::TEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
                   TRecListBox* parentListBox, int32_t loaded)
    : record_(record), entity_(record->GetEntity()), parentRelationship_(parentRelationship),
      parentRecord_(parentRecord), parentListBox_(parentListBox), loaded_(loaded) {
    kind_ = DLG_KIND_EDIT;
    dialogProc_ = SelectEditDlgProc(entity_->name);
    relationLists_ = new TRecListBox*[static_cast<size_t>(entity_->relationshipcount) + 1]();
}

TEditDlg::~TEditDlg() {
    delete[] relationLists_;
}

void TEditDlg::Reserved1() {
    TBaseDlg::Reserved1();
}

INT_PTR TEditDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    storeState_ = loaded_ ? 0 : 2;
    found_ = 0;
    if (entity_->highestpage > 0 && CreateFormPages(window, entity_, EditPageProc))
        ShowSelectedPage(this, window, 0);
    return 1;
}

INT_PTR TEditDlg::OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    WindowManager.CloseOwnedDialogs(window);
    // The page container lives as long as the form window.
    delete TabPagesOf(window);
    delete record_;
    record_ = nullptr;
    return 0;
}

INT_PTR TEditDlg::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    SetStatusText("%s", "");
    WindowManager.RestoreFocus(window);
    // A form run modally must end its modal loop; destroying the window under it would not.
    if (WindowManager.IsModal(window))
        EndDialog(window, 0);
    else
        DestroyWindow(window);
    return 0;
}

INT_PTR TEditDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

TDBRecord* TEditDlg::GetRecord() {
    return record_;
}
TRelationship* TEditDlg::GetParentRelationship() {
    return parentRelationship_;
}

TEditDlg* CreateEditDlg(TDBRecord* record, int32_t loaded) {
    return new TEditDlg(record, loaded);
}

TEditDlg* CreateChildEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
                             TRecListBox* parentListBox, int32_t loaded) {
    return new TEditDlg(record, parentRelationship, parentRecord, parentListBox, loaded);
}

DLGPROC SelectEditDlgProc(const char*) {
    return EditDlgProc;
}

INT_PTR CALLBACK EditDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    if (RouteFormCommand(window, message, wParam, lParam, &result))
        return result;
    return korvel::TDialogHost::Proc(window, message, wParam, lParam);
}

INT_PTR CALLBACK EditPageProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        PlacePageWindow(window);
        return 1;
    }
    return 0;
}
