/*
 * Repaints a window synchronously, then reads its pixels back through GDI as a PNG, a count of
 * dark pixels or a list of colours. The PNG and the count come from a 32-bit DIB whose memory is
 * read directly, the colours from single GetPixel calls. The PNG covers the whole window with its
 * frame; the other two work in client coordinates.
 */
#include "capture.h"

#include <cstdint>
#include <vector>

#include "png.h"

bool SaveWindowPng(HWND window, const std::string& path) {
    if (!IsWindow(window)) return false;
    // WM_PRINT paints only the background under wine; a synchronous repaint followed by a copy of the
    // window DC gives the real pixels.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT r;
    GetWindowRect(window, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return false;

    HDC windowDc = GetWindowDC(window);
    HDC memDc = CreateCompatibleDC(windowDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memDc, dib);
        BitBlt(memDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
        // GDI may batch drawing calls, so the copy must be flushed before the DIB's memory is read
        // directly.
        GdiFlush();
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        const uint8_t* src = static_cast<const uint8_t*>(bits);
        // 32-bit rows have no padding, so one index runs over the whole picture. The DIB stores
        // blue, green, red, unused: bytes 10 20 30 00 become 30 20 10.
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
            rgb[i * 3] = src[i * 4 + 2];
            rgb[i * 3 + 1] = src[i * 4 + 1];
            rgb[i * 3 + 2] = src[i * 4];
        }
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memDc, old);
        ok = WritePng(path, width, height, rgb);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(memDc);
    ReleaseDC(window, windowDc);
    return ok;
}

int DarkClientPixels(HWND window, const RECT& area) {
    if (!IsWindow(window))
        return 0;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return 0;
    HDC dc = GetDC(window);
    HDC memDc = CreateCompatibleDC(dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Stays 0 when the DIB cannot be made, the same answer as for an area without dark pixels.
    int count = 0;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memDc, dib);
        // The area's corner is the source origin, so the DIB holds just the area.
        BitBlt(memDc, 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
        GdiFlush();
        const uint8_t* p = static_cast<const uint8_t*>(bits);
        // The limit is 576: grey C0C0C0 sums to exactly that and is not counted, BFBFBF (573) is.
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
            count += p[i * 4] + p[i * 4 + 1] + p[i * 4 + 2] < 3 * 0xC0;
        SelectObject(memDc, old);
    }
    if (dib)
        DeleteObject(dib);
    DeleteDC(memDc);
    ReleaseDC(window, dc);
    return count;
}

std::vector<COLORREF> ClientColours(HWND window, const std::vector<POINT>& points) {
    std::vector<COLORREF> colours;
    if (!IsWindow(window))
        return colours;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(window);
    // A point outside the clipping region gives CLR_INVALID and still takes its place, so results
    // match the points by index.
    for (const POINT& at : points)
        colours.push_back(GetPixel(dc, at.x, at.y));
    ReleaseDC(window, dc);
    return colours;
}
