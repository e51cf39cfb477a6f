/*
 * Replaces the print module's printer calls with functions that record a job in an enhanced
 * metafile, then reads that metafile back as texts or as a picture. The constructor installs the
 * calls and the destructor puts the former ones back; in between, the functions reach the living
 * object through one file-wide pointer. A job's drawing can be read only after its release, which
 * closes the device context into `Drawn`. The line list and the picture's scale both rest on the
 * texts that DrawnTexts collects.
 */
#include "metafile_printer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "png.h"

using namespace report;

namespace {

// The replaced calls are plain functions without an object argument, so only one TMetafilePrinter
// may live at a time: a second would take this pointer over and leave it null when destroyed.
TMetafilePrinter* printer = nullptr;

HDC MetafileCreate(const char*, const char*, const char*, int* dpiX, int* dpiY) {
    if (printer->FailCreate)
        return nullptr;
    *dpiX = *dpiY = printer->Dpi;
    // Without a reference device the metafile is recorded against the screen, while the module is
    // told `Dpi`; coordinates are therefore in the pretended printer's dots.
    return CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
}
int MetafileStartDocument(HDC, const char*) {
    ++printer->Documents;
    return 1;
}
int MetafileStartPage(HDC) {
    return 1;
}
int MetafileEndPage(HDC) {
    // The count rises before the comparison, so pages run from 1 and the default RefusePage of 0
    // matches none. It includes the refused page and runs on across documents.
    return ++printer->PagesEnded == printer->RefusePage ? 0 : 1;
}
int MetafileEndDocument(HDC) {
    printer->Ended = true;
    return 1;
}
int MetafileAbortDocument(HDC) {
    printer->Aborted = true;
    return 1;
}
// Closing the device context also ends it. Only the last job is kept, so a handle copied from
// `Drawn` is dead after the next release.
void MetafileRelease(HDC dc) {
    if (printer->Drawn)
        DeleteEnhMetaFile(printer->Drawn);
    printer->Drawn = CloseEnhMetaFile(dc);
}

} // namespace

TMetafilePrinter::TMetafilePrinter(int dpi) : Dpi(dpi) {
    printer = this;
    TPrinterCalls calls = {MetafileCreate,      MetafileStartDocument, MetafileStartPage, MetafileEndPage,
                           MetafileEndDocument, MetafileAbortDocument, MetafileRelease};
    previous_ = SetPrinterCalls(&calls);
}

TMetafilePrinter::~TMetafilePrinter() {
    // The former calls return before the pointer is cleared, so the module cannot reach these
    // functions while it is null.
    SetPrinterCalls(&previous_);
    printer = nullptr;
    if (Drawn)
        DeleteEnhMetaFile(Drawn);
}

// A text record does not name its font, so the enumeration follows the font creations and
// selections and gives each text the font current at that point.
std::vector<TDrawnText> DrawnTexts(HENHMETAFILE metafile) {
    struct TState {
        std::vector<LOGFONTW> Fonts; // by object index
        LOGFONTW Current{};
        std::vector<TDrawnText> Texts;
    } state;
    state.Fonts.resize(64);
    EnumEnhMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            auto* s = reinterpret_cast<TState*>(data);
            if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
                auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
                if (font->ihFont < s->Fonts.size())
                    s->Fonts[font->ihFont] = font->elfw.elfLogFont;
            } else if (record->iType == EMR_SELECTOBJECT) {
                auto* select = reinterpret_cast<const EMRSELECTOBJECT*>(record);
                // Pens and brushes are selected by the same record. A slot whose height is zero
                // holds no font, and stock objects have indices far above the 64 slots, so both
                // leave the current font alone.
                if (select->ihObject < s->Fonts.size() && s->Fonts[select->ihObject].lfHeight)
                    s->Current = s->Fonts[select->ihObject];
            } else if (record->iType == EMR_EXTTEXTOUTW) {
                auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                // The string's offset counts bytes from the start of the record, and its length is
                // nChars, not a closing zero.
                auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                               out->emrtext.offString);
                std::string text;
                for (DWORD i = 0; i < out->emrtext.nChars; ++i)
                    text += static_cast<char>(chars[i]);
                s->Texts.push_back(
                    {text, out->emrtext.ptlReference.x, out->emrtext.ptlReference.y, s->Current});
            }
            return 1;
        },
        &state, nullptr);
    return state.Texts;
}

std::vector<std::string> PrintedLines(HENHMETAFILE metafile) {
    std::vector<std::string> lines;
    int lastY = -1;
    for (const TDrawnText& text : DrawnTexts(metafile)) {
        // A text that is not below the one before it starts a page: heights 100, 150, 100 put the
        // mark before the third. The initial -1 keeps it from the first.
        if (lastY >= 0 && text.Y <= lastY)
            lines.push_back("<page>");
        lines.push_back(text.Text);
        lastY = text.Y;
    }
    return lines;
}

