// Painting a table with its page breaks.
#include "doctable.h"
#include "doctext.h"
#include "docstyle.h"
#include "document.h"
#include "gdiscope_win.h"
#include "tablemeasure.h"

namespace {
// The open sides of a clipping rectangle that only limits the bottom, in device units.
constexpr LONG OpenEnd = 1000000;
} // namespace

// Paints a table row by row in document units, turning cell boxes into device pixels only when
// they are filled or framed. TDocTable::Render lays out the columns, paints the headings, then
// takes the body rows in turn; when one does not fit it breaks to a new sheet and repeats the
// headings, keeping the same painter. Row moves r.left along but leaves r.top alone, so its
// callers reset the left edge and advance the top. Measuring takes the same path without painting.
class TTablePainter {
public:
    TTablePainter(TDocTable& table, HDC dc, TReportDocument& doc, const RECT* clip, BOOL measureOnly,
                  int scale)
        : table_(table), dc_(dc), doc_(doc), clip_(clip), measure_(measureOnly), scale_(scale) {}

    // Draws one row from r.left; cells starting at or beyond `limitRight` are left out.
    void Row(TDocRow& row, RECT& r, int limitRight, int rowTop, int rowBottom, const RECT* textClip,
             bool visitEmptyColumns) {
        const int p = table_.cellPadding, s = table_.cellSpacing;
        const bool drawing = Drawing();
        int col = 0;
        for (auto* node = row.Cells().Head(); node; node = node->GetNext()) {
            TDocCell* cell = node->Value();
            if (!cell)
                continue;
            const int cellLeft = r.left;
            r.left += p;
            int right = r.left + table_.ColumnWidth(col);
            // A spanning cell also covers the spacing and paddings between its columns. With
            // padding 2, spacing 1 and widths 50 and 30, right is 2 + 50 + 1 + 30 + 4 = 87 from
            // cellLeft and the box ends at 89, where two separate cells (54 + 1 + 34) would end.
            for (int k = 1; k < cell->Span(); ++k)
                right += s + table_.ColumnWidth(col + k) + 2 * p;
            // Tests the left edge of the text, so a cell that starts inside the limit is handled
            // whole even if it runs past it. Returning also skips the empty columns, which would
            // lie further right.
            if (r.left >= limitRight)
                return;
            // Text starts p below rowTop, so the box ends p below rowBottom: rowTop 100, height 20
            // and padding 2 give a box from 100 to 122.
            const RECT cellBox = Device(cellLeft, rowTop, right + p, rowBottom + p);
            TDocStyle* style = cell->GetStyle();
            // The fill must come before the text and the frame, or it would cover them. Heading
            // rows pass no textClip and fall back to clip_.
            if (drawing && style && style->HasBackground() &&
                MeetsClip(cellBox, textClip ? textClip : clip_)) {
                HBRUSH brush = CreateSolidBrush(style->background);
                FillRect(dc_, &cellBox, brush);
                DeleteObject(brush);
            }
            {
                // Text in a body breaks to a new sheet by itself when a line runs too low. Inside
                // a row that would leave rowTop and rowBottom at positions of the old sheet, so
                // the break is decided per row in TDocTable::Render.
                TNoPageBreaks noBreaks(doc_);
                cell->Contents().Each([&](TDocItem* item) {
                    if (!item || item->Kind() != DocKindText)
                        return;
                    // Render writes its results back into the rectangle, so each item gets a fresh
                    // one and r stays intact.
                    RECT textBox{r.left, rowTop + p, right, r.bottom};
                    static_cast<TDocText*>(item)->Render(dc_, textClip, !drawing, &textBox, scale_);
                });
            }
            r.left = right + p;
            Frame(cellLeft, rowTop, r.left, rowBottom + p, textClip);
            r.left += s;
            col += cell->Span();
        }
        if (!visitEmptyColumns)
            return;
        // A row with fewer cells than the table has columns still shows empty framed cells.
        while (col < table_.ColumnCount() && r.left < limitRight) {
            const int cellLeft = r.left;
            r.left += table_.ColumnWidth(col) + 2 * p;
            Frame(cellLeft, rowTop, r.left, rowBottom + p, textClip);
            r.left += s;
            ++col;
        }
    }

    // Not cached in the painter, because a page break between rows can change the sheet being laid
    // out.
    bool Drawing() const { return !measure_ && doc_.laidOutPage == doc_.pageToDraw; }

    // Scales each edge rather than a width, so boxes that share a document coordinate share a
    // pixel. Division truncates: 101 at 75 percent gives 75.
    RECT Device(int left, int top, int right, int bottom) const {
        return RECT{left * scale_ / 100, top * scale_ / 100, right * scale_ / 100, bottom * scale_ / 100};
    }

private:
    // Frame pens are not scaled: the border width is in device pixels.
    void Frame(int left, int top, int right, int bottom, const RECT* textClip) {
        // A width of 0 has to be caught here, since GDI would draw a one-pixel line with such a
        // pen.
        if (!Drawing() || table_.borderWidth <= 0)
            return;
        const RECT frame = Device(left, top, right, bottom);
        if (!MeetsClip(frame, textClip ? textClip : clip_))
            return;
        TSelectScope pen(dc_, CreatePen(PS_SOLID, table_.borderWidth, RGB(0, 0, 0)), true);
        MoveToEx(dc_, frame.left, frame.top, nullptr);
        LineTo(dc_, frame.right, frame.top);
        LineTo(dc_, frame.right, frame.bottom);
        LineTo(dc_, frame.left, frame.bottom);
        LineTo(dc_, frame.left, frame.top);
    }

    TDocTable& table_;
    HDC dc_;
    TReportDocument& doc_;
    // In device units, not owned; null means no limit.
    const RECT* clip_;
    BOOL measure_;
    int scale_;
};

