// The entity form's relationship lists and related records: the list views of related records with their
// Add, Edit and Delete buttons, and the buttons that view, look up or open related records, expand a field
// or browse for a file name.
#include "editdlg.h"

#include <commdlg.h>

#include <cstdio>
#include <string>

#include "asciitext.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "formoptions.h"
#include "expanddlg.h"
#include "formsglobals.h"
#include "listdlg.h"
#include "reclist.h"
#include "reclistbox.h"
#include "recordfactory.h"
#include "recordtx.h"
#include "seams.h"
#include "sqlconnection.h"
#include "tabpages.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

// Size in bytes of BrowseFile's stack buffer, terminating null included; GetWindowTextA cuts off
// longer control text.
constexpr int VALUE_TEXT_MAX = 8192;

// The related record's link values: every attribute of the related entity that points back through the
// relationship's reverse takes the form record's value of the attribute it names.
void SetLinkValues(TRelationship& rel, TDBRecord* form, TDBRecord* related) {
    TEntity* with = rel.withentity;
    if (!with)
        return;
    for (int i = 0; i < with->attributecount; i++) {
        TAttribute& attr = with->attributes[i];
        // The match is by pointer: foreignrel must be the same relationship object as rel.reverse.
        // Testing rel.reverse first keeps attributes without a foreign relationship from matching
        // a relationship without a reverse, as both would be null. The value is set by index in
        // the related entity but fetched by name, because the form's record has its own attribute
        // order.
        if (rel.reverse && attr.foreignrel == rel.reverse && attr.primattr)
            related->SetValue(i, form->GetValue(attr.primattr->name));
    }
}

// Control ids run on from a base, one per relationship or attribute, so id base + 2 gives index 2.
// LOWORD drops the notification code in the high word. The result is not range-checked here and is
// negative for an id below the base.
int RelationIndex(WPARAM wParam, int base) {
    return LOWORD(wParam) - base;
}

} // namespace

void TEditDlg::CreateRelationLists() {
    for (int k = 0; k < entity_->relationshipcount; k++) {
        // Skipping slots already filled makes a repeat call add only the lists still missing,
        // without replacing a live box.
        if (!IsListRelationship(k) || relationLists_[k])
            continue;
        HWND list = RelationControl(k, IDC_REL_LIST + k);
        if (!list)
            continue;
        auto* box = new TViewRecListBox(list, &entity_->relationships[k], record_, nullptr);
        relationLists_[k] = box;
        if (HWND count = RelationControl(k, IDC_REL_COUNT + k))
            SetWindowTextA(count, box->StatusText().c_str());
        if (IsPaged())
            box->SetSelectionMark(0);
    }
}

void TEditDlg::RefreshRelationLists(HWND) {
    for (int k = 0; k < entity_->relationshipcount; k++) {
        // The cast yields null both for an empty slot and for a box of another kind, so one test
        // skips the two cases.
        auto* box = dynamic_cast<TPartialRecListBox*>(relationLists_[k]);
        if (!box)
            continue;
        // The requery comes before StatusText, so the count beside the list describes the new
        // rows.
        box->Requery();
        if (HWND count = RelationControl(k, IDC_REL_COUNT + k))
            SetWindowTextA(count, box->StatusText().c_str());
    }
}

INT_PTR TEditDlg::OnListFocus(HWND, UINT, WPARAM wParam, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    int k = RelationIndex(wParam, IDC_REL_LIST);
    // An id outside the entity's relationships returns 0 and leaves the status text alone; 1 is
    // returned only once the text has been set.
    if (k < 0 || k >= entity_->relationshipcount)
        return 0;
    SetStatusText("List of %s for this particular %s (use buttons to right of list box)",
                  entity_->relationships[k].caption ? entity_->relationships[k].caption : "",
                  entity_->caption ? entity_->caption : "");
    return 1;
}

// Gate for Add, Edit and View, which need a main record to relate to. LookupRelated and OpenToOne
// call ReadRecord instead.
bool TEditDlg::MainRecordExists() {
    if (record_->Exists())
        return true;
    Ask("You have not yet found/stored the main record.\nYou should do this first.", MB_OK | MB_ICONWARNING);
    return false;
}

bool TEditDlg::RelatedPinGiven(const TEntity* related, HWND window) {
    // When the form's own entity is protected, its PIN was already needed to open this form, so
    // the short circuit avoids asking a second time.
    return entity_->pinprotected || EntityPinAccepted(related, window);
}

