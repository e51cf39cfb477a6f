// The preferences dialog (command PREFERENCES) and the colours dialog it opens.  The preferences dialog
// works on copies: OK applies them for this run, Save also stores them for the current user, Cancel drops
// them, colours included.
#pragma once

#include <windows.h>

#include "basedlg.h"

// The five colour values the colours dialog edits while the preferences dialog is open.
struct TColourBlock {
    int WindowBackground;
    int MandatoryColoring;
    unsigned Special; // mandatory fields
    unsigned Error;   // error and warning messages
    unsigned Info;    // information messages
};

class TPreferencesDlg : public TBaseDlg {
public:
    TPreferencesDlg();
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override; // help 105
    INT_PTR OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // "Change Colours...": the colours dialog on the block.
    void ChangeColours(HWND window);
    // "Save": asks, applies and stores; the dialog ends with 2 (a failed store is reported first).
    void Save(HWND window);
    const TColourBlock& Block() const { return block_; }

private:
    void Apply(HWND window);
    TColourBlock block_{};
};

class TChangeColorsDlg : public TBaseDlg {
public:
    explicit TChangeColorsDlg(TColourBlock* block);
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;  // the sample brush
    INT_PTR OnActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override; // help 153
    // The sample takes the selected item's colour; other statics keep the default colours.
    INT_PTR OnCtlColorStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnButtonHelpOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // "Change Colour...": the common colour dialog for the selected item.
    void ChangeColour(HWND window);
    // The working colour of the selected item (white when none is selected).
    COLORREF SelectedColour(HWND window) const;

private:
    TColourBlock* block_;
    COLORREF colours_[3];
    HBRUSH sample_ = nullptr;
};

INT_PTR CALLBACK PreferencesDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ChangeColorsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the preferences dialog modally through the window manager; 0 Cancel, 1 OK, 2 Save.
int EditPreferencesDialog(HWND owner);

// The common colour dialog: true when the user chose a colour (then in *colour).  Replaceable for tests.
using PickColourFn = bool (*)(HWND owner, COLORREF* colour);
extern PickColourFn PickColour;
