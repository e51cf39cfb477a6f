// Test support for the document model: documents whose "printer" is a memory DC of the screen's
// resolution, metafile recorders that list what was drawn where, and bitmaps to look at pixels and save.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "document.h"

// What one text-out wrote, with the weight and slant of the font selected at the time.
struct TDrawnText {
    int x;
    int y;
    std::string text;
    int weight;
    bool italic;
    bool underline;
};

// A rectangle filled with a solid brush (FillRect and PatBlt), in device units, and its colour.
struct TDrawnFill {
    RECT rect;
    COLORREF colour;
};

// An enhanced-metafile DC (reference: the screen, 96 pixels per inch under wine) whose records are read
// back when the recording ends.
class TMetafileRecorder {
public:
    TMetafileRecorder();
    ~TMetafileRecorder();
    HDC dc() const { return dc_; }
    // Ends the recording (once) and reads the texts, counting line and fill records on the way.
    const std::vector<TDrawnText>& Texts();
    int Lines();
    // The rectangles filled with a solid brush, in drawing order.
    const std::vector<TDrawnFill>& Fills();
    std::string AllText();

private:
    void Finish();
    HDC dc_;
    bool finished_ = false;
    std::vector<TDrawnText> texts_;
    std::vector<TDrawnFill> fills_;
    int lines_ = 0;
};

// A white 24-bit bitmap selected into a memory DC.
class TBitmapCanvas {
public:
    TBitmapCanvas(int width, int height);
    ~TBitmapCanvas();
    HDC dc() const { return dc_; }
    COLORREF Pixel(int x, int y) const;
    // Pixels darker than light grey inside the rectangle.
    int DarkPixels(const RECT& area) const;
    int PixelsOf(COLORREF colour, const RECT& area) const;
    bool SavePng(const std::string& name) const;

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    unsigned char* bits_ = nullptr;
    int width_, height_;
};

// A document laid out for a letter-size sheet at 96 pixels per inch (816 x 1056): body (48, 96)-(768,
// 960), header and footer box (48, 24)-(768, 984), paper bottom 1008.
void SetUpLetterDocument(TReportDocument& doc);
// Screen-mode rendering of one sheet (whole document laid out, only `sheet` drawn) at `scale`.
void RenderSheet(TReportDocument& doc, HDC dc, int sheet, int scale = 100);
// How many sheets the document takes (a measuring pass).
int SheetCount(TReportDocument& doc, HDC dc);
// The build's screenshot folder (created), as a Windows path ending in a backslash.
std::string ScreenshotFolder();
