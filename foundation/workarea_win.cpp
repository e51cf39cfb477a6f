#include "workarea_win.h"

#include <commctrl.h>

#include <algorithm>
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
    if (width > workWidth || height > workHeight) {
        int edgeX = width - client.right, edgeY = height - client.bottom;
        double fx = width > workWidth ? double(workWidth - edgeX) / std::max(1L, client.right) : 1.0;
        double fy = height > workHeight ? double(workHeight - edgeY) / std::max(1L, client.bottom) : 1.0;
        ShrinkLayout(dialog, fx, fy);
        width = std::min(width, workWidth);
        height = std::min(height, workHeight);
        SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    RECT around = work;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &around);
    int x = (around.left + around.right) / 2 - width / 2, y = (around.top + around.bottom) / 2 - height / 2;
    x = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    y = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

} // namespace korvel