INT_PTR TEditDlg::AddRelated(HWND window, UINT, WPARAM wParam, LPARAM) {
    int k = RelationIndex(wParam, IDC_REL_ADD);
    TRelationship& rel = entity_->relationships[k];
    if (!rel.withentity || !MainRecordExists())
        return 1;
    TDBRecord* related = CreateDBRecord(rel.withentity->name);
    // The links are filled in before the form is created, so the new record starts out tied to the
    // record on this form.
    SetLinkValues(rel, record_, related);
    TEditDlg* form = CreateChildEditDlg(related, &rel, record_, relationLists_[k], 0);
    // This form is minimized only when the child form did open; otherwise it stays in view.
    if (WindowManager.OpenEntityForm(form, window, 0))
        ShowWindow(Window() ? Window() : window, SW_MINIMIZE);
    return 1;
}

INT_PTR TEditDlg::EditRelated(HWND window, UINT, WPARAM wParam, LPARAM) {
    int k = RelationIndex(wParam, IDC_REL_EDIT);
    if (k < 0 || k >= entity_->relationshipcount)
        return 1;
    TRelationship& rel = entity_->relationships[k];
    if (!rel.withentity || !MainRecordExists())
        return 1;
    TDBRecord* related = CreateDBRecord(rel.withentity->name);
    TDBRecord* selected = relationLists_[k] ? relationLists_[k]->SelectedRow() : nullptr;
    // The selected row is copied, so the child form works on a record of its own and not on the
    // list's row. With no list or no selection, only the link values are filled in.
    if (selected)
        related->CopyValues(selected);
    else
        SetLinkValues(rel, record_, related);
    TEditDlg* form = CreateChildEditDlg(related, &rel, record_, relationLists_[k], 1);
    if (WindowManager.OpenEntityForm(form, window, 0))
        ShowWindow(Window() ? Window() : window, SW_MINIMIZE);
    return 1;
}

