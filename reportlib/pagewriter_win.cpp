// The reporting company drawn on a printer's or a window's device context (the docket and print pages).
#include <windows.h>

#include <cstring>

#include "reportctx.h"
#include "reportwin.h"

namespace report {

namespace {
HFONT VerdanaOfEightPoints(HDC dc, int weight) {
    return CreateFontA(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72), 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0,
                       "Verdana");
}

// Draws one label at x + 400 and its value at x + 500 on the line at y.
void DrawPair(HDC dc, HFONT labelFont, HFONT valueFont, int x, int y, const char* label, const char* value) {
    SelectObject(dc, labelFont);
    TextOutA(dc, x + 400, y, label, static_cast<int>(std::strlen(label)));
    SelectObject(dc, valueFont);
    TextOutA(dc, x + 500, y, value, static_cast<int>(std::strlen(value)));
}
}  // namespace

void PrintCompanyHeader(HDC dc, POINT* position) {
    TReportContext context;
    LoadReportingCompany(context, nullptr);
    HFONT valueFont = VerdanaOfEightPoints(dc, FW_NORMAL);
    HFONT labelFont = VerdanaOfEightPoints(dc, FW_BOLD);
    HGDIOBJ previous = SelectObject(dc, valueFont);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    const int height = metrics.tmHeight;
    const int x = position->x;
    int y = position->y + height;

    DrawPair(dc, labelFont, valueFont, x, y, "Licensed to :", context.GetValue("NAME"));
    y += height;
    DrawPair(dc, labelFont, valueFont, x, y, "Address :", context.GetValue("ADDRESS"));
    y += height;
    // Phone and fax share a line, each part one average character width after the one before.
    DrawPair(dc, labelFont, valueFont, x, y, "Phone :", context.GetValue("PHONE"));
    SIZE extent;
    const char* phone = context.GetValue("PHONE");
    GetTextExtentPoint32A(dc, phone, static_cast<int>(std::strlen(phone)), &extent);
    int faxX = x + 500 + extent.cx + metrics.tmAveCharWidth;
    SelectObject(dc, labelFont);
    TextOutA(dc, faxX, y, "Fax :", 5);
    GetTextExtentPoint32A(dc, "Fax :", 5, &extent);
    SelectObject(dc, valueFont);
    const char* fax = context.GetValue("FAX");
    TextOutA(dc, faxX + extent.cx + metrics.tmAveCharWidth, y, fax, static_cast<int>(std::strlen(fax)));
    y += height;
    if (*context.GetValue("EMAIL")) {
        DrawPair(dc, labelFont, valueFont, x, y, "Email :", context.GetValue("EMAIL"));
        y += height;
    }
    if (*context.GetValue("WEB_SITE")) {
        DrawPair(dc, labelFont, valueFont, x, y, "Web Site :", context.GetValue("WEB_SITE"));
        y += height;
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, previous);
    DeleteObject(valueFont);
    DeleteObject(labelFont);
    position->y = y;
}

}  // namespace report
