/*
 * Measures whether a dialog's controls and their texts fit, and applies the layout check to the
 * dialog resources of a module. CheckDialogResources collects the resource names, makes each
 * dialog with a procedure that does nothing, passes it to DialogLayoutFaults, then shows it for
 * its picture and destroys it. Text fit is a separate path: CutTextFaults walks the child windows
 * and picks the static or the button measurement by window class and style. Both walks report
 * faults as lines of text, with controls named by Describe.
 */
#include "dialog_layout.h"

#include <cstring>
#include <filesystem>

#include "capture.h"
#include "test_env.h"

namespace {

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE elsewhere leaves
// each message to its default handling. The controls therefore keep the texts and states of the
// template.
INT_PTR CALLBACK Inert(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    auto* list = reinterpret_cast<std::vector<std::string>*>(names);
    // A numeric resource name is a number held in the pointer itself and must not be read as a
    // string. Resource 101 becomes "#101", which CheckDialogResources turns back into a number.
    if (IS_INTRESOURCE(name))
        list->push_back(std::string(1, '#').append(std::to_string(reinterpret_cast<ULONG_PTR>(name))));
    else
        list->push_back(name);
    return TRUE;
}

struct TControl {
    HWND Window;
    RECT Place; // in the dialog's client coordinates
    std::string Name;
    bool Frame; // a group box or a frame drawn around others
};

std::string Describe(HWND control) {
    char cls[64] = "", text[80] = "";
    GetClassNameA(control, cls, sizeof cls);
    GetWindowTextA(control, text, sizeof text);
    return std::string(cls) + " " + std::to_string(GetDlgCtrlID(control)) + " \"" + text + "\"";
}

bool IsFrame(HWND control) {
    char cls[64] = "";
    GetClassNameA(control, cls, sizeof cls);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    // The type bits hold one value, not separate flags, so they are masked and compared as a
    // whole.
    if (lstrcmpiA(cls, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX)
        return true;
    if (lstrcmpiA(cls, "Static") == 0) {
        LONG kind = style & SS_TYPEMASK;
        return kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME ||
               kind == SS_ETCHEDFRAME || kind == SS_BLACKRECT || kind == SS_GRAYRECT || kind == SS_WHITERECT;
    }
    return false;
}

} // namespace

// Repeats the drawing in a memory bitmap with the control's own font and style. Without an
// ellipsis style the text is only measured; with one it is really drawn, since the shortened
// string is wanted. In both cases `drawn` ends as the size needed, and `fits` compares it with the
// client area.
std::string StaticTextAsShown(HWND control, bool* fits) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 8, '\0'); // DT_MODIFYSTRING adds up to four characters
    GetWindowTextA(control, text.data(), length + 1);
    RECT area;
    GetClientRect(control, &area);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    UINT format = DT_NOCLIP | DT_EXPANDTABS;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    const LONG ellipsis = style & SS_ELLIPSISMASK;
    if (ellipsis)
        format |= DT_SINGLELINE | DT_MODIFYSTRING |
                  (ellipsis == SS_PATHELLIPSIS  ? DT_PATH_ELLIPSIS
                   : ellipsis == SS_ENDELLIPSIS ? DT_END_ELLIPSIS
                                                : DT_WORD_ELLIPSIS);
    else if (style & SS_CENTERIMAGE)
        format |= DT_SINGLELINE; // a text centred upright is drawn on one line, however tall its control
    else
        format |= DT_WORDBREAK;
    // The memory bitmap takes the drawing, so the control on the screen is left untouched.
    HDC screen = GetDC(control);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, area.right + 1, area.bottom + 1);
    ReleaseDC(control, screen);
    HGDIOBJ oldCanvas = SelectObject(dc, canvas);
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    RECT drawn = area;
    if (ellipsis) {
        // Drawn once (off the screen) to learn the shortened text, which is then measured.
        DrawTextA(dc, text.data(), -1, &drawn, format);
        // Drops the spare zero bytes, and what the shortening cut off, before the length is used
        // for measuring.
        text.resize(std::strlen(text.c_str()));
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        drawn = {0, 0, extent.cx, metrics.tmHeight};
    } else {
        // With word breaking, DT_CALCRECT keeps the width and moves the bottom down, widening only
        // for a word too long for a line. In a control 26 pixels high with 13-pixel lines, two
        // lines fit and a third makes 39 and fails.
        DrawTextA(dc, text.data(), -1, &drawn, format | DT_CALCRECT);
        text.resize(std::strlen(text.c_str()));
    }
    // The old objects go back first, because a bitmap still selected into a device context cannot
    // be deleted. The font belongs to the control and is not deleted.
    SelectObject(dc, old);
    SelectObject(dc, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    if (fits)
        *fits = drawn.right - drawn.left <= area.right - area.left &&
                drawn.bottom - drawn.top <= area.bottom - area.top;
    return text;
}