bool SaveMetafilePng(HENHMETAFILE metafile, const std::string& path, int width, int height) {
    // The area the texts cover, in the units they were drawn in (the printer's dots).
    long right = 1, bottom = 1;
    for (const TDrawnText& text : DrawnTexts(metafile)) {
        // A font without a width of its own is taken as half as wide as high: height -40 gives 20
        // dots a character.
        long charWidth = text.Font.lfWidth ? std::labs(text.Font.lfWidth) : std::labs(text.Font.lfHeight) / 2;
        right = std::max(right, static_cast<long>(text.X + charWidth * static_cast<long>(text.Text.size())));
        bottom = std::max(bottom, static_cast<long>(text.Y + std::labs(text.Font.lfHeight)));
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // The negative height stores the top row first, the order in which the pixels are copied out
    // below.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memory, dib);
        RECT page = {0, 0, width, height};
        FillRect(memory, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The printer's dots scaled down to the picture, the same in both directions, with a margin.
        long extent = std::max(right * height, bottom * static_cast<long>(width)) / height;
        // With right 1000, bottom 3000 and a picture of 600 by 900, the height decides: extent is
        // 2000, margin 50, and the window 2100 by 3150 dots.
        long margin = extent / 40;
        SetMapMode(memory, MM_ISOTROPIC);
        SetWindowOrgEx(memory, -margin, -margin, nullptr);
        SetWindowExtEx(memory, static_cast<int>(extent + 2 * margin),
                       static_cast<int>((extent + 2 * margin) * height / width), nullptr);
        // In isotropic mode the window extent must be set before the viewport extent, which is
        // adjusted to it to keep both directions equal.
        SetViewportExtEx(memory, width, height, nullptr);
        // The metafile's frame as the recording device measured it, so that its records play one to one.
        ENHMETAHEADER header{};
        GetEnhMetaFileHeader(metafile, sizeof header, &header);
        // The frame is in hundredths of a millimetre: 5080 on a device of 1920 pixels over 508 mm
        // gives 192 pixels.
        auto dots = [](long hundredthsMm, long pixels, long mm) {
            return static_cast<LONG>(mm ? hundredthsMm * pixels / (mm * 100) : hundredthsMm);
        };
        RECT frame = {dots(header.rclFrame.left, header.szlDevice.cx, header.szlMillimeters.cx),
                      dots(header.rclFrame.top, header.szlDevice.cy, header.szlMillimeters.cy),
                      dots(header.rclFrame.right, header.szlDevice.cx, header.szlMillimeters.cx),
                      dots(header.rclFrame.bottom, header.szlDevice.cy, header.szlMillimeters.cy)};
        // A printer without the docket's face still prints fixed-pitch text: each font asks for one, and
        // each character takes the font's width, not the width the recording device measured for it.
        struct TPlay {
            std::vector<LONG> Widths = std::vector<LONG>(64); // by object index
            LONG Current = 0;
        } play;
        EnumEnhMetaFile(
            memory, metafile,
            [](HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data) -> int {
                auto* p = reinterpret_cast<TPlay*>(data);
                // The enumerated record must not be written to, so the changes go into a copy of
                // its full nSize bytes, which include the text and its spacing.
                std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(record),
                                       reinterpret_cast<const BYTE*>(record) + record->nSize);
                if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
                    auto* font = reinterpret_cast<EMREXTCREATEFONTINDIRECTW*>(copy.data());
                    font->elfw.elfLogFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
                    if (font->ihFont < p->Widths.size())
                        p->Widths[font->ihFont] = std::labs(font->elfw.elfLogFont.lfWidth);
                } else if (record->iType == EMR_SELECTOBJECT) {
                    auto* select = reinterpret_cast<const EMRSELECTOBJECT*>(record);
                    if (select->ihObject < p->Widths.size() && p->Widths[select->ihObject])
                        p->Current = p->Widths[select->ihObject];
                } else if (record->iType == EMR_EXTTEXTOUTW && p->Current) {
                    auto* out = reinterpret_cast<EMREXTTEXTOUTW*>(copy.data());
                    if (out->emrtext.offDx) {
                        auto* dx = reinterpret_cast<INT*>(copy.data() + out->emrtext.offDx);
                        for (DWORD i = 0; i < out->emrtext.nChars; ++i)
                            dx[i] = p->Current;
                    }
                }
                return PlayEnhMetaFileRecord(dc, table, reinterpret_cast<const ENHMETARECORD*>(copy.data()),
                                             static_cast<UINT>(objects));
            },
            &play, &frame);
        // GDI may still hold drawing calls in its batch; they must be finished before the bitmap's
        // memory is read directly.
        GdiFlush();
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        const uint8_t* source = static_cast<const uint8_t*>(bits);
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
            // The bitmap keeps blue, green, red and an unused byte; the PNG takes red first.
            rgb[i * 3] = source[i * 4 + 2];
            rgb[i * 3 + 1] = source[i * 4 + 1];
            rgb[i * 3 + 2] = source[i * 4];
        }
        // A bitmap cannot be deleted properly while selected, so the old one goes back first.
        SelectObject(memory, old);
        ok = WritePng(path, width, height, rgb);
    }
    if (dib)
        DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}
