// The window manager: one fixed table of 100 entries that ties each managed dialog window to its object,
// records which window owns which dialog (closing a form closes the dialogs it opened), remembers where
// the focus was before a dialog opened, and lets the message loop offer every message to every open dialog.
//
// An entry goes free -> reserved (an opening operation fills owner, modal flag, key, object and focus) ->
// occupied (the dialog's procedure registers its window on WM_INITDIALOG) -> free (it unregisters on
// WM_DESTROY).  Only occupied entries answer look-ups, so a reservation whose window never came, or an
// entry whose window was destroyed behind the table's back, is never handed out as a dialog.
#pragma once

#include <windows.h>

#include <cstdint>

class TBaseDlg;
class TEditDlg;
struct TEntity;

struct TManagedWindow {
    HWND window;      // null while free or only reserved
    HWND owner;       // the window on whose behalf the dialog opened; null in a free entry
    int32_t modal;    // 1 for a modal run
    int32_t key;      // chosen by the opener; the page index for pages of a multi-page form
    TBaseDlg* dialog; // not owned
    HWND focusBefore;
};

class TWindowManager {
public:
    static constexpr int CAPACITY = 100;

    // Modeless: the window is a window of the main window whatever `parent` is; the ownership between
    // dialogs lives in the table.  Null when no entry was free or the window was not created.
    HWND CreateModeless(TBaseDlg* dialog, const char* resourceName, HWND parent, int key);
    HWND CreateModelessIndirect(TBaseDlg* dialog, HGLOBAL dialogTemplate, HWND parent, int key);
    // Modal runs with `parent` as the parent window; the dialog's result, or 0 when no entry was free.
    INT_PTR DoModal(TBaseDlg* dialog, const char* resourceName, HWND parent, int key, LPARAM initParam);
    INT_PTR DoModalIndirect(TBaseDlg* dialog, HGLOBAL dialogTemplate, HWND parent, int key);
    // Opens the entity form from the generated template "Edit_<entity>", else the dialog resource of that
    // name, after the PIN keypad for a protected entity.  When nothing opens, the form and its record are
    // deleted here (the form's procedure deletes them once a window has held the form).
    HWND OpenEntityForm(TEditDlg* form, HWND parent, int key);
    INT_PTR OpenEntityFormModal(TEditDlg* form, HWND parent, int key);

    // Stores the window in the entry just reserved for it.  Any other entry still naming this handle
    // belonged to a destroyed window (handles are reused) and is freed first.
    void RegisterWindow(HWND window);
    // Frees every entry of this window.
    void UnregisterWindow(HWND window);
    // Destroys every dialog this window owns (which close theirs in turn).
    void CloseOwnedDialogs(HWND owner);
    // A closing dialog that has the activation hands it back: to the window that was active before it (the
    // last one the user worked in, still open and usable), at the control that had the focus when the dialog
    // opened when that lies in it; without such a window, to where the focus was when the dialog opened,
    // else to the main window.  A dialog closing while another window is active leaves the focus there.
    void RestoreFocus(HWND window);
    // Notes that a window of the program became the active one (a managed dialog, or the main window), so
    // that a dialog closing later can hand the activation back to the window that had it before.
    void NoteActivation(HWND window, WPARAM activateState);
    // The window the activation goes back to when `window` closes: the most recently active window still
    // open, visible and enabled that does not close with it; null when there is none.
    HWND ActiveBefore(HWND window) const;

    TBaseDlg* FindDialog(HWND window) const;
    HWND GetOwner(HWND window) const;
    int32_t GetKey(HWND window) const;
    int32_t IsModal(HWND window) const;
    HWND FindWindowOf(const TBaseDlg* dialog, int key) const;
    HWND FirstWindow() const;
    HWND NextWindow(HWND window) const;
    int IsManagedDialogMessage(MSG* message);

    // The first free entry, or -1 after the box "No more dialog boxes could be opened".
    int FreeSlot();
    // Reserves the first free entry for a window about to be created (the box and -1 when none is free).
    int Reserve(HWND owner, int modal, int key, TBaseDlg* dialog);
    // Frees a reservation whose window was not created (or never registers, as page windows).
    void ReleaseReservation(int slot);
    int CountOpen() const;
    int Capacity() const { return CAPACITY; }

    // Test support: every entry free.
    void Clear();

private:
    int Find(HWND window) const;
    // Whether `window` is `closing` or a dialog it owns (through the table), which closes with it.
    bool ClosesWith(HWND window, HWND closing) const;
    // The owner a dialog opened from `parent` gets: the form window of a multi-page form's tab control or
    // pages, else the parent itself.
    static HWND OwnerFor(HWND parent);
    // One opening's reservation, released again when its window never registers.
    struct TOpening;
    // Creates a modeless dialog from a template, else from a resource; `*registered` (when given) tells
    // whether the dialog's window registered, that is whether its procedure took charge of the object.
    HWND OpenModeless(TBaseDlg* dialog, const char* resourceName, HGLOBAL dialogTemplate, HWND parent,
                      int key, int* registered);

    TManagedWindow entries_[CAPACITY] = {};
    // How many windows each entry has received: an opening compares it to learn whether its window came.
    uint32_t registrations_[CAPACITY] = {};
    // The program's windows in the order they were last active, the latest first (the dialogs of the table
    // and the main window; a window that went is skipped and dropped when the order is next written).
    HWND activeOrder_[CAPACITY + 1] = {};

    friend struct TOpening;
};

extern TWindowManager WindowManager;

namespace korvel {
// Whether the user may go on with the rows of `entity`: at once for an entity without PIN protection,
// else only when the PIN keypad (modal, owned by `parent`) accepted the security PIN.  Asked before a form
// of the entity opens, before another form lists its rows (its view of related rows, its look-up), and
// before a list deletes one of its rows without opening its form.
bool EntityPinAccepted(const TEntity* entity, HWND parent);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
