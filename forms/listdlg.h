// The list dialogs: a resizable window over an owner-data list view of records, with a message line and a
// row of buttons.  The view dialog lists all records of an entity or the children of one record; the lookup
// dialog offers the records a relationship of a form can point to and writes the chosen one's keys into the
// form; the find dialog lists what a form's Find matched and fills the form with the chosen row.
//
// Each dialog's procedure (ViewDlgProc, LookupDlgProc, FindDlgProc) routes the messages the base dialog
// does not (the buttons, the list's notifications, sizing) to the typed handlers here, and everything else
// on to the base dialog.  The objects go with their modeless windows; a modal run's object belongs to the
// code that ran it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "basedlg.h"

class TDBRecList;
class TDBRecord;
class TEditDlg;
class TPartialRecListBox;
class TRecListBox;
struct TEntity;
struct TRelationship;

// What the three list dialogs share: the list view over control 141, its minimum track size, the cell
// texts, the layout, the colours, the rights and the Add, Edit and Delete of a listed record.
class TRecListDlg : public TBaseDlg {
public:
    // Requeries the list and shows its status text in the message line; 1.
    virtual INT_PTR Refresh(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Add(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Edit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Deletes the highlighted record (after asking, with Prompt_Before_Delete), then refreshes; a failure
    // shows the record's error text in the box "Deletion failed" and keeps the row.
    virtual INT_PTR Delete(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // With field help on, the list's status-line text; 1 (0 with field help off).
    virtual INT_PTR OnListFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnListCacheHint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCtlColorStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The list view (null before initialisation and after destruction).
    TPartialRecListBox* GetListBox() { return listBox_; }
    // The entity of the listed records.
    TEntity* GetListEntity();
    int32_t MinTrackWidth() const { return minTrackWidth_; }
    int32_t MinTrackHeight() const { return minTrackHeight_; }

    // The routing the dialog procedures share (through the host, before the base dialog's): true (and the
    // procedure's result) when the message was one of the list dialog's own.
    bool Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

protected:
    TRecListDlg(int32_t kind, DLGPROC procedure, int32_t minWidth, int32_t minHeight);
    bool DeletedWithWindow() override { return true; }
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    bool OnRoute(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        return Route(Window(), message, wParam, lParam, result);
    }

    // A command by id (after the field-help notifications, which the base dialog routes): true when handled.
    virtual bool OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) = 0;
    // A double click in the list.
    virtual INT_PTR OnDoubleClick(HWND window) = 0;
    // The status-line help of the list and of a button (the empty text for unknown ids).
    virtual void ShowListHelp() = 0;
    virtual const char* ButtonHelp(int id) = 0;
    // The buttons of the bottom row, left to right, ending with 0.
    virtual const int* ButtonRow() = 0;
    // Whether the window is repainted at once after a layout.
    virtual bool RepaintAfterLayout() { return true; }
    // The form a new or highlighted record opens in (a child form of the parent in the view dialog).
    virtual TEditDlg* MakeForm(TDBRecord* record, int32_t loaded);
    // Fills a new record's foreign keys before the form opens (the view dialog's children).
    virtual void FillNewRecord(TDBRecord*) {}

    // Initialisation steps the three share.
    void SetMinimumTrackSize(HWND window);
    void ShowStatus(HWND window);
    // Enables Add and Edit by the store right, Delete by the delete right, when the program runs with a
    // login; `warn` lets the rights look-up warn a user without rights on the table.
    void ApplyRights(HWND window, TEntity* entity, int warn);
    void Layout(HWND window, int clientWidth, int clientHeight);
    // Opens the form on a new record of the listed entity, with the highlighted row's values when `copyRow`.
    INT_PTR OpenRecordForm(HWND window, int copyRow);

    int32_t minTrackWidth_;
    int32_t minTrackHeight_;
    TPartialRecListBox* listBox_ = nullptr;
};

class TViewDlg : public TRecListDlg {
public:
    // An entity-wide list (null, null, the entity's record list) or the children of a parent record
    // through a to-many relationship (relationship, parent, the list of SelectRelated).  The list is
    // handed to the list view, which owns it.
    TViewDlg(TRelationship* relationship, TDBRecord* parentRecord, TDBRecList* recordList);
    void Reserved1() override;
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    TDBRecord* GetParentRecord() { return parentRecord_; }
    virtual INT_PTR OutputRecords(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Destroys the window at once (the Close button).
    virtual INT_PTR CloseWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    INT_PTR OnDoubleClick(HWND window) override;
    void ShowListHelp() override;
    const char* ButtonHelp(int id) override;
    const int* ButtonRow() override;
    bool RepaintAfterLayout() override { return false; }
    TEditDlg* MakeForm(TDBRecord* record, int32_t loaded) override;
    void FillNewRecord(TDBRecord* record) override;

private:
    TRelationship* relationship_;
    TDBRecord* parentRecord_;
    TDBRecList* recordList_; // handed to the list view at initialisation
};

class TLookupDlg : public TRecListDlg {
public:
    // The form's relationship whose related records are listed, and the form's record (not owned).
    TLookupDlg(TRelationship* relationship, TDBRecord* record);
    void Reserved1() override;
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Writes the highlighted row's keys into the form's record and has the form recalculate and show it,
    // then closes (also without a row, changing nothing).
    INT_PTR OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    TDBRecord* GetRecord() { return record_; }

protected:
    bool OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    INT_PTR OnDoubleClick(HWND window) override;
    void ShowListHelp() override;
    const char* ButtonHelp(int id) override;
    const int* ButtonRow() override;

private:
    // Where the dialog opens: at the form's lookup button of the relationship (on its tab page).
    void PlaceAtLookupButton(HWND window);
    TRelationship* relationship_;
    TDBRecord* record_;
};

class TFindDlg : public TRecListDlg {
public:
    // The form's record (the example searched for, not owned) and the record list of the matches.
    TFindDlg(TDBRecord* record, TDBRecList* recordList);
    void Reserved1() override;
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Fills the owner form with the highlighted row, then closes.
    INT_PTR OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    TDBRecord* GetRecord() { return record_; }
    virtual INT_PTR OutputRecords(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    bool OnListCommand(HWND window, int id, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    INT_PTR OnDoubleClick(HWND window) override;
    void ShowListHelp() override;
    const char* ButtonHelp(int id) override;
    const int* ButtonRow() override;

private:
    TDBRecord* record_;
    TDBRecList* recordList_; // handed to the list view at initialisation
};

INT_PTR CALLBACK ViewDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK LookupDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FindDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// The openings, as the forms and the shell's VIEW command make them.  Each returns the dialog's window
// (null when it did not open; the dialog and its list are then deleted here).
// The view list, owned by `owner` (a form or the main window).
HWND OpenViewDialog(HWND owner, TRelationship* relationship, TDBRecord* parentRecord, TDBRecList* list);
// The find list beside the form that ran the Find.
HWND OpenFindDialog(HWND form, TDBRecord* record, TDBRecList* matches);
// The lookup of a form's relationship: modeless beside the form for lookup kind 3, else modal (null
// returned after the modal run).
HWND OpenLookupDialog(HWND form, TRelationship* relationship, TDBRecord* record);
} // namespace korvel

using namespace korvel;
