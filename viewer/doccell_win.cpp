/*
 * Builds the cells and rows of a document table and measures them for layout. The cell
 * constructors wrap a formatted text or number in a TDocText, or take a ready item, and pass it
 * through Init to AddContent, which makes the cell its parent and owner; rows own their cells
 * likewise. Measuring renders the texts into a box without drawing and caches the result in the
 * cell. Widths come first, since a cell's height is measured within its current width, and a row
 * is as high as its tallest cell.
 */
#include <cstdarg>

#include "doctable.h"
#include "doctext.h"
#include "document.h"
#include "tablemeasure.h"

namespace {
// The printf-style cell constructors cut their text here and hand it on unchanged.
constexpr size_t CellTextLimit = 8191;

std::string CellText(const char* format, va_list args) {
    std::string text = FormatDocText(format, args);
    if (text.size() > CellTextLimit)
        text.resize(CellTextLimit);
    return text;
}
} // namespace

void TDocCell::InitWithText(TDocItem* styleFrom, const std::string& text) {
    if (styleFrom)
        SetName(styleFrom->GetName());
    // The text is already formatted; passed as the format itself, a percent sign in it would be
    // read as a conversion.
    Init(new TDocText(styleFrom, "%s", text.c_str()), 0, 0);
}

TDocCell::TDocCell(const char* format, ...) {
    va_list args;
    va_start(args, format);
    InitWithText(nullptr, CellText(format, args));
    va_end(args);
}

TDocCell::TDocCell(TDocItem* styleFrom, const char* format, ...) {
    va_list args;
    va_start(args, format);
    InitWithText(styleFrom, CellText(format, args));
    va_end(args);
}

TDocCell::TDocCell(int value, const char* format) {
    Init(new TDocText(value, format), 0, 0);
}

TDocCell::TDocCell(TDocItem* styleFrom, int value, const char* format) {
    if (styleFrom)
        SetName(styleFrom->GetName());
    Init(new TDocText(styleFrom, value, format), 0, 0);
}

TDocCell::TDocCell(double value, const char* format) {
    Init(new TDocText(value, format), 0, 0);
}

TDocCell::TDocCell(TDocItem* styleFrom, double value, const char* format) {
    if (styleFrom)
        SetName(styleFrom->GetName());
    Init(new TDocText(styleFrom, value, format), 0, 0);
}

TDocCell::TDocCell(TDocItem* item, int fixedWidth, int fixedHeight) {
    if (item)
        SetName(item->GetName());
    Init(item, fixedWidth, fixedHeight);
}

TDocCell::~TDocCell() {
    contents_.Each([](TDocItem*& item) { delete item; });
}

void TDocCell::Init(TDocItem* content, int fixedWidth, int fixedHeight) {
    kind_ = DocKindCell;
    span_ = 1;
    // GetWidth and GetHeight take 0 as not measured yet.
    width_ = height_ = 0;
    if (content)
        AddContent(content, fixedWidth, fixedHeight);
}

// The newest item goes to the front, so GetText lists it first. The fixed sizes belong to the
// cell, and each call replaces those of the call before.
TDocItem* TDocCell::AddContent(TDocItem* item, int fixedWidth, int fixedHeight) {
    if (item)
        item->SetParent(this);
    fixedWidth_ = fixedWidth;
    fixedHeight_ = fixedHeight;
    contents_.PushFront(item);
    return contents_.Head()->Value();
}

// The returned pointer is the buffer of `out` and lasts only until `out` changes.
const char* TDocCell::GetText(std::string& out, bool plain) const {
    out.clear();
    std::string part;
    contents_.Each([&](TDocItem* item) {
        if (!item || item->Kind() != DocKindText)
            return;
        if (!out.empty())
            out += '\n';
        out += static_cast<TDocText*>(item)->GetText(part, plain);
    });
    return out.c_str();
}

