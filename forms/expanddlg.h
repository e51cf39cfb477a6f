// The expand dialog: the text of one value control of an entity form in a large multi-line box, modal over
// the form.  Close writes the edited text back into the form's control (which the form then treats as
// typed input); Esc and the caption's close leave the control as it was.
#pragma once

#include <windows.h>

#include "basedlg.h"

struct TAttribute;

class TExpandDlg : public TBaseDlg {
public:
    // The form's value control (not owned), the attribute behind it (its label is the caption, its length
    // the limit) and a copy of the control's text.
    TExpandDlg(HWND control, TAttribute* attribute, const char* text);
    ~TExpandDlg() override;
    void Reserved1() override;

    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnCtlColorStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ends without writing back.
    INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Close (107): the box's text becomes the control's text; the dialog ends.
    virtual INT_PTR CloseAndCopy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND control_;
    TAttribute* attribute_;
    char* text_;
};

INT_PTR CALLBACK ExpandDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// The form's ">>" button: runs the expand dialog over the form on the text of `control` (at most 8191
// characters).
void RunExpandDialog(HWND form, HWND control, TAttribute* attribute);
} // namespace korvel

using namespace korvel;
