// The control colours that every dialog of the program shares, and the font-setting callback.
#include "windowpieces.h"

#include "foundationglobals_win.h"

namespace {

// The read-only edit style's bit, whatever the control's class: the form generator marks its read-only
// value statics with the same bit so that they are coloured like read-only edits.
bool HasReadOnlyStyle(HWND control) {
    return (GetWindowLongA(control, GWL_STYLE) & ES_READONLY) != 0;
}

HBRUSH Highlight(HDC dc, COLORREF text) {
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace

HBRUSH DialogCtlColor(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    // The id tests come first: a read-only message line keeps the message colours.
    if (id == 140)
        return Highlight(dc, MESSAGE_LINE_COLOUR);
    if (id >= 2201 && id <= 2209)
        return Highlight(dc, TITLE_TEXT_COLOUR);
    if (id >= 2211 && id <= 2219)
        return Highlight(dc, GREEN_TEXT_COLOUR);
    if (HasReadOnlyStyle(control)) {
        SetBkColor(dc, READ_ONLY_COLOUR);
        SetBkMode(dc, TRANSPARENT);
        return ReadOnlyBrush;
    }
    return nullptr;
}

BOOL CALLBACK SetFontProc(HWND window, LPARAM font) {
    SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}
