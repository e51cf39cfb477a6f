/*
 * Ties a C++ object to a dialog window and routes the window's messages to the object's virtual
 * handlers. RunModal and Create pass `this` as the creation parameter, Attach stores it in a
 * window property at WM_INITDIALOG, and Proc looks it up for later messages. While Proc runs a
 * handler, a TBusy counts it in busy_; a close asked for through CloseWhenFree, or the deletion of
 * a window-owned object, waits until that count is back at zero. WM_NCDESTROY ends the link and
 * frees the owned GDI objects.
 */
#include "dialoghost_win.h"

#include "foundationglobals_win.h"
#include "programicon_win.h"

namespace korvel {

namespace {
// The window property that holds the object: a property rather than DWLP_USER, which stays free for the
// dialog's own use.
const char HostProperty[] = "KorvelDialogHost";

HINSTANCE InstanceOr(HINSTANCE instance) {
    return instance ? instance : AppInstance;
}
} // namespace

// A window that still exists loses its property first, so a later message finds no host in Of and
// gets FALSE instead of reaching a deleted object.
TDialogHost::~TDialogHost() {
    if (window_)
        RemovePropA(window_, HostProperty);
    ReleaseOwned();
}

INT_PTR TDialogHost::RunModal(HWND parent, const char* templateName, HINSTANCE instance) {
    return DialogBoxParamA(InstanceOr(instance), templateName, parent, Proc, reinterpret_cast<LPARAM>(this));
}

INT_PTR TDialogHost::RunModal(HWND parent, const DLGTEMPLATE* memoryTemplate, HINSTANCE instance) {
    return DialogBoxIndirectParamA(InstanceOr(instance), memoryTemplate, parent, Proc,
                                   reinterpret_cast<LPARAM>(this));
}

HWND TDialogHost::Create(HWND parent, const char* templateName, HINSTANCE instance) {
    return CreateDialogParamA(InstanceOr(instance), templateName, parent, Proc,
                              reinterpret_cast<LPARAM>(this));
}

HWND TDialogHost::Create(HWND parent, const DLGTEMPLATE* memoryTemplate, HINSTANCE instance) {
    return CreateDialogIndirectParamA(InstanceOr(instance), memoryTemplate, parent, Proc,
                                      reinterpret_cast<LPARAM>(this));
}

TDialogHost* TDialogHost::Of(HWND dialog) {
    if (!dialog)
        return nullptr;
    return static_cast<TDialogHost*>(GetPropA(dialog, HostProperty));
}

// The window and the property are set before OnInitDialog, so that the handler can use Window()
// and messages sent while it runs already reach the object. Without window ownership lParam is the
// host pointer itself, not a value for the dialog, so the handler gets 0.
INT_PTR TDialogHost::Attach(TDialogHost* host, HWND dialog, LPARAM param, bool ownedByWindow) {
    host->window_ = dialog;
    host->ownedByWindow_ = ownedByWindow;
    SetPropA(dialog, HostProperty, host);
    GiveProgramIcon(dialog);
    return host->OnInitDialog(ownedByWindow ? param : 0);
}

INT_PTR CALLBACK TDialogHost::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return Attach(reinterpret_cast<TDialogHost*>(lParam), dialog, lParam, false);
    TDialogHost* host = Of(dialog);
    if (!host)
        return FALSE; // messages before WM_INITDIALOG (WM_SETFONT) and after the object let go
    // Tested before retired_, because an object that called DeleteWithWindow still needs this
    // cleanup and deletion.
    if (message == WM_NCDESTROY) {
        // The children are gone: nothing draws with the owned objects any more.
        RemovePropA(dialog, HostProperty);
        host->ReleaseOwned();
        host->window_ = nullptr;
        host->closePending_ = false;
        // A handler still on the stack (the window was destroyed from a loop it waits in) returns to the
        // object: it is deleted when that handler is done.
        if (host->ownedByWindow_ && !host->busy_)
            delete host;
        return FALSE;
    }
    if (host->retired_)
        return FALSE;
    // The result is worked out before the destructor of `busy` calls Unwind, which may delete the
    // host; nothing may touch the host after that.
    TBusy busy(host);
    return host->Handle(message, wParam, lParam);
}

// With two nested handlers the inner return takes busy_ from 2 to 1 and does nothing more; the
// outer one reaches 0 and runs what was waiting. A null window_ here means that WM_NCDESTROY
// arrived while a handler was on the stack.
void TDialogHost::Unwind() {
    if (--busy_ > 0)
        return;
    if (!window_) {
        if (ownedByWindow_)
            delete this;
        return;
    }
    if (closePending_) {
        // Cleared first: DestroyWindow sends messages back through Proc, and their own Unwind
        // would otherwise start the destruction again.
        closePending_ = false;
        DestroyWindow(window_); // the object may be gone after this
    }
}

void TDialogHost::CloseWhenFree() {
    if (!window_)
        return;
    if (busy_) {
        closePending_ = true;
        return;
    }
    DestroyWindow(window_);
}

void TDialogHost::DeleteWithWindow() {
    ownedByWindow_ = true;
    retired_ = true;
}

INT_PTR TDialogHost::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR routed = 0;
    if (OnRoute(message, wParam, lParam, &routed))
        return routed;
    switch (message) {
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (!OnNotify(static_cast<int>(wParam), header, result))
            return FALSE;
        // The dialog manager passes this slot to the sender only when the procedure returns TRUE.
        SetWindowLongPtrA(window_, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORDLG:
        // Colour messages return the brush itself, not through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(
            OnCtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    default:
        return OnMessage(message, wParam, lParam);
    }
}

void TDialogHost::ReleaseOwned() {
    for (HGDIOBJ object : owned_)
        DeleteObject(object);
    owned_.clear();
}

INT_PTR TDialogHost::OnInitDialog(LPARAM) {
    return TRUE;
}

bool TDialogHost::OnCommand(int, int, HWND) {
    return false;
}

bool TDialogHost::OnNotify(int, NMHDR*, LRESULT&) {
    return false;
}

HBRUSH TDialogHost::OnCtlColor(UINT, HDC, HWND) {
    return nullptr;
}

void TDialogHost::OnDestroy() {}

INT_PTR TDialogHost::OnMessage(UINT, WPARAM, LPARAM) {
    return FALSE;
}

bool TDialogHost::OnRoute(UINT, WPARAM, LPARAM, INT_PTR*) {
    return false;
}

} // namespace korvel
