// The entity form's buttons: moving through records, Store, Find, Delete, Reset and Refresh, the
// programmatic new and loaded records, and the refresh of the other windows that show the entity.
//
// With the model's `transactions` switch each write attempt of Store and Delete runs inside one record
// transaction (recordtx.h): the record's own statements, its key cascade and its parent refreshes join it,
// so a failure anywhere leaves the database as it was.  A change of keys reaches child rows only with the
// user's consent: never without Allow_Cascaded_Updates, and then only after the cascade question.
#include "editdlg.h"

#include <commctrl.h>

#include <set>
#include <vector>
#include <string>

#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "formoptions.h"
#include "formsglobals.h"
#include "listdlg.h"
#include "foundationglobals_win.h"
#include "reclist.h"
#include "reclistbox.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "seams.h"
#include "sqltypenames.h"
#include "tabpages.h"
#include "windowmanager.h"

namespace {

constexpr int STATUS_RELATED_EXIST = 106;
constexpr int STATUS_SQL_ERROR = 102;

enum TWrite { WRITE_INSERT, WRITE_UPDATE, WRITE_DELETE };

std::string FindOrder(const TEntity* entity) {
    if (entity->findorder && *entity->findorder)
        return entity->findorder;
    return OrderByList(entity->findcolumns);
}

// Windows refreshed in the current wave of notifications: a window is refreshed at most once per wave,
// so forms that depend on each other (or on themselves) cannot refresh each other without end.
std::set<HWND>& RefreshedInWave() {
    static std::set<HWND> windows;
    return windows;
}
int waveDepth = 0;

} // namespace

void TEditDlg::ShowSequence(HWND window) {
    record_->Recalculate();
    ShowRecord();
    RefreshRelationLists(window);
}

void TEditDlg::WriteAttempt(int operation, int cascade) {
    auto run = [&] {
        switch (operation) {
        case WRITE_INSERT:
            record_->Insert(1);
            break;
        case WRITE_UPDATE:
            record_->Update(cascade, 1);
            break;
        default:
            record_->Delete(cascade);
            break;
        }
    };
    if (!DataModel.transactions) {
        run();
        return;
    }
    TRecordTransaction unit;
    record_->SetLockForUpdate(USE_FOR_UPDATE_CLAUSE);
    run();
    record_->SetLockForUpdate(0);
    if (!record_->IsOk()) {
        unit.Rollback();
        return;
    }
    if (!unit.Commit())
        record_->SetStatusWithName(STATUS_SQL_ERROR, "");
}

// ---- navigation

INT_PTR TEditDlg::MoveFirst(HWND window, UINT, WPARAM, LPARAM) {
    MoveInList(window, 0);
    return 1;
}
INT_PTR TEditDlg::MovePrevious(HWND window, UINT, WPARAM, LPARAM) {
    MoveInList(window, 1);
    return 1;
}
INT_PTR TEditDlg::MoveNext(HWND window, UINT, WPARAM, LPARAM) {
    MoveInList(window, 2);
    return 1;
}
INT_PTR TEditDlg::MoveLast(HWND window, UINT, WPARAM, LPARAM) {
    MoveInList(window, 3);
    return 1;
}

TRecListBox* TEditDlg::LiveParentList() {
    if (!parentListBox_)
        return nullptr;
    if (!TRecListBox::IsLive(parentListBox_) || parentListBox_->GetWindow() != parentListWindow_ ||
        !IsWindow(parentListWindow_)) {
        // The list went with its dialog: the form goes on alone, in key order.
        parentListBox_ = nullptr;
        parentListWindow_ = nullptr;
        return nullptr;
    }
    return parentListBox_;
}

