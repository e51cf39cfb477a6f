// What the view, lookup and find dialogs share: routing, cell texts, layout, colours, rights, and the
// Add, Edit and Delete of a listed record.
#include "listdlg.h"

#include <commctrl.h>

#include <cstring>

#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "errstatus.h"
#include "formsglobals.h"
#include "foundationglobals_win.h"
#include "listdialogs_res.h"
#include "reclist.h"
#include "reclistbox.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "seams.h"
#include "tokens.h"
#include "userrights.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

bool IsFieldHelpCode(int code) {
    return code >= FIELD_HELP_FOCUS && code <= FIELD_HELP_FOCUS + 3;
}

// The text of one column of a tab-separated row: the first token, then for each further column a step
// past the next tab; a row that ends before the column gives the empty text.
void CellText(const char* row, int column, char* cell, int capacity) {
    cell[0] = '\0';
    if (capacity <= 0)
        return;
    int stop = CopyToken(cell, static_cast<size_t>(capacity), row, '\t', 0);
    for (int n = 0; n < column; n++) {
        if (row[stop] == '\0' || row[stop + 1] == '\0') {
            cell[0] = '\0';
            return;
        }
        stop = CopyToken(cell, static_cast<size_t>(capacity), row, '\t', stop + 1);
    }
}

} // namespace

TRecListDlg::TRecListDlg(int32_t kind, DLGPROC procedure, int32_t minWidth, int32_t minHeight)
    : minTrackWidth_(minWidth), minTrackHeight_(minHeight) {
    kind_ = kind;
    dialogProc_ = procedure;
}

TEntity* TRecListDlg::GetListEntity() {
    return listBox_ && listBox_->GetRecList() ? listBox_->GetRecList()->GetEntity() : nullptr;
}

bool TRecListDlg::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
    case WM_SIZE:
        Layout(window, LOWORD(lParam), HIWORD(lParam));
        *result = 0;
        return true;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = minTrackWidth_;
        info->ptMinTrackSize.y = minTrackHeight_;
        *result = 0;
        return true;
    }
    case WM_COMMAND:
        // The focus notifications of the field-help buttons are the base dialog's.
        if (FIELD_HELP && IsFieldHelpCode(HIWORD(wParam)))
            return false;
        return OnListCommand(window, LOWORD(wParam), wParam, lParam, result);
    default:
        return false;
    }
}

bool TRecListDlg::OnNotify(int, NMHDR* header, LRESULT& result) {
    HWND window = Window();
    switch (header->code) {
    case LVN_GETDISPINFOA: {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        if (listBox_ && info->item.iItem != -1 && (info->item.mask & LVIF_TEXT) && info->item.pszText)
            CellText(listBox_->RowText(info->item.iItem, 0), info->item.iSubItem, info->item.pszText,
                     info->item.cchTextMax);
        result = 0;
        return true;
    }
    case LVN_ODCACHEHINT:
        result = OnListCacheHint(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header));
        return true;
    case LVN_KEYDOWN:
        // Sent before the list view moves: with every row fetched its End reaches the last one.
        if (TRecListBox* list = listBox_; list && reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_END) {
            list->FetchToEnd();
            // The rows are read with messages dispatched between them: the dialog may have closed.
            if (TRecListBox::IsLive(list))
                ShowStatus(window);
        }
        result = 0;
        return true;
    case NM_SETFOCUS:
        result = OnListFocus(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header));
        return true;
    case NM_DBLCLK:
        result = OnDoubleClick(window);
        return true;
    default:
        return false;
    }
}

INT_PTR TRecListDlg::OnListCacheHint(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}

INT_PTR TRecListDlg::OnListFocus(HWND, UINT, WPARAM, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    ShowListHelp();
    return 1;
}

INT_PTR TRecListDlg::OnButtonHelpOn(HWND, UINT, WPARAM wParam, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    SetStatusText("%s", ButtonHelp(LOWORD(wParam)));
    return 1;
}

INT_PTR TRecListDlg::OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    // Forms opened from the list hold its list view as their parent list: they go first.
    WindowManager.CloseOwnedDialogs(window);
    delete listBox_;
    listBox_ = nullptr;
    return 1;
}

INT_PTR TRecListDlg::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    WindowManager.RestoreFocus(window);
    if (WindowManager.IsModal(window))
        EndDialog(window, 0);
    else
        DestroyWindow(window);
    return 1;
}

