#include "workarea_win.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvel {

namespace {

RECT SystemWorkArea(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && GetMonitorInfoA(monitor, &info))
        return info.rcWork;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

WorkAreaFn workAreaSource = SystemWorkArea;

// Controls at most this tall (in pixels) are one line high: their height stays when the layout shrinks.
const int ONE_LINE_HEIGHT = 30;

bool IsListView(HWND control) {
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    return lstrcmpiA(cls, WC_LISTVIEWA) == 0;
}

void ShrinkLayout(HWND dialog, double fx, double fy) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        int width = place.right - place.left, height = place.bottom - place.top;
        int x = static_cast<int>(place.left * fx), y = static_cast<int>(place.top * fy);
        int newWidth = std::max(1, static_cast<int>(width * fx));
        int newHeight =
            height > ONE_LINE_HEIGHT ? std::max(ONE_LINE_HEIGHT, static_cast<int>(height * fy)) : height;
        SetWindowPos(child, nullptr, x, y, newWidth, newHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        if (IsListView(child) && fx < 1) {
            // Narrower columns; the list scrolls sideways for what no longer fits.
            HWND header = reinterpret_cast<HWND>(SendMessageA(child, LVM_GETHEADER, 0, 0));
            int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
            for (int c = 0; c < columns; ++c) {
                int columnWidth = static_cast<int>(SendMessageA(child, LVM_GETCOLUMNWIDTH, c, 0));
                SendMessageA(child, LVM_SETCOLUMNWIDTH, c,
                             MAKELPARAM(std::max(20, static_cast<int>(columnWidth * fx)), 0));
            }
        }
    }
}

bool IsTextStatic(HWND control) {
    char cls[16] = "";
    GetClassNameA(control, cls, sizeof cls);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    return lstrcmpiA(cls, "Static") == 0 && (style & WS_VISIBLE) && !(style & SS_ELLIPSISMASK) &&
           (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
            type == SS_LEFTNOWORDWRAP) &&
           GetWindowTextLengthA(control) > 0;
}

// A left-aligned static text: its text starts at its left edge, so room beyond the text is empty.
bool IsLeftStatic(HWND control) {
    const LONG type = GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
    return IsTextStatic(control) && (type == SS_LEFT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP);
}

// A push button, check box or radio button with a caption of one line.
bool IsCaptionButton(HWND control) {
    char cls[16] = "";
    GetClassNameA(control, cls, sizeof cls);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    return lstrcmpiA(cls, "Button") == 0 && (style & WS_VISIBLE) &&
           !(style & (BS_BITMAP | BS_ICON | BS_MULTILINE)) && type != BS_GROUPBOX && type != BS_OWNERDRAW &&
           type != BS_USERBUTTON && GetWindowTextLengthA(control) > 0;
}

// The size the control's text takes in its font: on one line (width 0), or wrapped at `width`.
SIZE TextExtent(HWND control, int width) {
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (width ? DT_WORDBREAK : DT_SINGLELINE);
    if (IsTextStatic(control) && (GetWindowLongA(control, GWL_STYLE) & SS_NOPREFIX))
        format |= DT_NOPREFIX;
    HDC dc = GetDC(control);
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), -1, &r, format);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right - r.left, r.bottom - r.top};
}

// The width a button needs to show its caption on one line: beside a check box's or radio button's box,
// or inside a push button's edges and focus frame.
int ButtonWidthForCaption(HWND control) {
    const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    const int text = TextExtent(control, 0).cx;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        return text + 12;
    return text + GetSystemMetrics(SM_CXMENUCHECK) + 8;
}

RECT PlaceInDialog(HWND dialog, HWND child) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::vector<HWND> VisibleChildren(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)
            children.push_back(child);
    return children;
}

