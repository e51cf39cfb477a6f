#include "windowmanager.h"

#include <string>

#include "basedlg.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "formgen.h"
#include "pinpad.h"
#include "seams.h"
#include "foundationglobals_win.h"
#include "formsglobals.h"
#include "tabpages.h"
#include "workarea_win.h"

TWindowManager WindowManager;

bool korvel::EntityPinAccepted(const TEntity* entity, HWND parent) {
    if (!entity || !entity->pinprotected)
        return true;
    return DialogBoxParamA(AppInstance, "ENTERPIN", parent, EnterPinDlgProc, 0) > 0;
}

// One opening operation: the entry it reserved, and how many windows that entry had registered before, so
// that the opening learns whether its dialog's procedure took charge of the object.
struct TWindowManager::TOpening {
    TWindowManager* manager;
    int slot;
    uint32_t registrationsBefore;

    TOpening(TWindowManager* m, HWND parent, int modal, int key, TBaseDlg* dialog)
        : manager(m), slot(m->Reserve(OwnerFor(parent), modal, key, dialog)),
          registrationsBefore(slot >= 0 ? m->registrations_[slot] : 0) {}
    ~TOpening() {
        // A window that never registered leaves no reservation behind with its object in it.
        if (slot >= 0 && !Registered())
            manager->ReleaseReservation(slot);
    }
    bool Registered() const { return slot >= 0 && manager->registrations_[slot] != registrationsBefore; }
    TOpening(const TOpening&) = delete;
    TOpening& operator=(const TOpening&) = delete;
};

namespace {
// The creation parameter of every managed dialog: the object, which the dialog host attaches to the window.
LPARAM Host(TBaseDlg* dialog) {
    return reinterpret_cast<LPARAM>(static_cast<korvel::TDialogHost*>(dialog));
}

// Whether another visible managed window has its top-left corner where this one has.
bool CoversATwin(const TWindowManager& manager, HWND window) {
    RECT mine;
    GetWindowRect(window, &mine);
    for (HWND other = manager.FirstWindow(); other; other = manager.NextWindow(other)) {
        RECT place;
        if (other != window && IsWindowVisible(other) && GetWindowRect(other, &place) &&
            place.left == mine.left && place.top == mine.top)
            return true;
    }
    return false;
}

// A second copy of a dialog (the menu's EDIT opens a new form each time, as does a tool button) would open
// exactly over the first and hide it: it steps down and right by a caption's height past every managed
// window at its place, staying on the work area.
void StepPastTwins(const TWindowManager& manager, HWND window) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME);
    for (int n = 0; n < TWindowManager::CAPACITY && CoversATwin(manager, window); ++n) {
        RECT place;
        GetWindowRect(window, &place);
        SetWindowPos(window, nullptr, place.left + step, place.top + step, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT moved;
        GetWindowRect(window, &moved);
        KeepOnWorkArea(window);
        RECT kept;
        GetWindowRect(window, &kept);
        if (kept.left != moved.left || kept.top != moved.top)
            break; // against the work area's edge: no further step would change its place
    }
}
} // namespace

HWND TWindowManager::OwnerFor(HWND parent) {
    if (TTabPages* pages = TabPagesOf(parent))
        return pages->formWindow;
    return parent;
}

int TWindowManager::FreeSlot() {
    for (int n = 0; n < CAPACITY; n++)
        if (!entries_[n].window)
            return n;
    AppMessageBox(nullptr, "No more dialog boxes could be opened", "Application Window Manager",
                  AppBoxOk | AppBoxIconWarning);
    return -1;
}

int TWindowManager::Reserve(HWND owner, int modal, int key, TBaseDlg* dialog) {
    int slot = FreeSlot();
    if (slot >= 0)
        entries_[slot] = {nullptr, owner, modal, key, dialog, GetFocus()};
    return slot;
}

void TWindowManager::ReleaseReservation(int slot) {
    if (slot >= 0 && slot < CAPACITY && !entries_[slot].window)
        entries_[slot] = {};
}

HWND TWindowManager::OpenModeless(TBaseDlg* dialog, const char* resourceName, HGLOBAL dialogTemplate,
                                  HWND parent, int key, int* registered) {
    TOpening opening(this, parent, 0, key, dialog);
    if (opening.slot < 0 || (!resourceName && !dialogTemplate))
        return nullptr;
    HWND window;
    if (dialogTemplate) {
        auto* locked = static_cast<const DLGTEMPLATE*>(GlobalLock(dialogTemplate));
        window = CreateDialogIndirectParamA(AppInstance, locked, MainWindow, dialog->GetDialogProc(),
                                            Host(dialog));
        GlobalUnlock(dialogTemplate);
    } else {
        window =
            CreateDialogParamA(AppInstance, resourceName, MainWindow, dialog->GetDialogProc(), Host(dialog));
    }
    if (registered)
        *registered = opening.Registered() ? 1 : 0;
    if (window && opening.Registered())
        StepPastTwins(*this, window);
    return window;
}