// Measures the caption on one line from an empty rectangle, then compares its width with the room
// left by the kind of button and its height with the whole client area.
std::string ButtonTextAsShown(HWND control, bool* fits) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    RECT area;
    GetClientRect(control, &area);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    HDC dc = GetDC(control);
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    RECT drawn{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &drawn, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    // The room the control leaves its caption: a push button's raised edges and focus frame, the box of a
    // check box or radio button and the gap after it, a group box's frame corners.
    int room = area.right - area.left;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // A push button 75 pixels wide leaves 69, so a caption of 70 pixels counts as cut.
        room -= 6;
        break;
    case BS_GROUPBOX:
        room -= 14;
        break;
    // Check boxes and radio buttons come here, as does any other type not listed above.
    default:
        room -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
        break;
    }
    if (fits)
        *fits = drawn.right - drawn.left <= room && drawn.bottom - drawn.top <= area.bottom - area.top;
    return text;
}

std::vector<std::string> CutTextFaults(HWND dialog) {
    std::vector<std::string> cut;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = "";
        GetClassNameA(child, cls, sizeof cls);
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        // The control's own style bit is tested because IsWindowVisible also asks about the
        // parents and would be false for every control of a hidden dialog.
        if (!(style & WS_VISIBLE) || GetWindowTextLengthA(child) == 0)
            continue;
        // Stays true for controls that neither branch measures, such as edit fields, so they give
        // no fault.
        bool fits = true;
        std::string shown;
        // The types up to SS_RIGHT are the left, centred and right aligned texts; icons, frames
        // and the other static types have higher values and are passed over.
        if (lstrcmpiA(cls, "Static") == 0 && (style & SS_TYPEMASK) <= SS_RIGHT)
            shown = StaticTextAsShown(child, &fits);
        else if (lstrcmpiA(cls, "Button") == 0 && (style & BS_TYPEMASK) != BS_OWNERDRAW &&
                 !(style & (BS_BITMAP | BS_ICON | BS_MULTILINE)))
            shown = ButtonTextAsShown(child, &fits);
        if (!fits)
            cut.push_back("the text \"" + shown + "\" of " + Describe(child) + " does not show whole");
    }
    return cut;
}

std::vector<std::string> DialogLayoutFaults(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    std::vector<TControl> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT place;
        GetWindowRect(child, &place);
        // Screen to client coordinates, with the rectangle treated as two points. If the client
        // area starts at (200,150) on the screen, a corner at (210,160) becomes (10,10).
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        controls.push_back({child, place, Describe(child), IsFrame(child)});
    }
    std::vector<std::string> faults;
    for (const TControl& c : controls)
        if (c.Place.left < 0 || c.Place.top < 0 || c.Place.right > client.right ||
            c.Place.bottom > client.bottom)
            faults.push_back(c.Name + " reaches outside the dialog");
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].Frame || controls[j].Frame)
                continue;
            RECT common;
            // Controls that only touch do not intersect: one ending at x = 50 and the next
            // starting at 50 are no fault.
            if (IntersectRect(&common, &controls[i].Place, &controls[j].Place))
                faults.push_back(controls[i].Name + " and " + controls[j].Name + " overlap");
        }
    return faults;
}

std::string CheckDialogResources(HMODULE module, const std::string& picturePrefix, int* checked) {
    std::vector<std::string> names;
    EnumResourceNamesA(module, reinterpret_cast<LPCSTR>(RT_DIALOG), CollectName,
                       reinterpret_cast<LONG_PTR>(&names));
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    std::string folder = build.empty() ? TestTmpWindows() : UnixToWindowsPath(build + "/../screenshots");
    // With an error code the call does not throw, so a folder that cannot be made does not stop
    // the layout checks.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string faults;
    *checked = 0;
    for (const std::string& name : names) {
        LPCSTR id = name[0] == '#' ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str();
        HWND dialog = CreateDialogParamA(module, id, nullptr, Inert, 0);
        HWND holder = nullptr;
        // A template with the child style cannot be made without a parent, and this error code
        // tells that case from other failures.
        if (!dialog && GetLastError() == ERROR_TLW_WITH_WSCHILD) {
            // A page of a wizard or a tab: made inside a window that stands for its sheet.
            holder = CreateWindowExA(0, "STATIC", name.c_str(), WS_POPUP | WS_CAPTION, 0, 0, 1000, 800,
                                     nullptr, nullptr, nullptr, nullptr);
            dialog = CreateDialogParamA(module, id, holder, Inert, 0);
        }
        if (!dialog) {
            if (holder)
                DestroyWindow(holder);
            faults += name + ": cannot be made (error " + std::to_string(GetLastError()) + ")\n";
            continue;
        }
        // Only dialogs that were really made are counted; one that cannot be made adds a fault
        // line instead.
        ++*checked;
        for (const std::string& fault : DialogLayoutFaults(dialog))
            faults += name + ": " + fault + "\n";
        // Shown without being activated, and only for the picture; the layout was already checked.
        ShowWindow(dialog, SW_SHOWNA);
        SaveWindowPng(dialog, folder + "\\" + picturePrefix + name + ".png");
        DestroyWindow(dialog);
        if (holder)
            DestroyWindow(holder);
    }
    return faults;
}