bool IsFrame(HWND control) {
    char cls[16] = "";
    GetClassNameA(control, cls, sizeof cls);
    return lstrcmpiA(cls, "Button") == 0 && (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

constexpr int GAP = 4;

// A check box or radio button with its box on the left: its caption starts beside the box.
bool IsLeftCheck(HWND control) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    return IsCaptionButton(control) && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON &&
           !(style & BS_LEFTTEXT) && (style & BS_CENTER) != BS_CENTER && (style & BS_CENTER) != BS_RIGHT;
}

// The size a control's text takes from its left edge, for the controls whose text starts there (left-aligned
// static texts, check boxes and radio buttons); {0, 0} for any other.
SIZE LeftTextExtent(HWND control) {
    if (IsLeftStatic(control))
        return TextExtent(control, 0);
    if (IsLeftCheck(control))
        return {ButtonWidthForCaption(control), TextExtent(control, 0).cy};
    return {0, 0};
}

// A control laid out wider or taller than its text, into another control (a label reaching under the next
// label of its line, a check box over the one below it), is cut back to end before that control, never
// narrower or lower than its text: the text shows as before and nothing lies under it.  Two controls laid
// side by side, edge to edge, that overlap by a pixel or two only as their dialog units are rounded to
// pixels are set edge to edge again.
void SeparateOverlappingControls(HWND dialog) {
    constexpr int ROUNDING = 2;
    std::vector<HWND> children = VisibleChildren(dialog);
    for (HWND control : children) {
        if (IsFrame(control))
            continue;
        RECT place = PlaceInDialog(dialog, control);
        SIZE text = LeftTextExtent(control);
        const bool trims = text.cx > 0;
        char cls[16] = "";
        GetClassNameA(control, cls, sizeof cls);
        const bool combo = lstrcmpiA(cls, "ComboBox") == 0; // its height is that of its list as well
        LONG right = place.right, bottom = place.bottom;
        for (HWND other : children) {
            if (other == control || IsFrame(other))
                continue;
            RECT o = PlaceInDialog(dialog, other), common;
            if (!IntersectRect(&common, &place, &o))
                continue;
            const bool besides = o.left > place.left && common.bottom - common.top > ROUNDING;
            if (besides && place.right - o.left <= ROUNDING)
                right = std::min(right, o.left);
            else if (besides && trims && o.left - GAP >= place.left + text.cx && o.top < place.top + text.cy)
                right = std::min(right, o.left - GAP);
            else if (combo)
                continue;
            else if (o.top > place.top && place.bottom - o.top <= ROUNDING)
                bottom = std::min(bottom, o.top);
            else if (o.top > place.top && trims && o.top >= place.top + text.cy)
                bottom = std::min(bottom, o.top);
        }
        if (right != place.right || bottom != place.bottom)
            SetWindowPos(control, nullptr, 0, 0, right - place.left, bottom - place.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

// The client width the dialog's controls need: its rightmost control and the margin of its leftmost one
// (at most 10 pixels), a left-aligned static text counted only as far as its text reaches.
int ClientWidthNeeded(HWND dialog) {
    int right = 0, left = -1;
    for (HWND control : VisibleChildren(dialog)) {
        RECT place = PlaceInDialog(dialog, control);
        LONG end = place.right;
        if (IsLeftStatic(control) && TextExtent(control, 0).cy <= place.bottom - place.top)
            end = std::min(end, place.left + TextExtent(control, 0).cx + 2);
        right = std::max(right, static_cast<int>(end));
        left = left < 0 ? static_cast<int>(place.left) : std::min(left, static_cast<int>(place.left));
    }
    return right + std::min(std::max(left, 0), 10);
}

// A static text cut off at its right edge (its dialog laid out narrower, or a font wider than the one it
// was measured for) is widened to its text: up to the next control on its line, else up to the dialog's
// margin, the dialog growing within `maxClientWidth` when it must.  A text that still does not fit is
// wrapped onto more lines where nothing lies below it.
void ShowTextsWhole(HWND dialog, int maxClientWidth) {
    std::vector<HWND> children = VisibleChildren(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    int clientWidth = client.right;
    for (HWND control : children) {
        const bool button = IsCaptionButton(control);
        if (!IsTextStatic(control) && !button)
            continue;
        RECT place = PlaceInDialog(dialog, control);
        int width = place.right - place.left, height = place.bottom - place.top;
        SIZE line = TextExtent(control, 0);
        if (button) {
            // A caption is one line: the button grows to it, as a static text does, and never wraps.
            line.cx = ButtonWidthForCaption(control) - 2;
            line.cy = std::min(static_cast<int>(line.cy), height);
        }
        if (line.cx <= width && line.cy <= height)
            continue;
        if (!button && TextExtent(control, width).cy <= height &&
            !(GetWindowLongA(control, GWL_STYLE) & SS_CENTERIMAGE))
            continue;   // wraps within its lines
        int limit = -1; // the left edge of the next control on the same line
        for (HWND other : children) {
            RECT o = PlaceInDialog(dialog, other);
            if (other != control && o.left > place.left && o.top < place.bottom && o.bottom > place.top &&
                (limit < 0 || o.left - GAP < limit))
                limit = static_cast<int>(o.left) - GAP;
        }
        int margin = std::min(static_cast<int>(place.left), 10);
        int room = limit >= 0 ? limit : std::max(clientWidth, maxClientWidth) - margin;
        int wanted = std::min(static_cast<int>(place.left + line.cx) + 2, room);
        if (wanted > place.right) {
            width = wanted - static_cast<int>(place.left);
            SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            clientWidth = std::max(clientWidth, wanted + margin);
        }
        if (line.cx <= width || button)
            continue;
        // Still too long for the line: more lines, where no control lies below within them.
        int tall = TextExtent(control, width).cy;
        bool free = true;
        for (HWND other : children) {
            RECT o = PlaceInDialog(dialog, other);
            if (other != control && o.top >= place.bottom && o.top < place.top + tall &&
                o.left < place.left + width && o.right > place.left)
                free = false;
        }
        // A text centred upright is drawn on one line: it wraps only without that style, also where its
        // control is already tall enough for the lines.
        const bool oneLine = GetWindowLongA(control, GWL_STYLE) & SS_CENTERIMAGE;
        if (free && (tall > height || oneLine)) {
            SetWindowLongA(control, GWL_STYLE, GetWindowLongA(control, GWL_STYLE) & ~SS_CENTERIMAGE);
            SetWindowPos(control, nullptr, 0, 0, width, std::max(tall, height),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            InvalidateRect(control, nullptr, TRUE);
        }
    }
    if (clientWidth > client.right) {
        RECT frame;
        GetWindowRect(dialog, &frame);
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + clientWidth - client.right,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

} // namespace

WorkAreaFn SetWorkAreaSource(WorkAreaFn source) {
    WorkAreaFn previous = workAreaSource;
    workAreaSource = source ? source : SystemWorkArea;
    return previous;
}

RECT WorkAreaOf(HWND window) {
    return workAreaSource(window);
}

void FitToWorkArea(HWND dialog, HWND owner) {
    if (!dialog)
        return;
    RECT work = WorkAreaOf(owner ? owner : dialog);
    int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    RECT frame, client;
    GetWindowRect(dialog, &frame);
    GetClientRect(dialog, &client);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SeparateOverlappingControls(dialog);
    if (width > workWidth) {
        // Wider than the desktop only by room its controls leave empty (a label laid out far wider than its
        // text): it is narrowed to its controls instead of squeezing them.
        int needed = ClientWidthNeeded(dialog) + (width - client.right);
        if (needed <= workWidth) {
            width = needed;
            SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            GetClientRect(dialog, &client);
            for (HWND control : VisibleChildren(dialog)) {
                RECT place = PlaceInDialog(dialog, control);
                if (IsLeftStatic(control) && place.right > client.right)
                    SetWindowPos(control, nullptr, 0, 0, client.right - place.left, place.bottom - place.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
            }
        }
    }
    if (width > workWidth || height > workHeight) {
        int edgeX = width - client.right, edgeY = height - client.bottom;
        double fx = width > workWidth ? double(workWidth - edgeX) / std::max(1L, client.right) : 1.0;
        double fy = height > workHeight ? double(workHeight - edgeY) / std::max(1L, client.bottom) : 1.0;
        ShrinkLayout(dialog, fx, fy);
        width = std::min(width, workWidth);
        height = std::min(height, workHeight);
        SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    GetClientRect(dialog, &client);
    ShowTextsWhole(dialog, workWidth - (width - client.right));
    CentreOnOwner(dialog, owner);
}

void CentreOnOwner(HWND window, HWND owner) {
    if (!window)
        return;
    RECT work = WorkAreaOf(owner ? owner : window);
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT around = work;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    int x = (around.left + around.right) / 2 - width / 2, y = (around.top + around.bottom) / 2 - height / 2;
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void KeepOnWorkArea(HWND window) {
    if (!window)
        return;
    RECT work = WorkAreaOf(window);
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = std::max(static_cast<int>(work.left),
                     std::min(static_cast<int>(frame.left), static_cast<int>(work.right) - width));
    int y = std::max(static_cast<int>(work.top),
                     std::min(static_cast<int>(frame.top), static_cast<int>(work.bottom) - height));
    if (x != frame.left || y != frame.top)
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

} // namespace korvel