HWND TWindowManager::CreateModeless(TBaseDlg* dialog, const char* resourceName, HWND parent, int key) {
    return OpenModeless(dialog, resourceName, nullptr, parent, key, nullptr);
}

HWND TWindowManager::CreateModelessIndirect(TBaseDlg* dialog, HGLOBAL dialogTemplate, HWND parent, int key) {
    return OpenModeless(dialog, nullptr, dialogTemplate, parent, key, nullptr);
}

INT_PTR TWindowManager::DoModal(TBaseDlg* dialog, const char* resourceName, HWND parent, int key,
                                LPARAM initParam) {
    TOpening opening(this, parent, 1, key, dialog);
    if (opening.slot < 0)
        return 0;
    dialog->SetInitParam(initParam);
    INT_PTR result =
        DialogBoxParamA(AppInstance, resourceName, parent, dialog->GetDialogProc(), Host(dialog));
    dialog->SetInitParam(0);
    return result;
}

INT_PTR TWindowManager::DoModalIndirect(TBaseDlg* dialog, HGLOBAL dialogTemplate, HWND parent, int key) {
    TOpening opening(this, parent, 1, key, dialog);
    if (opening.slot < 0 || !dialogTemplate)
        return 0;
    auto* locked = static_cast<const DLGTEMPLATE*>(GlobalLock(dialogTemplate));
    INT_PTR result =
        DialogBoxIndirectParamA(AppInstance, locked, parent, dialog->GetDialogProc(), Host(dialog));
    GlobalUnlock(dialogTemplate);
    return result;
}

namespace {

// The form's template name; an entity name of any length (the model does not limit it) is kept whole.
std::string FormTemplateName(TEditDlg* form) {
    return std::string("Edit_") + form->GetRecord()->GetEntity()->name;
}

bool PinAccepted(TEditDlg* form, HWND parent) {
    return EntityPinAccepted(form->GetRecord()->GetEntity(), parent);
}

void DeleteForm(TEditDlg* form) {
    delete form->GetRecord();
    delete form;
}

} // namespace

HWND TWindowManager::OpenEntityForm(TEditDlg* form, HWND parent, int key) {
    if (!PinAccepted(form, parent)) {
        DeleteForm(form);
        return nullptr;
    }
    std::string name = FormTemplateName(form);
    HGLOBAL generated = FindFormTemplate(name.c_str());
    int registered = 0;
    HWND window = OpenModeless(form, generated ? nullptr : name.c_str(), generated, parent, key, &registered);
    // Once a window held the form, its procedure deletes it on WM_DESTROY; otherwise nothing did.
    if (!window && !registered)
        DeleteForm(form);
    return window;
}

INT_PTR TWindowManager::OpenEntityFormModal(TEditDlg* form, HWND parent, int key) {
    if (!PinAccepted(form, parent)) {
        DeleteForm(form);
        return 0;
    }
    std::string name = FormTemplateName(form);
    INT_PTR result;
    if (HGLOBAL generated = FindFormTemplate(name.c_str()))
        result = DoModalIndirect(form, generated, parent, key);
    else
        result = DoModal(form, name.c_str(), parent, key, 0);
    // A modal dialog's object belongs to the code that ran it: the form's procedure leaves it alone.
    DeleteForm(form);
    return result;
}

void TWindowManager::RegisterWindow(HWND window) {
    if (!window)
        return;
    UnregisterWindow(window);
    for (TManagedWindow& entry : entries_) {
        if (entry.owner && !entry.window) {
            entry.window = window;
            registrations_[&entry - entries_]++;
            return;
        }
    }
}

void TWindowManager::UnregisterWindow(HWND window) {
    if (!window)
        return;
    for (TManagedWindow& entry : entries_)
        if (entry.window == window)
            entry = {};
}

void TWindowManager::CloseOwnedDialogs(HWND owner) {
    if (!owner)
        return;
    // Destroying a dialog changes the table (it unregisters, and closes its own dialogs): the scan goes on
    // over the changed table.
    for (TManagedWindow& entry : entries_)
        if (entry.window && entry.owner == owner)
            DestroyWindow(entry.window);
}

