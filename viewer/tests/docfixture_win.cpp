/*
 * Turns what a document draws into something a test can compare. TMetafileRecorder records into an
 * enhanced metafile; the first question asked of it closes the recording and walks the records
 * once through ReadRecord, which fills the lists and the line count, so all drawing has to come
 * before that. TBitmapCanvas gives the drawing as pixels instead. RenderSheet measures the
 * document and then draws one sheet onto such a DC, while SheetCount only measures.
 */
#include "docfixture_win.h"

#include <cstring>
#include <map>

#include "png.h"
#include "test_env.h"

TMetafileRecorder::TMetafileRecorder() : dc_(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)) {}

TMetafileRecorder::~TMetafileRecorder() {
    Finish();
}

namespace {
// Records name fonts and brushes by their index in the metafile's handle table, so the walk keeps
// what each index stands for and which font and brush are selected at the moment.
struct TReadState {
    std::vector<TDrawnText>* texts;
    std::vector<TDrawnFill>* fills;
    int* lines;
    std::map<DWORD, LOGFONTW> fonts;
    LOGFONTW current{};
    std::map<DWORD, COLORREF> brushes;
    COLORREF brush = RGB(255, 255, 255); // the white stock brush a DC starts with
};

int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto* state = reinterpret_cast<TReadState*>(data);
    switch (record->iType) {
    case EMR_EXTCREATEFONTINDIRECTW: {
        auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        state->fonts[font->ihFont] = font->elfw.elfLogFont;
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        auto* brush = reinterpret_cast<const EMRCREATEBRUSHINDIRECT*>(record);
        if (brush->lb.lbStyle == BS_SOLID)
            state->brushes[brush->ihBrush] = brush->lb.lbColor;
        break;
    }
    // A freed index may be given to another object, perhaps a pen, whose creation is not followed
    // here; without the erase, selecting it would bring back the old font or brush.
    case EMR_DELETEOBJECT: {
        auto* removed = reinterpret_cast<const EMRDELETEOBJECT*>(record);
        state->brushes.erase(removed->ihObject);
        state->fonts.erase(removed->ihObject);
        break;
    }
    // The record does not tell the kind of object, so the index is looked up in both maps; a pen
    // is found in neither and changes nothing.
    case EMR_SELECTOBJECT: {
        auto* select = reinterpret_cast<const EMRSELECTOBJECT*>(record);
        auto found = state->fonts.find(select->ihObject);
        if (found != state->fonts.end())
            state->current = found->second;
        auto brush = state->brushes.find(select->ihObject);
        if (brush != state->brushes.end())
            state->brush = brush->second;
        if (select->ihObject == (ENHMETA_STOCK_OBJECT | WHITE_BRUSH))
            state->brush = RGB(255, 255, 255);
        break;
    }
    case EMR_BITBLT: {
        // A pattern fill (what FillRect records) has no source bitmap.
        auto* blt = reinterpret_cast<const EMRBITBLT*>(record);
        if (blt->dwRop == PATCOPY && blt->cbBmiSrc == 0)
            state->fills->push_back(
                TDrawnFill{RECT{blt->xDest, blt->yDest, blt->xDest + blt->cxDest, blt->yDest + blt->cyDest},
                           state->brush});
        break;
    }
    case EMR_EXTTEXTOUTW: {
        auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts bytes from the start of the record, hence the step through BYTE before
        // the cast to wide characters.
        auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + out->emrtext.offString);
        std::string text;
        for (DWORD i = 0; i < out->emrtext.nChars; ++i)
            text += static_cast<char>(chars[i]);
        state->texts->push_back(TDrawnText{static_cast<int>(out->emrtext.ptlReference.x),
                                           static_cast<int>(out->emrtext.ptlReference.y), text,
                                           static_cast<int>(state->current.lfWeight),
                                           state->current.lfItalic != 0, state->current.lfUnderline != 0});
        break;
    }
    case EMR_EXTTEXTOUTA: {
        auto* out = reinterpret_cast<const EMREXTTEXTOUTA*>(record);
        auto* chars = reinterpret_cast<const char*>(record) + out->emrtext.offString;
        state->texts->push_back(TDrawnText{
            static_cast<int>(out->emrtext.ptlReference.x), static_cast<int>(out->emrtext.ptlReference.y),
            std::string(chars, out->emrtext.nChars), static_cast<int>(state->current.lfWeight),
            state->current.lfItalic != 0, state->current.lfUnderline != 0});
        break;
    }
    case EMR_LINETO:
        ++*state->lines;
        break;
    default:
        break;
    }
    return 1;
}
} // namespace