int TDocCell::GetWidth(HDC dc, int scale, BOOL remeasure) {
    TReportDocument* doc = DocumentOf(this);
    // Fixed sizes are in points, 72 to the inch: at 96 pixels per inch, 144 gives 96 * 144 / 72 =
    // 192.
    if (fixedWidth_ > 0)
        return doc ? doc->ReferenceCaps(dc, LOGPIXELSX) * fixedWidth_ / 72 : 0;
    if (width_ != 0 && !remeasure)
        return width_;
    if (!doc || scale <= 0)
        return width_;
    TNoPageBreaks noBreaks(*doc);
    contents_.Each([&](TDocItem* item) {
        if (!item || item->Kind() != DocKindText)
            return;
        // The scale is a percentage, so the room offered grows as it shrinks: 1000 pixels at scale
        // 50 give 2000.
        RECT box{0, 0, GetDeviceCaps(dc, HORZRES) * 100 / scale, 0};
        static_cast<TDocText*>(item)->Render(dc, nullptr, TRUE, &box, scale);
        if (box.right > width_)
            width_ = box.right;
        // The text's own height on one unbroken line, without the padding: rows are drawn with the
        // height GetHeight measures in the cell's column.
        height_ = box.bottom;
    });
    return width_;
}

// Climbs the parent links from cell to row to table; a cell not placed in a table has no padding.
int TDocCell::TablePadding() const {
    TDocItem* row = GetParent();
    TDocItem* table = row ? row->GetParent() : nullptr;
    return table && table->Kind() == DocKindTable ? static_cast<TDocTable*>(table)->cellPadding : 0;
}

// GetWidth leaves a one-line height in height_, so after it only a call with remeasure gives the
// height wrapped to width_ plus padding. A fixed height gets no padding.
int TDocCell::GetHeight(HDC dc, int scale, BOOL remeasure) {
    TReportDocument* doc = DocumentOf(this);
    if (fixedHeight_ > 0)
        return doc ? doc->ReferenceCaps(dc, LOGPIXELSY) * fixedHeight_ / 72 : 0;
    if (height_ != 0 && !remeasure)
        return height_;
    if (!doc || scale <= 0)
        return height_;
    const int padding = TablePadding();
    TNoPageBreaks noBreaks(*doc);
    contents_.Each([&](TDocItem* item) {
        if (!item || item->Kind() != DocKindText)
            return;
        RECT box{0, 0, width_, 0};
        static_cast<TDocText*>(item)->Render(dc, nullptr, TRUE, &box, scale);
        if (box.right > width_)
            width_ = box.right;
        height_ = box.bottom + padding;
    });
    return height_;
}

TDocRow::~TDocRow() {
    cells_.Each([](TDocCell*& cell) { delete cell; });
}

void TDocRow::Init() {
    kind_ = DocKindRow;
    requestedHeight_ = 0;
}

// A null cell is stored too and keeps its column's index. The height is the row's, so the last
// call decides it.
TDocCell* TDocRow::AddCell(TDocCell* cell, int height) {
    if (cell)
        cell->SetParent(this);
    cells_.PushBack(cell);
    requestedHeight_ = height;
    return cells_.Tail()->Value();
}

// A negative index gives the first cell, one past the end gives null.
TDocCell* TDocRow::GetCell(int index) const {
    if (index < 0)
        index = 0;
    auto* node = cells_.Head();
    for (; node && index > 0; --index)
        node = node->GetNext();
    return node ? node->Value() : nullptr;
}

int TDocRow::GetCellWidth(HDC dc, int index, int scale, BOOL remeasure) {
    TDocCell* cell = GetCell(index);
    return cell ? cell->GetWidth(dc, scale, remeasure) : 0;
}

// Null cells are passed over, and a row without cells has height 0.
int TDocRow::GetHeight(HDC dc, int scale, BOOL remeasure) {
    int tallest = 0;
    cells_.Each([&](TDocCell* cell) {
        if (cell) {
            const int height = cell->GetHeight(dc, scale, remeasure);
            if (height > tallest)
                tallest = height;
        }
    });
    return tallest;
}
