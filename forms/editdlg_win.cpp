#include "editdlg.h"

#include "dbrecord.h"
#include "datamodel.h"
#include "foundationglobals_win.h"
#include "formsglobals.h"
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

INT_PTR TEditDlg::OnInitDialog(HWND, UINT, WPARAM, LPARAM) {
    storeState_ = loaded_ ? 0 : 2;
    found_ = 0;
    return 1;
}

INT_PTR TEditDlg::OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    WindowManager.CloseOwnedDialogs(window);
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

DLGPROC SelectEditDlgProc(const char*) {
    return EditDlgProc;
}

INT_PTR CALLBACK EditDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        WindowManager.RegisterWindow(window);
    auto* form = static_cast<TEditDlg*>(WindowManager.FindDialog(window));
    if (!form)
        return 0;
    if (message == WM_DESTROY) {
        INT_PTR result = form->OnDestroy(window, message, wParam, lParam);
        // A modal form belongs to the code that ran it; a modeless one goes with its window.
        bool modal = WindowManager.IsModal(window) != 0;
        WindowManager.UnregisterWindow(window);
        if (!modal)
            delete form;
        return result;
    }
    return RouteBaseDlgMessage(form, window, message, wParam, lParam);
}