// Closing turns the DC into a metafile handle, after which dc() can no longer be drawn on. No
// playing DC is needed, as ReadRecord only reads the records.
void TMetafileRecorder::Finish() {
    if (finished_)
        return;
    finished_ = true;
    HENHMETAFILE metafile = CloseEnhMetaFile(dc_);
    TReadState state{&texts_, &fills_, &lines_, {}, {}, {}};
    EnumEnhMetaFile(nullptr, metafile, ReadRecord, &state, nullptr);
    DeleteEnhMetaFile(metafile);
}

const std::vector<TDrawnText>& TMetafileRecorder::Texts() {
    Finish();
    return texts_;
}

const std::vector<TDrawnFill>& TMetafileRecorder::Fills() {
    Finish();
    return fills_;
}

int TMetafileRecorder::Lines() {
    Finish();
    return lines_;
}

std::string TMetafileRecorder::AllText() {
    std::string all;
    for (const TDrawnText& text : Texts())
        all += text.text + "|";
    return all;
}

TBitmapCanvas::TBitmapCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down, so y in Pixel counts as in drawing.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<unsigned char*>(bits);
    // The DC's own bitmap is kept because the destructor has to select it back before ours can be
    // deleted.
    previous_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

TBitmapCanvas::~TBitmapCanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF TBitmapCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    // GDI may still hold drawing calls in its batch; the bits are read directly, so they must be
    // carried out first.
    GdiFlush();
    // Four bytes a pixel and no padding between rows: in a canvas 700 wide, (50, 2) starts at
    // (1400 + 50) * 4 = 5800. The bytes lie in the order blue, green, red.
    const unsigned char* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
    return RGB(p[2], p[1], p[0]);
}

int TBitmapCanvas::DarkPixels(const RECT& area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = Pixel(x, y);
            // Light grey C0C0C0 adds up to exactly 576 and is not counted; a pure red, 255, is.
            if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0xC0)
                ++count;
        }
    return count;
}

int TBitmapCanvas::PixelsOf(COLORREF colour, const RECT& area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += Pixel(x, y) == colour;
    return count;
}

bool TBitmapCanvas::SavePng(const std::string& name) const {
    GdiFlush();
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (int i = 0; i < width_ * height_; ++i) {
        rgb[i * 3] = bits_[i * 4 + 2];
        rgb[i * 3 + 1] = bits_[i * 4 + 1];
        rgb[i * 3 + 2] = bits_[i * 4];
    }
    return WritePng(ScreenshotFolder() + name, width_, height_, rgb);
}

void SetUpLetterDocument(TReportDocument& doc) {
    doc.SetPrinterDC(CreateCompatibleDC(nullptr));
    doc.SetPageGeometry(96, 96, 816, 1056);
}

void RenderSheet(TReportDocument& doc, HDC dc, int sheet, int scale) {
    doc.screen = 1;
    doc.pageToDraw = sheet;
    RECT box = doc.body;
    doc.Render(dc, nullptr, TRUE, &box, scale);
    // Box and sheet are set afresh so that the drawing pass starts from the same values as the
    // measuring one, whatever Render left in them.
    box = doc.body;
    doc.pageToDraw = sheet;
    doc.Render(dc, nullptr, FALSE, &box, scale);
}

int SheetCount(TReportDocument& doc, HDC dc) {
    // Twice: the second pass knows the heights of the texts, as the drawing pass does.
    doc.screen = 1;
    for (int pass = 0; pass < 2; ++pass) {
        doc.pageToDraw = 0;
        RECT box = doc.body;
        doc.Render(dc, nullptr, TRUE, &box, 100);
    }
    // laidOutPage counts from 0.
    return doc.laidOutPage + 1;
}

std::string ScreenshotFolder() {
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    std::string folder = build.empty() ? TestTmpUnix() + "/screenshots" : build + "/../screenshots";
    // An existing folder makes this call fail, which does not matter here; only the last level of
    // the path is created.
    CreateDirectoryA(UnixToWindowsPath(folder).c_str(), nullptr);
    return UnixToWindowsPath(folder) + "\\";
}