INT_PTR TEditDlg::DeleteRelated(HWND window, UINT, WPARAM wParam, LPARAM) {
    int k = RelationIndex(wParam, IDC_REL_DELETE);
    TRelationship& rel = entity_->relationships[k];
    // No is the default button, and any answer but Yes keeps the row. With Prompt_Before_Delete
    // off the question is skipped.
    if (Prompt_Before_Delete &&
        AppMessageBox(window, "Do you wish to delete this record?",
                      rel.withentity && rel.withentity->caption ? rel.withentity->caption : "",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 1;
    TDBRecord* row = relationLists_[k] ? relationLists_[k]->SelectedRow() : nullptr;
    if (!row)
        return 1;
    // A protected entity's rows go only with the security PIN, as its form opens only with it.
    if (!RelatedPinGiven(rel.withentity, window))
        return 1;
    if (DataModel.transactions) {
        // The lock clause is set only around the delete and cleared before the outcome is handled.
        // A failed commit is turned into status 102 on the row, and a failed delete leaves its own
        // status there, so the check after both branches reports either one.
        TRecordTransaction unit;
        row->SetLockForUpdate(USE_FOR_UPDATE_CLAUSE);
        row->Delete(0);
        row->SetLockForUpdate(0);
        if (row->IsOk()) {
            if (!unit.Commit())
                row->SetStatusWithName(102, unit.Connection()->GetErrorMessage());
        } else {
            unit.Rollback();
        }
    } else {
        row->Delete(0);
    }
    if (row->GetStatus() != 0) {
        AppMessageBox(window, RecordErrorStatus.GetMessage(), "Deletion failed", MB_OK | MB_ICONWARNING);
        return 1;
    }
    // Refresh rereads the form's record, requeries its relationship lists and notifies dependent
    // windows. The row came from one of those lists, so it must not be used after this call.
    Refresh(Window() ? Window() : window, WM_COMMAND, IDC_FORM_REFRESH, 0);
    return 1;
}

INT_PTR TEditDlg::ViewRelated(HWND window, UINT, WPARAM wParam, LPARAM) {
    int k = RelationIndex(wParam, IDC_REL_VIEW);
    TRelationship& rel = entity_->relationships[k];
    if (!rel.withentity || !MainRecordExists())
        return 1;
    auto* list = new TDBRecList(rel.withentity->name);
    list->SelectRelated(rel.name, record_);
    // Fetching rows 0 and 1 is enough to tell the cases apart: no row gives a message, one row
    // opens its form directly, and two or more go on to the list dialog.
    if (Skip_List_Box_If_Single_View) {
        TDBRecord* first = list->GetRow(0);
        if (!first) {
            SetMessageLine("Related record(s) not found");
            delete list;
            return 1;
        }
        if (!list->GetRow(1)) {
            TDBRecord* related = CreateDBRecord(rel.withentity->name);
            // The values must be copied before the list is deleted, because the row belongs to the
            // list.
            related->CopyValues(first);
            delete list;
            WindowManager.OpenEntityForm(CreateChildEditDlg(related, &rel, record_, nullptr, 1), window, 0);
            return 1;
        }
    }
    // The list shows the rows as their own form would (the users' passwords among them): a protected
    // entity's rows are listed only with the security PIN.  A single row opens its form, which asks it.
    if (!RelatedPinGiven(rel.withentity, window)) {
        // Ownership has not passed to the view dialog yet, so a refused PIN has to free the list
        // here.
        delete list;
        return 1;
    }
    // The view dialog owns the list from now on.
    OpenViewDialog(window, &rel, record_, list);
    return 1;
}

INT_PTR TEditDlg::LookupRelated(HWND window, UINT, WPARAM wParam, LPARAM) {
    int k = RelationIndex(wParam, IDC_REL_LOOKUP);
    if (!ReadRecord())
        return 1;
    // The lookup lists the related entity's rows: a protected one's only with the security PIN.
    TRelationship& rel = entity_->relationships[k];
    if (!RelatedPinGiven(rel.withentity, window))
        return 1;
    OpenLookupDialog(window, &rel, record_);
    return 1;
}

INT_PTR TEditDlg::OpenToOne(HWND window, UINT, WPARAM wParam, LPARAM) {
    int k = RelationIndex(wParam, IDC_REL_OPEN);
    TRelationship& rel = entity_->relationships[k];
    if (!rel.withentity || !ReadRecord())
        return 1;
    TDBRecord* related = CreateDBRecord(rel.withentity->name);
    // The reverse direction of SetLinkValues: here the form's entity holds the foreign attributes,
    // and their values become the key by which the related record is read.
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (attr.foreignrel == &rel && attr.primattr)
            related->SetValue(attr.primattr->name, record_->GetCalculatedValue(i));
    }
    related->Read();
    int loaded = 1;
    // Any failed read, not just a missing record, clears the related record and opens its form
    // with loaded set to 0.
    if (!related->IsOk()) {
        related->Reset();
        loaded = 0;
    }
    WindowManager.OpenEntityForm(CreateChildEditDlg(related, &rel, related, nullptr, loaded), window, 0);
    return 1;
}

INT_PTR TEditDlg::ExpandField(HWND window, UINT, WPARAM wParam, LPARAM) {
    int i = RelationIndex(wParam, IDC_ATTR_EXPAND);
    // Without a value control at that index the button does nothing.
    if (HWND control = GetDlgItem(window, IDC_ATTR_VALUE + i))
        RunExpandDialog(window, control, &entity_->attributes[i]);
    return 1;
}

INT_PTR TEditDlg::BrowseFile(HWND window, UINT, WPARAM wParam, LPARAM) {
    int i = RelationIndex(wParam, IDC_ATTR_BROWSE);
    HWND control = GetDlgItem(window, IDC_ATTR_VALUE + i);
    // The buffer works both ways: it offers the control's current text as the initial name and
    // receives the chosen one. It starts empty for the case where there is no control.
    char name[VALUE_TEXT_MAX] = "";
    if (control)
        GetWindowTextA(control, name, sizeof name);
    OPENFILENAMEA* dialog =
        NewOpenFileName(window, "All Files(*.*)|*.*||",
                        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, name, sizeof name, "Select a file");
    // A false result means either cancel or failure. CommDlgExtendedError returns 0 after a
    // cancel, so closing the dialog shows no warning.
    if (GetOpenFileNameA(dialog)) {
        for (char* c = name; *c; c++)
            *c = AsciiLower(*c);
        if (control)
            SetWindowTextA(control, name);
    } else if (DWORD error = CommDlgExtendedError()) {
        // The longest text, with an 11-character number, takes 26 characters plus the null, well
        // within 64.
        char text[64];
        std::snprintf(text, sizeof text, "Error %ld returned", static_cast<long>(error));
        AppMessageBox(window, text, "WARNING", MB_OK | MB_ICONSTOP);
    }
    // Reached on every outcome; the structure refers to the local name buffer, so it must not
    // outlive this call.
    delete dialog;
    return 1;
}