void TWindowManager::NoteActivation(HWND window, WPARAM activateState) {
    if (!window || LOWORD(activateState) == WA_INACTIVE)
        return;
    // The window moves to the front; windows that went are dropped as the order is written again.
    HWND kept[CAPACITY + 1] = {window};
    int count = 1;
    for (HWND earlier : activeOrder_)
        if (earlier && earlier != window && IsWindow(earlier) && count < CAPACITY + 1)
            kept[count++] = earlier;
    for (int n = 0; n < CAPACITY + 1; n++)
        activeOrder_[n] = kept[n];
}

bool TWindowManager::ClosesWith(HWND window, HWND closing) const {
    // The ownership in the table is a tree of at most CAPACITY entries: the walk up ends.
    for (int depth = 0; window && depth <= CAPACITY; depth++) {
        if (window == closing)
            return true;
        int n = Find(window);
        window = n < 0 ? nullptr : entries_[n].owner;
    }
    return false;
}

HWND TWindowManager::ActiveBefore(HWND window) const {
    for (HWND earlier : activeOrder_)
        if (earlier && IsWindow(earlier) && IsWindowVisible(earlier) && IsWindowEnabled(earlier) &&
            !ClosesWith(earlier, window))
            return earlier;
    return nullptr;
}

void TWindowManager::RestoreFocus(HWND window) {
    int n = Find(window);
    if (n < 0)
        return;
    const TManagedWindow& entry = entries_[n];
    // A modal dialog's owner is disabled under it and gets the activation back from the dialog's own end.
    if (entry.modal) {
        SetFocus(entry.focusBefore && IsWindow(entry.focusBefore) ? entry.focusBefore : MainWindow);
        return;
    }
    // Another window has the activation (the dialog is closed from elsewhere): the user works there.
    HWND active = GetActiveWindow();
    if (active && active != window && !IsChild(window, active) && !ClosesWith(active, window))
        return;
    HWND focusBefore = entry.focusBefore && IsWindow(entry.focusBefore) ? entry.focusBefore : nullptr;
    if (entry.owner != MainWindow && IsIconic(entry.owner))
        ShowWindow(entry.owner, SW_RESTORE);
    if (HWND before = ActiveBefore(window)) {
        if (focusBefore && (focusBefore == before || IsChild(before, focusBefore))) {
            SetFocus(focusBefore);
            return;
        }
        // Activated, a dialog gives the focus to the control that had it when it was left.
        if (IsIconic(before))
            ShowWindow(before, SW_RESTORE);
        SetActiveWindow(before);
        return;
    }
    SetFocus(focusBefore ? focusBefore : MainWindow);
}

int TWindowManager::Find(HWND window) const {
    if (!window)
        return -1;
    for (int n = 0; n < CAPACITY; n++)
        if (entries_[n].window == window)
            return n;
    return -1;
}

TBaseDlg* TWindowManager::FindDialog(HWND window) const {
    int n = Find(window);
    return n < 0 ? nullptr : entries_[n].dialog;
}

HWND TWindowManager::GetOwner(HWND window) const {
    int n = Find(window);
    return n < 0 ? nullptr : entries_[n].owner;
}

int32_t TWindowManager::GetKey(HWND window) const {
    int n = Find(window);
    return n < 0 ? 0 : entries_[n].key;
}

int32_t TWindowManager::IsModal(HWND window) const {
    int n = Find(window);
    return n < 0 ? 0 : entries_[n].modal;
}

HWND TWindowManager::FindWindowOf(const TBaseDlg* dialog, int key) const {
    for (const TManagedWindow& entry : entries_)
        if (entry.window && entry.dialog == dialog && entry.key == key)
            return entry.window;
    return nullptr;
}

HWND TWindowManager::FirstWindow() const {
    for (const TManagedWindow& entry : entries_)
        if (entry.window)
            return entry.window;
    return nullptr;
}

HWND TWindowManager::NextWindow(HWND window) const {
    int n = Find(window);
    if (n < 0)
        return nullptr;
    for (int m = n + 1; m < CAPACITY; m++)
        if (entries_[m].window)
            return entries_[m].window;
    return nullptr;
}

int TWindowManager::IsManagedDialogMessage(MSG* message) {
    for (const TManagedWindow& entry : entries_)
        if (entry.window && IsWindow(entry.window) && IsDialogMessageA(entry.window, message))
            return 1;
    return 0;
}

int TWindowManager::CountOpen() const {
    int count = 0;
    for (const TManagedWindow& entry : entries_)
        if (entry.window)
            count++;
    return count;
}

void TWindowManager::Clear() {
    for (TManagedWindow& entry : entries_)
        entry = {};
}
