// One home for the state of each of the program's own dialogs.  A dialog is a class derived from
// TDialogHost: its members are the dialog's state, GDI objects it makes are handed to Own(), and it handles
// typed messages (OnCommand(id, code, control) ...).  The host keeps the object on the window, sends every
// message to it and, when the window goes, deletes the objects it owns, so no dialog repeats its own state
// key, its allocation at WM_INITDIALOG or its freeing at WM_DESTROY.
//
// Two ways in:
//  - the caller makes the object and runs it: `TMyDialog dialog(...); dialog.RunModal(parent, "NAME");`
//    (the caller owns the object; for a modeless Create() it must outlive the window);
//  - a dialog procedure whose name is fixed, run by CreateDialogParam/DialogBoxParam elsewhere, is a one-line
//    forward to HostedDialogProc<TMyDialog>, which makes the object at WM_INITDIALOG (handing the creation
//    parameter to OnInitDialog) and deletes it with the window.
#pragma once

#include <windows.h>

#include <vector>

namespace korvel {

class TDialogHost {
public:
    TDialogHost() = default;
    virtual ~TDialogHost();
    TDialogHost(const TDialogHost&) = delete;
    TDialogHost& operator=(const TDialogHost&) = delete;

    // Runs the dialog modally from a template resource of `instance` (AppInstance when null) or from an
    // in-memory template; returns the value given to EndDialog, or -1 when the dialog could not be made.
    INT_PTR RunModal(HWND parent, const char* templateName, HINSTANCE instance = nullptr);
    INT_PTR RunModal(HWND parent, const DLGTEMPLATE* memoryTemplate, HINSTANCE instance = nullptr);
    // Makes the dialog modeless and returns its window (null when it could not be made).
    HWND Create(HWND parent, const char* templateName, HINSTANCE instance = nullptr);
    HWND Create(HWND parent, const DLGTEMPLATE* memoryTemplate, HINSTANCE instance = nullptr);

    // The dialog window; null before WM_INITDIALOG and after the window is gone.
    HWND Window() const { return window_; }

    // Whether a message of this dialog is being handled: its code is further down the stack, waiting in a
    // nested loop (a box, a dialog, a report it started), and goes on when that loop returns.
    bool Busy() const { return busy_ > 0; }
    // Destroys the window as soon as no message of it is being handled (at once when none is).  A handler
    // waiting in a nested loop then returns to a window that is still there, and can see that it is to
    // stop (ClosePending).
    void CloseWhenFree();
    // Whether CloseWhenFree is waiting for a handler to return.
    bool ClosePending() const { return closePending_; }

    // Counts a message of the dialog handled outside Proc (the page windows of a multi-page form forward
    // theirs to the form) as one of its own while it lives; on leaving, runs the close or the deletion that
    // waited for the last handler.  A null host counts nothing.
    class TBusy {
    public:
        explicit TBusy(TDialogHost* host) : host_(host) {
            if (host_)
                ++host_->busy_;
        }
        ~TBusy() {
            if (host_)
                host_->Unwind();
        }
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;

    private:
        TDialogHost* host_;
    };

    // The object behind a dialog window made through this class, or null for any other window (also one
    // already destroyed).  As<T> also checks the object's kind.
    static TDialogHost* Of(HWND dialog);
    template <class T> static T* As(HWND dialog) { return dynamic_cast<T*>(Of(dialog)); }

    // The one dialog procedure: WM_INITDIALOG's parameter is the object.  Public for templates run by code
    // that takes a DLGPROC (property sheets, wizards).
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Keeps a GDI object (font, brush, bitmap ...) until the window is destroyed, then deletes it; returns it
    // for use in one expression.  A null object is not kept.
    template <class H> H Own(H object) {
        if (object)
            owned_.push_back(reinterpret_cast<HGDIOBJ>(object));
        return object;
    }

    // Typed handlers.  Each returns what the dialog procedure returns for its message unless said otherwise.
    // `param`: for HostedDialogProc the creation parameter, else 0.  TRUE lets the dialog set the focus.
    virtual INT_PTR OnInitDialog(LPARAM param);
    // true when the command was handled.
    virtual bool OnCommand(int id, int code, HWND control);
    // true when handled; `result` goes back to the sender (DWLP_MSGRESULT).
    virtual bool OnNotify(int id, NMHDR* header, LRESULT& result);
    // The brush for a control's background (WM_CTLCOLORSTATIC, EDIT, BTN, LISTBOX, DLG), or null to leave it
    // to the system.
    virtual HBRUSH OnCtlColor(UINT message, HDC dc, HWND control);
    // Before the children go; the owned GDI objects still exist.
    virtual void OnDestroy();
    // Called from OnDestroy by an object that goes with its window: it is deleted once the window is gone
    // and no message of it is being handled, so a handler waiting in a nested loop while the window was
    // destroyed returns to a live object that sees Window() null.  No further message reaches it.
    void DeleteWithWindow();
    // Every other message; the return value is the dialog procedure's.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Tried before the typed handlers for every message but WM_INITDIALOG: true when the dialog's own
    // routing took it, `result` being what the procedure returns.  None here.
    virtual bool OnRoute(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);

private:
    template <class T> friend INT_PTR HostedDialogProc(HWND, UINT, WPARAM, LPARAM);
    static INT_PTR Attach(TDialogHost* host, HWND dialog, LPARAM param, bool ownedByWindow);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ReleaseOwned();
    // After a handled message: the close or the deletion that waited for the last handler to return.
    void Unwind();

    HWND window_ = nullptr;
    std::vector<HGDIOBJ> owned_;
    bool ownedByWindow_ = false;
    bool retired_ = false;      // destroyed: no message reaches the object any more
    bool closePending_ = false; // CloseWhenFree waits for the last handler
    int busy_ = 0;              // messages being handled, nested
};

// The body of a dialog procedure whose name is fixed: makes a T at WM_INITDIALOG and deletes it with the
// window.  The procedure forwards in one line:
//     INT_PTR CALLBACK FooDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
//         return HostedDialogProc<TFoo>(d, m, w, l);
//     }
template <class T> INT_PTR HostedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return TDialogHost::Attach(new T, dialog, lParam, true);
    return TDialogHost::Proc(dialog, message, wParam, lParam);
}

} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
