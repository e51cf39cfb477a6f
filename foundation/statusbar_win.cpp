// The main window's status bar.
#include "windowpieces.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "foundationglobals_win.h"

namespace {

constexpr int FIRST_PART_WIDTH = 200;

} // namespace

HWND CreateStatusBar(HWND parent, int id) {
    HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AppInstance, nullptr);
    if (!bar)
        return nullptr;
    // The second field, from 200 pixels to the right edge, shows the status text.
    int parts[2] = {FIRST_PART_WIDTH, -1};
    SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    return bar;
}

int korvel::TextWidthInWindowFont(HWND window, const char* text) {
    HDC dc = GetDC(window);
    if (!dc)
        return 0;
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32A(dc, text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0, &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return extent.cx;
}

void korvel::SetStatusBarPart(HWND bar, int part, const char* text) {
    if (!bar)
        return;
    int edges[8] = {};
    const int count = static_cast<int>(SendMessageA(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)));
    if (part == 0 && count == 2) {
        // A field of the bar draws its text inside its border, a few pixels in from each side: room for those
        // too.
        int borders[3] = {};
        SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        const int inset = 2 * (GetSystemMetrics(SM_CXEDGE) + 3) + borders[2];
        RECT client{};
        GetClientRect(bar, &client);
        // The status text keeps at least a third of the bar.
        const int most = (client.right - client.left) * 2 / 3;
        const int wanted = TextWidthInWindowFont(bar, text) + inset;
        const int width = std::max(FIRST_PART_WIDTH, std::min(wanted, most));
        if (width != edges[0]) {
            edges[0] = width;
            SendMessageA(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
        }
    }
    SendMessageA(bar, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text ? text : ""));
}
