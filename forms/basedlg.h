// The base of every dialog that carries program state (entity form, view, lookup, find, expand, record
// export, and the shell's errors, parameter, preferences and colour dialogs).  The object keeps its kind and
// the dialog procedure that serves its window.  It is a dialog host (dialoghost_win.h): the host keeps the
// object on the window and decodes the messages; this class registers the window in the window manager's
// table (windowmanager.h) on WM_INITDIALOG, routes each message to one virtual handler, and unregisters the
// window on WM_DESTROY, deleting the object then when the dialog kind goes with its window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "dialoghost_win.h"

// Dialog kinds; other code tells windows apart by them.
enum : int32_t {
    DLG_KIND_PLAIN = 0, // parameter dialog, record export
    DLG_KIND_ERRORS = 1,
    DLG_KIND_EDIT = 2,
    DLG_KIND_VIEW = 3,
    DLG_KIND_LOOKUP = 4,
    DLG_KIND_FIND = 5,
    DLG_KIND_EXPAND = 6,
    DLG_KIND_PREFERENCES = 7,
    DLG_KIND_COLOURS = 8,
};

// The message line of every form and list dialog.
constexpr int IDC_MESSAGE_LINE = 140;

class TBaseDlg : public korvel::TDialogHost {
public:
    TBaseDlg();

    ~TBaseDlg() override;
    virtual void Reserved1();
    virtual int32_t GetKind();
    // Message handlers: (window, message, word parameter, long parameter) -> what the procedure returns.
    virtual INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // 1
    // Closes the dialogs this window owns; 0.
    virtual INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // On activation (WA_ACTIVE, WA_CLICKACTIVE) the help context becomes 101; 1.
    virtual INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // ends with 0; 0
    // wParam: the device context, lParam: the control.  Returns the brush.
    virtual INT_PTR OnCtlColorStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam);     // ends with 1; 1
    virtual INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // posts WM_CLOSE; 1
    virtual INT_PTR ShowHtmlHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR ShowWinHelp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // A button of the field-help class got the focus: with field help on, the status line says how to
    // close the window and 1 is returned; 0 with field help off.
    virtual INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR OnButtonHelpOff(HWND window, UINT message, WPARAM wParam, LPARAM lParam); // 0

    DLGPROC GetDialogProc() const { return dialogProc_; }
    // The parameter an opening hands to OnInitDialog as its long parameter (a modal run's initialisation
    // parameter; 0 otherwise).  The window's creation parameter is the object itself, for the host.
    void SetInitParam(LPARAM param) { initParam_ = param; }

protected:
    // Whether the object goes with its modeless window (deleted after WM_DESTROY); a modal dialog's object
    // always belongs to the code that ran it.  No for the base, yes for the entity form and list dialogs.
    virtual bool DeletedWithWindow() { return false; }

    int32_t kind_;
    DLGPROC dialogProc_;

    // The host's typed messages, routed to the handlers above.  A dialog with a routing of its own (the
    // entity form) replaces the command, colour and message routing.
    bool OnCommand(int id, int code, HWND control) override;
    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    INT_PTR OnInitDialog(LPARAM) final;
    void OnDestroy() final;

    LPARAM initParam_ = 0;
};

// The dialog procedure of a TBaseDlg (and, forwarding to the same host, of its subclasses): the window's
// creation parameter is the object.
INT_PTR CALLBACK BaseDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// Whether the help file (HelpFileName, found from the model's folder) is there to be opened; when it is
// not, the user is told that no help file is installed, with the path that was looked for.
bool HelpFileInstalled(HWND owner);
} // namespace korvel
using namespace korvel;

// The colours of a static control in any managed dialog: message line red on the button face, read-only
// values light yellow, other statics dark blue.  Returns the brush.
HBRUSH BaseCtlColorStatic(HDC dc, HWND control);