INT_PTR TRecListDlg::OnCtlColorStatic(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    // The brush is the common rule's; the text colours are the list dialogs' own.
    HBRUSH brush = DialogCtlColor(dc, control);
    SetTextColor(dc, GetDlgCtrlID(control) == IDC_MESSAGE_LINE ? static_cast<COLORREF>(Info_Messages_Color)
                                                               : GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
}

INT_PTR TRecListDlg::Refresh(HWND window, UINT, WPARAM, LPARAM) {
    if (listBox_) {
        listBox_->Requery();
        ShowStatus(window);
    }
    return 1;
}

void TRecListDlg::SetMinimumTrackSize(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    minTrackWidth_ = rect.right - rect.left + 1;
    minTrackHeight_ = rect.bottom - rect.top + 1;
}

void TRecListDlg::ShowStatus(HWND window) {
    SetDlgItemTextA(window, IDC_MESSAGE_LINE, listBox_ ? listBox_->StatusText().c_str() : "");
}

void TRecListDlg::ApplyRights(HWND window, TEntity* entity, int warn) {
    int store = 1, erase = 1;
    if (ODBC_LOGIN) {
        int rights = GetUserRights(window, entity ? entity->name : "", CurrentUser.User_Id, warn);
        store = (rights & USER_MAY_STORE) != 0;
        erase = (rights & USER_MAY_DELETE) != 0;
    }
    // A template without the button (the modal lookup) has nothing to enable.
    for (int id : {IDC_LIST_ADD, IDC_LIST_EDIT})
        if (HWND button = GetDlgItem(window, id))
            EnableWindow(button, store);
    if (HWND button = GetDlgItem(window, IDC_LIST_DELETE))
        EnableWindow(button, erase);
}

void TRecListDlg::Layout(HWND window, int, int clientHeight) {
    int frameX = GetSystemMetrics(SM_CXDLGFRAME), frameY = GetSystemMetrics(SM_CYDLGFRAME);
    int x = 5;
    for (const int* id = ButtonRow(); *id; ++id) {
        HWND button = GetDlgItem(window, *id);
        if (!button)
            continue;
        RECT rect;
        GetWindowRect(button, &rect);
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        SetWindowPos(button, nullptr, x, clientHeight - height - frameY - 1, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += width + width / 4;
    }
    if (HWND line = GetDlgItem(window, IDC_MESSAGE_LINE)) {
        RECT rect;
        GetWindowRect(line, &rect);
        SetWindowPos(line, nullptr, 2, clientHeight - (rect.bottom - rect.top) - frameY - 25, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (HWND list = GetDlgItem(window, IDC_LIST_VIEW)) {
        RECT outer;
        GetWindowRect(window, &outer);
        SetWindowPos(list, nullptr, 0, 0, outer.right - outer.left - 2 * frameX, clientHeight - 50,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (RepaintAfterLayout()) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
}

TEditDlg* TRecListDlg::MakeForm(TDBRecord* record, int32_t loaded) {
    return CreateEditDlg(record, loaded);
}

INT_PTR TRecListDlg::OpenRecordForm(HWND window, int copyRow) {
    TEntity* entity = GetListEntity();
    if (!entity)
        return 1;
    TDBRecord* record = CreateDBRecord(entity->name);
    TDBRecord* row = copyRow ? listBox_->SelectedRow() : nullptr;
    if (row)
        record->CopyValues(row);
    else
        FillNewRecord(record);
    WindowManager.OpenEntityForm(MakeForm(record, copyRow ? 1 : 0), window, 0);
    return 1;
}

INT_PTR TRecListDlg::Add(HWND window, UINT, WPARAM, LPARAM) {
    return OpenRecordForm(window, 0);
}

INT_PTR TRecListDlg::Edit(HWND window, UINT, WPARAM, LPARAM) {
    return OpenRecordForm(window, 1);
}

INT_PTR TRecListDlg::Delete(HWND window, UINT, WPARAM, LPARAM) {
    TEntity* entity = GetListEntity();
    if (!listBox_ || !entity)
        return 1;
    // Only a Yes deletes: a box ended any other way (Escape, its close box, the session's time-out, which
    // ends it with Cancel or 0 and may have closed this list meanwhile) leaves the row.
    if (Prompt_Before_Delete && AppMessageBox(window, "Do you wish to delete this record?", entity->caption,
                                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    TDBRecord* row = listBox_->SelectedRow();
    if (!row)
        return 1;
    // A protected entity's form opens only with the security PIN: its rows go no other way without it.  A
    // list opened from a form that itself opened with the PIN (its find list) has been given it already.
    auto* owner = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(WindowManager.GetOwner(window)));
    bool given = owner && owner->GetRecord()->GetEntity()->pinprotected;
    if (!given && !EntityPinAccepted(entity, window))
        return 1;
    int ok;
    if (DataModel.transactions) {
        // The record's statements join this transaction (recordtx.h), so the delete and its checks are
        // one unit that commits or rolls back together.
        TRecordTransaction unit;
        row->SetLockForUpdate(USE_FOR_UPDATE_CLAUSE ? 1 : 0);
        row->Delete(0);
        ok = row->IsOk();
        if (ok)
            ok = unit.Commit();
        else
            unit.Rollback();
        row->SetLockForUpdate(0);
    } else {
        row->Delete(0);
        ok = row->IsOk();
    }
    if (ok)
        Refresh(window, WM_COMMAND, IDC_LIST_RECALC, 0);
    else
        AppMessageBox(window, RecordErrorStatus.GetMessage(), "Deletion failed", MB_ICONWARNING);
    return 1;
}
