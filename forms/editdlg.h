// The entity form: the data-entry dialog of one entity, bound to the one record it owns.  It moves values
// between the record and its controls, finds by example, browses, stores, deletes and resets, shows the
// lists of related records, and refreshes the other open windows that show its entity after a change.
//
// The form lives in the window manager's table from its creation to its destruction; its window's
// destruction closes the dialogs it owns, deletes its record, and (a modeless form) the form itself.
// Every operation reports in the message line (control 140): cleared first, then a success text or the
// text of the failed record's error status; questions use message boxes captioned with the entity's caption.
#pragma once

#include <windows.h>

#include <cstdint>

#include "basedlg.h"

class TDBRecord;
class TDBRecList;
class TRecListBox;
struct TAttribute;
struct TEntity;
struct TRelationship;

class TEditDlg : public TBaseDlg {
public:
    // A form for a record the caller hands over (loaded 0: a new record, 1: a record to show).
    TEditDlg(TDBRecord* record, int32_t loaded);
    // The same for a form opened from another form or list (the list box may be null); the parent row is
    // the list box's selected row.
    TEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
             TRecListBox* parentListBox, int32_t loaded);
    // Deletes the relationship list views.
    ~TEditDlg() override;
    void Reserved1() override;

    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Closes the dialogs the form owns and deletes its record; 1.
    INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Help context 200 + the entity's index, and the attribute fonts; 1.
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Clears the status line, gives the focus back and destroys the window; 1.
    INT_PTR OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCtlColorStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Posts WM_CLOSE; 1.
    INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Opens the document of the model option "HELP:<entity>"; 1.
    virtual INT_PTR OnHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnImport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual TDBRecord* GetRecord();
    virtual TRelationship* GetParentRelationship();
    // A fresh record keeping (clear 0) or clearing (1) the values that survive a reset.
    virtual void NewRecord(int clear);
    // Copies the row into the form's record and shows it (the find dialog's choice).
    virtual void LoadRecord(TDBRecord* row);
    // The record's Recalculate, ShowRecord, and with `refreshLists` the relationship lists.
    virtual void Recalculate(HWND window, int refreshLists);
    // Focus to the first editable field of the main page, else to Save.
    virtual void FocusFirstField(HWND window);
    virtual void OnRecordShown(HWND window, int flag);
    // The store state; with "UPDATE:<entity>" = n... Save is enabled only while the record is not stored.
    virtual void SetStoreState(HWND window, int state);
    // Whether the model option "UPDATE:<entity>" begins with n: records are inserted, never updated.
    bool InsertOnly() const;
    // Save enabled as the user's rights allow, and for an insert-only entity only while the record shown
    // is not stored (opened, found, navigated to or just stored), on every path that shows a record.
    void ShowSaveAllowed(HWND window);
    virtual INT_PTR OnCtlColorEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR GetBackgroundBrush(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR ClosePage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The buttons.  Each takes the window that received the command and returns 1.
    virtual INT_PTR MoveFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR MovePrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR MoveNext(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR MoveLast(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Store(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Find(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Delete(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Reset(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR PrintScreen(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR Refresh(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR AddRelated(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR EditRelated(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR DeleteRelated(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR ViewRelated(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR LookupRelated(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OpenToOne(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR ExpandField(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR BrowseFile(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR RunFieldCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR RunButtonCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnRunnerAck(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnListCacheHint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnListItemChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnListFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Field events, as routed from the value controls.
    virtual INT_PTR OnFieldChanged(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnFieldLeave(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnFieldEnter(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnComboEditUpdate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnComboSelect(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnComboFocus(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Text limits, combo items and the disabled link to the parent, then the relationship list views.
    virtual void SetupPageControls(HWND window, int page);
    // First values for empty mandatory choice fields.
    virtual void ApplyDefaults();
    virtual void ResetKeepingKeys(int clear);
    // Fill the controls from the record / the record from the controls (every page on a paged form).
    virtual void RecordToControls(HWND window, int page);
    virtual int ControlsToRecord(HWND window, int page);
    virtual void ShowRecord();
    // The controls into the record; 1, and callers stop their operation on 0.
    virtual int ReadRecord();
    virtual void RefreshRelationLists(HWND window);
    // Refreshes every open window that shows this entity or depends on it.
    virtual void NotifyDependents();
    virtual void OnAfterChange(HWND window);
    // The automatic read of a record by its typed keys when the user enters field `attribute`.
    virtual void LookupByKey(int attribute);
    virtual void RecalcAfterField(int attribute);

    // The relationship list view k, or null.
    TRecListBox* RelationList(int k) const;
    int32_t GetStoreState() const { return storeState_; }
    int32_t GetFoundFlag() const { return found_; }

    // The routing of a page window of a multi-page form (EditPageProc).
    INT_PTR PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // A modeless form goes with its window.
    bool DeletedWithWindow() override { return true; }
    bool OnCommand(int id, int code, HWND control) override;
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Routing shared by the form window and its pages; `page` leaves out what a page does not route.
    INT_PTR RouteCommand(HWND window, WPARAM wParam, LPARAM lParam, bool page);
    INT_PTR RouteNotify(HWND window, NMHDR* header, bool page);
    INT_PTR RouteColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The value control (or any control) of an attribute's page: through the page container on a paged
    // form, in the form window otherwise.  Null when the control does not exist.
    HWND AttrControl(const TAttribute& attr, int id);
    // The control of a relationship's page.
    HWND RelationControl(int k, int id);
    bool IsPaged() const;
    void SetMessageLine(const char* text);
    // A box captioned with the entity's caption.
    int Ask(const char* text, unsigned type);
    // The show sequence after a successful read: Recalculate, ShowRecord, the relationship lists.
    void ShowSequence(HWND window);
    // Creates the list view of every list relationship (the end of SetupPageControls).
    void CreateRelationLists();
    // The relationship k has a list on the form.
    bool IsListRelationship(int k) const;
    // The attribute is the link to the parent record of a form opened through a relationship.
    bool IsParentLink(const TAttribute& attr) const;
    // The parent list box when it still exists (its window may have gone with its dialog meanwhile).
    TRecListBox* LiveParentList();
    // Moves to the row of the parent list box: direction 0 first, 1 previous, 2 next, 3 last.
    void MoveInList(HWND window, int direction);
    // Whether the record must exist for Add, Edit and View; shows the warning box when it does not.
    bool MainRecordExists();
    // Whether this form may list or delete rows of `related` (the entity of one of its relationships): at
    // once when that entity's form asks no security PIN or when this form's own did (it opened only with
    // the PIN, the same for every protected entity), else when the PIN keypad, owned by `window`, accepts
    // it now.
    bool RelatedPinGiven(const TEntity* related, HWND window);
    // One write attempt of Store or Delete, inside the model's transaction when the switch is on.
    void WriteAttempt(int operation, int cascade);

    int32_t currentPage_ = -1;
    TDBRecord* record_;
    TEntity* entity_;
    TRelationship* parentRelationship_ = nullptr;
    TDBRecord* parentRecord_ = nullptr;
    TRecListBox* parentListBox_ = nullptr;
    HWND parentListWindow_ = nullptr;
    int32_t parentRow_ = 0;
    TRecListBox** relationLists_ = nullptr;
    int32_t loaded_;
    int32_t storeState_ = 2;
    int32_t found_ = 0;
    // The user's rights let the form store (always without logins); read when the form opens.
    bool mayStore_ = true;
    // The record shown came from the database (opened, found, navigated to or stored): a Store that finds
    // it gone does not silently insert it again.
    int32_t fromDatabase_ = 0;
    // Set while the form fills its controls: the change notifications that follow are not the user's.
    bool showing_ = false;
    // Set to false by the destructor: an operation that pumps messages learns that the form went meanwhile.
    bool* alive_ = nullptr;
};

TEditDlg* CreateEditDlg(TDBRecord* record, int32_t loaded);
// A form opened from another form or list (the list box may be null).
TEditDlg* CreateChildEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
                             TRecListBox* parentListBox, int32_t loaded);
// The dialog procedure of entity forms (the same for every entity).
DLGPROC SelectEditDlgProc(const char* entityName);
INT_PTR CALLBACK EditDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of each page window of a multi-page form.
INT_PTR CALLBACK EditPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes and applies the attribute fonts of the window's page (the form window of a single-page form).
void CreateAttributeFonts(HWND window);
