// A printer for tests: the print module draws into an enhanced metafile instead of a printer's device
// context, and the test reads back the texts drawn, in order, or looks at the page as a picture.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "printmodule.h"

// While it lives, every print job of the module goes to a metafile of this object (all pages of a job in
// one metafile: each page starts again at the top).
class TMetafilePrinter {
public:
    explicit TMetafilePrinter(int dpi = 300);
    ~TMetafilePrinter();
    TMetafilePrinter(const TMetafilePrinter&) = delete;
    TMetafilePrinter& operator=(const TMetafilePrinter&) = delete;

    int Dpi;
    int RefusePage = 0; // EndPage of this page (from 1) fails
    int PagesEnded = 0;
    int Documents = 0; // documents started
    bool Aborted = false, Ended = false;
    HENHMETAFILE Drawn = nullptr; // the last job's metafile, once the module released it
    bool FailCreate = false;      // no printer can be reached

private:
    report::TPrinterCalls previous_{};
};

struct TDrawnText {
    std::string Text;
    int X, Y;
    LOGFONTW Font; // the font selected when it was drawn
};

// The texts of a metafile in the order drawn, each with the font it was drawn in.
std::vector<TDrawnText> DrawnTexts(HENHMETAFILE metafile);
// The lines of a printed job as text: each text drawn, with "<page>" where a text starts again at the top.
std::vector<std::string> PrintedLines(HENHMETAFILE metafile);
// The metafile played on a white page of `width` by `height` pixels, saved as PNG.
bool SaveMetafilePng(HENHMETAFILE metafile, const std::string& path, int width, int height);