void TEditDlg::MoveInList(HWND window, int direction) {
    SetMessageLine("");
    if (!ReadRecord())
        return;
    // Moving on shows another record in place of this one: changes the clerk typed into a record read
    // from the database and did not store would go without a word.  No, the default, keeps them.
    if (fromDatabase_ && record_->AnyChanged() &&
        Ask("You have changed this record.\nMove on without storing the changes?",
            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    TRecListBox* list = LiveParentList();
    if (!list) {
        record_->Navigate(direction);
        if (record_->GetStatus() != 0) {
            static const char* const failures[] = {"Unable to find first record", "No more records in this direction",
                                                   "No more records in this direction", "Unable to find last record"};
            SetMessageLine(failures[direction]);
            return;
        }
        fromDatabase_ = 1;
        ShowSequence(window);
        ShowSaveAllowed(window);
        return;
    }
    auto* partial = dynamic_cast<TPartialRecListBox*>(list);
    if (partial && !partial->IsComplete() && ((direction == 2 && parentRow_ != -1) || direction == 3)) {
        // Fetching pumps messages: the form, its owner or the list may close meanwhile.
        bool alive = true;
        alive_ = &alive;
        HWND owner = WindowManager.GetOwner(window);
        HWND focus = GetFocus();
        auto statusToOwner = [&](bool repaint) {
            if (!alive || !LiveParentList() || !IsWindow(owner))
                return;
            auto* ownerDialog = WindowManager.FindDialog(owner);
            int id = ownerDialog && ownerDialog->GetKind() == DLG_KIND_EDIT
                         ? GetDlgCtrlID(parentListWindow_) + (IDC_REL_COUNT - IDC_REL_LIST)
                         : IDC_MESSAGE_LINE;
            HWND text = GetDlgItem(owner, id);
            if (!text)
                if (TTabPages* pages = TabPagesOf(owner))
                    for (int n = 0; n < pages->pageCount && !text; n++)
                        text = pages->pageWindows[n] ? GetDlgItem(pages->pageWindows[n], id) : nullptr;
            if (text) {
                SetWindowTextA(text, partial->StatusText().c_str());
                if (repaint)
                    UpdateWindow(text);
            }
        };
        if (direction == 2) {
            EnableWindow(GetDlgItem(window, IDC_FORM_CANCEL), FALSE);
            while (alive && LiveParentList() && partial->FetchMore()) {
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
                statusToOwner(true);
            }
            if (alive) {
                EnableWindow(GetDlgItem(window, IDC_FORM_CANCEL), TRUE);
                if (IsWindow(focus))
                    SetFocus(focus);
            }
        } else {
            partial->FetchAll();
            statusToOwner(false);
        }
        if (!alive)
            return;
        alive_ = nullptr;
        list = LiveParentList();
        if (!list) {
            SetMessageLine("There are no records in the list");
            return;
        }
        SendMessageA(list->GetWindow(), LVM_SETITEMCOUNT, static_cast<WPARAM>(list->RowCount()),
                     LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    }
    int count = list->RowCount();
    if (count == 0) {
        SetMessageLine("There are no records in the list");
        return;
    }
    int row = 0;
    switch (direction) {
    case 0:
        row = 0;
        break;
    case 1:
        if (parentRow_ == 0) {
            SetMessageLine("No more records in the list in this direction");
            return;
        }
        row = parentRow_ == -1 ? 0 : parentRow_ - 1;
        break;
    case 2:
        if (parentRow_ != -1 && parentRow_ + 1 >= count) {
            SetMessageLine("No more records in the list in this direction");
            return;
        }
        row = parentRow_ == -1 ? 0 : parentRow_ + 1;
        break;
    default:
        row = count - 1;
        break;
    }
    TDBRecord* source = list->GetRecList()->GetRow(row);
    if (!source) {
        SetMessageLine("There are no records in the list");
        return;
    }
    parentRow_ = row;
    record_->CopyValues(source);
    list->SetSelectionMark(row);
    fromDatabase_ = 1;
    ShowSequence(window);
    ShowSaveAllowed(window);
}

// ---- store

INT_PTR TEditDlg::Store(HWND window, UINT, WPARAM, LPARAM) {
    SetMessageLine("");
    if (!ReadRecord())
        return 1;
    auto relatedFailure = [this] { return record_->GetStatus() == STATUS_RELATED_EXIST; };
    // An update that met related rows: carried into them only when the user allows it.
    auto updateWithConsent = [&]() -> bool {
        WriteAttempt(WRITE_UPDATE, 0);
        if (!relatedFailure() || !Allow_Cascaded_Updates)
            return true;
        if (Ask("Related record(s) have been found.\nDo you wish to update these as well (i.e. cascade)?",
                MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            record_->SetStatusWithName(STATUS_RELATED_EXIST, "");
            return true;
        }
        WriteAttempt(WRITE_UPDATE, 1);
        return true;
    };

    if (record_->KeysChanged()) {
        int choice = If_Keys_Are_Changed == 0 ? IDYES : If_Keys_Are_Changed == 1 ? IDNO : 0;
        if (!choice)
            choice = Ask("You have changed the record's key fields.\nDo you wish to insert a new record (YES) or "
                         "instead replace the current one (NO)?",
                         MB_YESNOCANCEL | MB_ICONQUESTION | (If_Keys_Are_Changed == 3 ? MB_DEFBUTTON2 : 0));
        // Cancel stops, and so does a box ended without a Yes or No (Escape, the session's time-out).
        if (choice != IDYES && choice != IDNO)
            return 1;
        if (choice == IDYES)
            WriteAttempt(WRITE_INSERT, 0);
        else if (InsertOnly())
            return 1; // Save is disabled for a stored record of such an entity: no way round it
        else
            updateWithConsent();
    } else {
        int exists = record_->Exists();
        if (record_->GetStatus() == 0) {
            if (exists) {
                if (InsertOnly())
                    return 1; // as above
                if (!fromDatabase_) {
                    // The keys typed into a form that did not read this record name a stored one: the
                    // update would put the form's values over all of it, every field left empty becoming
                    // empty there too.  No, the default, keeps the stored record.
                    if (Ask("A record with these key values already exists.\n"
                            "Do you wish to replace it with the values on this form?",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                        return 1;
                } else if (Prompt_Before_Update) {
                    int answer = record_->AnyChanged()
                                     ? Ask("Record has changed. Update it?", MB_YESNO | MB_ICONQUESTION)
                                     : Ask("You have not altered the record. Do you still wish to update it?",
                                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
                    if (answer != IDYES)
                        return 1;
                }
                updateWithConsent();
            } else {
                // A record this form read that is gone now was deleted elsewhere: storing it again is the
                // user's decision, never a silent re-insert.
                if (fromDatabase_ &&
                    Ask("This record has been deleted from the database since it was shown.\n"
                        "Do you wish to store it again as a new record?",
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                    return 1;
                WriteAttempt(WRITE_INSERT, 0);
            }
        }
    }
    if (record_->GetStatus() != 0) {
        SetMessageLine(RecordErrorStatus.GetMessage());
        return 1;
    }
    if (!DISABLE_RESET_AFTER_STORE && entity_->ResetAfterStore()) {
        ResetKeepingKeys(0);
        fromDatabase_ = 0;
    } else {
        fromDatabase_ = 1;
    }
    ApplyDefaults();
    ShowSequence(window);
    NotifyDependents();
    OnRecordShown(window, 0);
    SetStoreState(window, 2);
    OnAfterChange(window);
    FocusFirstField(window);
    found_ = 0;
    SetMessageLine("Record successfully stored");
    if (Auto_Close == 2 || (Auto_Close == 1 && WindowManager.GetOwner(window) != MainWindow))
        PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

// ---- find

INT_PTR TEditDlg::Find(HWND window, UINT, WPARAM, LPARAM) {
    SetMessageLine("");
    if (!ReadRecord())
        return 1;
    auto* list = new TDBRecList(entity_->name);
    int qualified = list->QualifySearch(record_);
    const char* warning = nullptr;
    if (qualified == 2 && Warn_On_Find)
        warning = "You have not filled out any fields, and the search will find every record in the table.\n"
                  "Do you wish to continue?";
    else if (qualified == 1 && Warn_On_Find == 2)
        warning = "None of the filled out fields are indexed in the database, so the search could take a while.\n"
                  "Do you wish to continue?";
    if (warning && Ask(warning, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        delete list;
        return 1;
    }
    std::string order = FindOrder(entity_);
    if (!list->SelectByExample(order.c_str(), record_)) {
        SetMessageLine(RecordListErrorStatus.GetMessage());
        delete list;
        return 1;
    }
    TDBRecord* first = list->GetRow(0);
    if (!first) {
        SetMessageLine("Record not found");
        delete list;
        return 1;
    }
    if (Skip_List_Box_If_Single_Find && !list->GetRow(1)) {
        record_->CopyValues(list->GetRow(0));
        delete list;
        fromDatabase_ = 1;
        record_->Recalculate();
        ShowRecord();
        RefreshRelationLists(window);
        OnAfterChange(window);
        OnRecordShown(window, 0);
        SetStoreState(window, 0);
        found_ = 1;
        return 1;
    }
    OnAfterChange(window);
    // The find dialog owns the list from now on (also when it cannot open).
    OpenFindDialog(window, record_, list);
    return 1;
}

// ---- delete, reset, refresh

INT_PTR TEditDlg::Delete(HWND window, UINT, WPARAM, LPARAM) {
    SetMessageLine("");
    // No is the default, as in every other question that deletes: Enter pressed out of habit keeps the
    // record.
    if (Prompt_Before_Delete &&
        Ask("Do you wish to delete this record?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    if (!ReadRecord())
        return 1;
    // The delete goes by the key the form shows: after the clerk typed over the key of a record read
    // from the database, that would be another record than the one read, never seen on this form.
    if (fromDatabase_ && record_->KeysChanged()) {
        SetMessageLine("You have changed the record's key fields: Reset, or Find the record to delete");
        return 1;
    }
    WriteAttempt(WRITE_DELETE, 0);
    if (record_->GetStatus() == STATUS_RELATED_EXIST)
        AppMessageBox(window,
                      "Could not delete record!\n\nOther records exist in one or more"
                      " related tables that reference this record.\n\nThey will need"
                      " to be deleted and then you can try to delete again.",
                      "Could not delete record", MB_OK | MB_ICONSTOP);
    // The session's time-out may have destroyed the form under that box (its record with it).
    if (!Window())
        return 1;
    if (record_->GetStatus() != 0) {
        SetMessageLine(RecordErrorStatus.GetMessage());
        return 1;
    }
    ResetKeepingKeys(0);
    fromDatabase_ = 0;
    ApplyDefaults();
    ShowSequence(window);
    NotifyDependents();
    OnAfterChange(window);
    OnRecordShown(window, 0);
    SetStoreState(window, 2);
    FocusFirstField(window);
    SetMessageLine("Record successfully deleted");
    if (Auto_Close == 2 || (Auto_Close == 1 && WindowManager.GetOwner(window) != MainWindow))
        PostMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

INT_PTR TEditDlg::Reset(HWND window, UINT, WPARAM, LPARAM) {
    SetMessageLine("");
    ResetKeepingKeys(0);
    fromDatabase_ = 0;
    ApplyDefaults();
    ShowSequence(window);
    OnAfterChange(window);
    OnRecordShown(window, 0);
    SetStoreState(window, 2);
    FocusFirstField(window);
    found_ = 0;
    return 1;
}

INT_PTR TEditDlg::Refresh(HWND window, UINT, WPARAM, LPARAM) {
    SetMessageLine("");
    if (!ReadRecord())
        return 1;
    ShowSequence(Window() ? Window() : window);
    NotifyDependents();
    return 1;
}

void TEditDlg::NewRecord(int clear) {
    ResetKeepingKeys(clear);
    fromDatabase_ = 0;
    ApplyDefaults();
    record_->Recalculate();
    ShowRecord();
    if (HWND window = Window()) {
        OnRecordShown(window, 0);
        RefreshRelationLists(window);
    }
}

void TEditDlg::LoadRecord(TDBRecord* row) {
    record_->CopyValues(row);
    fromDatabase_ = 1;
    record_->Recalculate();
    ShowRecord();
    if (HWND window = Window()) {
        OnRecordShown(window, 0);
        RefreshRelationLists(window);
    }
}

void TEditDlg::ResetKeepingKeys(int clear) {
    TDBRecord* scratch = CreateDBRecord(entity_->name);
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (attr.shadow)
            continue;
        if ((attr.keeponreset && !clear) || IsParentLink(attr))
            scratch->SetValue(i, record_->GetValue(i));
    }
    record_->Reset();
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (!attr.shadow && (attr.keeponreset || IsParentLink(attr)))
            record_->SetValue(i, scratch->GetValue(i));
    }
    delete scratch;
}

// ---- the other windows

namespace {

// F's form shows a list of `entity`'s records through one of its relationships.
bool ShowsListOf(TEntity* f, TEntity* entity) {
    if (f == entity)
        return false;
    for (int k = 0; k < f->relationshipcount; k++) {
        TRelationship& r = f->relationships[k];
        int kind = r.lookuptype % 10;
        if (r.foreignentity == entity && r.primaryentity == f &&
            (r.tomany || r.primaryentity != r.foreignentity) && (kind == 2 || kind == 3))
            return true;
    }
    return false;
}

bool RefreshesThrough(TEntity* f, TEntity* entity) {
    for (int k = 0; k < f->relationshipcount; k++)
        if (f->relationships[k].reverse && entity->HasRefreshRelationship(f->relationships[k].reverse))
            return true;
    return false;
}

bool HasWithEntity(TEntity* f, TEntity* entity) {
    if (!f)
        return false;
    for (int k = 0; k < f->relationshipcount; k++)
        if (f->relationships[k].withentity == entity)
            return true;
    return false;
}

} // namespace

void TEditDlg::NotifyDependents() {
    std::set<HWND>& done = RefreshedInWave();
    ++waveDepth;
    std::vector<HWND> windows;
    for (HWND w = WindowManager.FirstWindow(); w; w = WindowManager.NextWindow(w))
        windows.push_back(w);
    for (HWND w : windows) {
        if (done.count(w) || !IsWindow(w))
            continue;
        TBaseDlg* dialog = WindowManager.FindDialog(w);
        if (!dialog)
            continue;
        bool refresh = false;
        if (dialog->GetKind() == DLG_KIND_EDIT) {
            auto* form = dynamic_cast<TEditDlg*>(dialog);
            TEntity* f = form && form->GetRecord() ? form->GetRecord()->GetEntity() : nullptr;
            refresh = f && (entity_->HasDependentEntity(f) || ShowsListOf(f, entity_) || RefreshesThrough(f, entity_));
        } else if (auto* view = dynamic_cast<TViewDlg*>(dialog)) {
            TDBRecord* parent = view->GetParentRecord();
            refresh = parent ? HasWithEntity(parent->GetEntity(), entity_) : view->GetListEntity() == entity_;
        } else if (auto* lookup = dynamic_cast<TLookupDlg*>(dialog)) {
            refresh = lookup->GetRecord() && HasWithEntity(lookup->GetRecord()->GetEntity(), entity_);
        } else if (auto* find = dynamic_cast<TFindDlg*>(dialog)) {
            refresh = find->GetRecord() && HasWithEntity(find->GetRecord()->GetEntity(), entity_);
        }
        if (!refresh)
            continue;
        done.insert(w);
        SendMessageA(w, WM_COMMAND, IDC_FORM_REFRESH, 0);
    }
    if (--waveDepth == 0)
        done.clear();
}
