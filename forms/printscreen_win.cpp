// The entity form's Print button: the form's fields on one page, names right-aligned in the left third and
// values word-wrapped in the rest, between ruled lines.  What does not fit on the page is cut off.
#include <windows.h>

#include <string>

#include "datamodel.h"
#include "dbrecord.h"
#include "formsglobals_win.h"
#include "reclistcolumns.h"

namespace {

HFONT ArialFont(HDC dc, int points, int weight) {
    int height = -(GetDeviceCaps(dc, LOGPIXELSY) * points / 72);
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

void Rule(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Draws the text in the column from `top`, at most down to `limit`; the bottom of what was drawn.
int DrawColumn(HDC dc, const char* text, int left, int right, int top, int limit, UINT format) {
    RECT box{left, top, right, limit};
    RECT measured = box;
    DrawTextA(dc, text, -1, &measured, format | DT_CALCRECT);
    DrawTextA(dc, text, -1, &box, format);
    return measured.bottom < limit ? measured.bottom : limit;
}

} // namespace

void PrintRecordPage(HDC dc, TDBRecord* record) {
    TEntity* entity = record->GetEntity();
    const char* caption = entity->caption ? entity->caption : "";
    int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    int pageWidth = width - 5;
    DOCINFOA document{};
    document.cbSize = sizeof document;
    document.lpszDocName = caption;
    StartDocA(dc, &document);
    StartPage(dc);

    HFONT body = ArialFont(dc, 10, FW_NORMAL), title = ArialFont(dc, 14, FW_BOLD);
    HGDIOBJ before = SelectObject(dc, title);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    int titleLine = metrics.tmHeight;
    std::string heading = std::string(caption) + " Screen Dump";
    SIZE extent;
    GetTextExtentPoint32A(dc, heading.c_str(), static_cast<int>(heading.size()), &extent);
    TextOutA(dc, (pageWidth - extent.cx) / 2, titleLine, heading.c_str(), static_cast<int>(heading.size()));

    int top = 3 * titleLine;
    SelectObject(dc, body);
    GetTextMetricsA(dc, &metrics);
    int m = metrics.tmMaxCharWidth, d = metrics.tmDescent, h = metrics.tmHeight;
    Rule(dc, m, top, width - m, top);
    int y = top + d;
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < entity->attributecount; i++) {
        const TAttribute& attribute = entity->attributes[i];
        if (attribute.shadow || attribute.hidden)
            continue;
        int bottom =
            DrawColumn(dc, attribute.name, m + m / 2, width / 3 - m, y, height - h, DT_RIGHT | DT_NOPREFIX);
        // A password shows on paper as on the form: a page lies about on a desk and in the printer's queue.
        const std::string value = MaskedIfPassword(attribute, record->GetCalculatedValue(i));
        if (!value.empty())
            bottom = DrawColumn(dc, value.c_str(), width / 3 + m, width - m - m / 2, y, height - h,
                                DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        y = bottom + d;
        Rule(dc, m, y, width - m, y);
        y += d;
    }
    y -= d;
    for (int x : {m, width / 3, width - m})
        Rule(dc, x, top, x, y);

    SelectObject(dc, before);
    EndPage(dc);
    EndDoc(dc);
    DeleteObject(body);
    DeleteObject(title);
}
