// The entity form's record operations that other windows call, in their simplest form: the record takes
// the values and recalculates; what the controls show follows from the field exchange.
#include "dbrecord.h"
#include "editdlg.h"

void TEditDlg::LoadRecord(TDBRecord* row) {
    record_->CopyValues(row);
    record_->Recalculate();
    ShowRecord();
    RefreshRelationLists(Window());
}

void TEditDlg::Recalculate(HWND window, int32_t refreshLists) {
    record_->Recalculate();
    ShowRecord();
    if (refreshLists)
        RefreshRelationLists(window);
}

void TEditDlg::FocusFirstField(HWND) {}
void TEditDlg::OnRecordShown(HWND, int32_t) {}

void TEditDlg::SetStoreState(HWND, int32_t state) {
    storeState_ = state;
}

void TEditDlg::ShowRecord() {}
int32_t TEditDlg::ReadRecord() {
    return 1;
}
void TEditDlg::RefreshRelationLists(HWND) {}
void TEditDlg::NotifyDependents() {}
