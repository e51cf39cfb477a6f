// The entity form: the data-entry dialog of one entity, bound to the one record it owns.  This is its
// frame: construction, the record it shows, and a life cycle in the window manager's table (registered
// while its window lives; the window's destruction deletes the record and, for a modeless form, the form).
#pragma once

#include <windows.h>

#include <cstdint>

#include "basedlg.h"

class TDBRecord;
class TRecListBox;
struct TEntity;
struct TRelationship;

class TEditDlg : public TBaseDlg {
public:
    // A form for a record the caller hands over (loaded 0: a new record, 1: a record to show).
    TEditDlg(TDBRecord* record, int32_t loaded);
    // The same for a form opened from another form or list (the list box may be null).
    TEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
             TRecListBox* parentListBox, int32_t loaded);
    ~TEditDlg() override;
    void Reserved1() override;

    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Closes the dialogs the form owns and deletes its record.
    INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Clears the status line, gives the focus back and destroys the window.
    INT_PTR OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual TDBRecord* GetRecord();
    virtual TRelationship* GetParentRelationship();

    // Operations other windows call on an open form (the find and lookup lists, the external runner).
    // Copies the row into the form's record, recalculates, shows it and refreshes the relationship lists.
    virtual void LoadRecord(TDBRecord* row);
    // Recalculates the record and shows it; with the flag the relationship lists are requeried too.
    virtual void Recalculate(HWND window, int32_t refreshLists);
    virtual void FocusFirstField(HWND window);
    virtual void OnRecordShown(HWND window, int32_t flag);
    // 0: a record shown as read or found; 1: a new record being typed; 2: a new or reset record.
    virtual void SetStoreState(HWND window, int32_t state);

    // The outside commands of the form (formcommands_win.cpp): the Print button, the "->" buttons of
    // fields, the RUN buttons and the external runner's acknowledgement.  Each returns 1.
    virtual INT_PTR PrintScreen(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR RunFieldCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR RunButtonCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnRunnerAck(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The record to the controls and back (nothing without a window); ReadRecord returns 0 when the
    // controls hold a value the record refuses, and its callers then stop.
    virtual void ShowRecord();
    virtual int32_t ReadRecord();
    virtual void RefreshRelationLists(HWND window);
    // Refreshes the other open windows that show this entity or depend on it.
    virtual void NotifyDependents();

protected:
    // A modeless form goes with its window.
    bool DeletedWithWindow() override { return true; }

    int32_t currentPage_ = -1;
    TDBRecord* record_;
    TEntity* entity_;
    TRelationship* parentRelationship_ = nullptr;
    TDBRecord* parentRecord_ = nullptr;
    TRecListBox* parentListBox_ = nullptr;
    int32_t parentRow_ = 0;
    TRecListBox** relationLists_ = nullptr;
    int32_t loaded_;
    int32_t storeState_ = 2;
    int32_t found_ = 0;
};

TEditDlg* CreateEditDlg(TDBRecord* record, int32_t loaded);
// A form opened from another form or list (the list box may be null).
TEditDlg* CreateChildEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
                             TRecListBox* parentListBox, int32_t loaded);
// The dialog procedure of entity forms (the same for every entity).
DLGPROC SelectEditDlgProc(const char* entityName);
INT_PTR CALLBACK EditDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The form's outside commands in its procedure: Print (104), the field commands (6000 + i), the RUN buttons
// (19500 to 19549) and the runner's "PRAXEL_ACK"; true (and the result) when the message was one of them.
bool RouteFormCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);
// The procedure of each page window of a multi-page form.
INT_PTR CALLBACK EditPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