void TDocTable::PaintHeadingRows(HDC dc, const RECT* clip, BOOL measureOnly, RECT* box, int scale) {
    TReportDocument* doc = DocumentOf(this);
    if (!doc || !box)
        return;
    TTablePainter painter(*this, dc, *doc, clip, measureOnly, scale);
    RECT r = *box;
    headingRows_.Each([&](TDocRow* row) {
        if (!row)
            return;
        // The previous row left this at its right end.
        r.left = box->left;
        // Measured again: the heights remembered from the column layout were taken before the cells got
        // their column widths, so a heading that wraps in its column would overflow its row.
        const int height = row->GetHeight(dc, scale, TRUE);
        const int rowTop = r.top, rowBottom = r.top + height;
        painter.Row(*row, r, box->right, rowTop, rowBottom, nullptr, !measureOnly);
        r.top = rowBottom + cellPadding + cellSpacing;
    });
    box->top = r.top;
}

int TDocTable::Render(HDC dc, const RECT* clip, BOOL measureOnly, RECT* box, int scale) {
    TReportDocument* doc = DocumentOf(this);
    if (!doc || !box || scale <= 0)
        return 0;
    TDocStyle* style = GetStyle();
    TClipScope clipping(dc, measureOnly ? nullptr : clip);
    const int pixelsPerInchY = doc->ReferenceCaps(dc, LOGPIXELSY);
    RECT r = *box;
    // Points to document units: 6 points at 600 per inch are 600 * 6 / 72 = 50. Multiplying first
    // keeps the fraction from being lost early.
    r.top += pixelsPerInchY * (style ? style->spaceBefore : 0) / 72;
    // The columns' widths leave out the padding each cell has on both sides, so the room given to the
    // column layout is the box's less that padding: the drawn rows then fit the box.
    const int paddings = 2 * cellPadding * ColumnCount();
    Layout(dc, scale, r.right - r.left - paddings);
    if (measureOnly)
        Layout(dc, scale, r.right - r.left - paddings);

    const int totalWidth = TotalWidth() + paddings;
    if (style && totalWidth < r.right - r.left) {
        // With a box 500 wide and a table of 400, room is 100: centring moves both edges in by 50,
        // right alignment moves only the left edge by 100.
        const int room = r.right - r.left - totalWidth;
        if (style->alignment == DocAlignCentre) {
            r.left += room / 2;
            r.right -= room / 2;
        } else if (style->alignment == DocAlignRight) {
            r.left += room;
        }
    }
    // Taken after alignment, because every body row starts from this left edge and stops at this
    // right one.
    const RECT limits = r;
    TTablePainter painter(*this, dc, *doc, clip, measureOnly, scale);
    PaintHeadingRows(dc, clip, measureOnly, &r, scale);

    const int p = cellPadding, s = cellSpacing;
    for (auto* node = bodyRows_.Head(); node; node = node->GetNext()) {
        TDocRow* row = node->Value();
        if (!row)
            continue;
        r.left = limits.left;
        int height = row->GetHeight(dc, scale, TRUE);
        const int bodyBottom = doc->body.bottom + doc->SheetShift();
        // Tested once per row, not in a loop, so a row too tall for any sheet cannot cause endless
        // breaks.
        if (doc->inBody && r.top + height > bodyBottom) {
            doc->PageBreak(dc, scale, measureOnly);
            r.top = doc->body.top + doc->SheetShift();
            // After a break the caller's box describes only the part of the table on the newest
            // sheet.
            box->top = r.top;
            PaintHeadingRows(dc, clip, measureOnly, &r, scale);
            height = row->GetHeight(dc, scale, TRUE);
            doc->inBody = 1;
        }
        const int rowTop = r.top, rowBottom = r.top + height;
        if (doc->inBody && rowBottom + p > bodyBottom) {
            // Taller than what is left of the sheet: cut at the body's bottom, never over the footer.
            RECT cut{-OpenEnd, -OpenEnd, OpenEnd, bodyBottom * scale / 100};
            // In device units, like clip. If the two do not meet, an empty rectangle is passed on
            // rather than null, which Row would take as a request to use clip_.
            RECT textClip = cut;
            if (clip && !IntersectRect(&textClip, &cut, clip))
                textClip = RECT{0, 0, 0, 0};
            TClipScope cutting(dc, painter.Drawing() ? &cut : nullptr);
            painter.Row(*row, r, limits.right, rowTop, rowBottom, &textClip, true);
        } else {
            painter.Row(*row, r, limits.right, rowTop, rowBottom, clip, true);
        }
        r.top = rowBottom + p + s;
    }
    r.top += pixelsPerInchY * (style ? style->spaceAfter : 0) / 72;
    box->bottom = r.top;
    return 0;
}

// Height of the space before, the headings and the first body row. That row counts without padding
// or spacing, as in Render's page break test: 50 + (20 + 2 + 1) + 20 = 93. With no body rows the
// headings alone count.
int TDocTable::LeadHeight(HDC dc, int scale) {
    TReportDocument* doc = DocumentOf(this);
    if (!doc)
        return 0;
    const TDocStyle* style = GetStyle();
    int height = doc->ReferenceCaps(dc, LOGPIXELSY) * (style ? style->spaceBefore : 0) / 72;
    headingRows_.Each([&](TDocRow* row) {
        if (row)
            height += row->GetHeight(dc, scale, FALSE) + cellPadding + cellSpacing;
    });
    for (auto* node = bodyRows_.Head(); node; node = node->GetNext())
        if (TDocRow* row = node->Value())
            return height + row->GetHeight(dc, scale, FALSE);
    return height;
}
