// Windows fonts for the styles of a report document, made per device and kept for reuse.
//
// A font's logical height depends on the device's vertical resolution, so a cached font is handed out only
// for the device it was made for.  A DC handle value alone does not name a device: once a DC is deleted
// Windows gives the same value to the next DC, which may be a printer where the first was a screen.  So
// each cached font also remembers the resolution of its device and is reused only where both match, and
// Refresh (called before every sheet and every window paint) lets go of every cached font.
#pragma once

#include <windows.h>

#include <string>

#include "doclist.h"

class TDocStyle;

class TDocFont {
public:
    // Creates the font only when a DC is given: height -(LOGPIXELSY x size / 72), weight 700 or 400.  A face
    // longer than the 31 characters a logical font holds is cut there.
    TDocFont(HDC dc, const char* face, int size, int bold, int italic, int underline);
    // A copy owns a font of its own, made from the same description.
    TDocFont(const TDocFont& other);
    TDocFont& operator=(const TDocFont& other);
    virtual ~TDocFont();

    virtual HFONT GetFont() const { return font_; }

    // True when this font was made for that DC, resolution included, with the given look.
    bool Matches(HDC dc, int dpiY, const char* face, int size, int bold, int italic, int underline) const;

private:
    HDC dc_;
    std::string face_;
    int size_, bold_, italic_, underline_;
    int dpiY_ = 0;
    HFONT font_ = nullptr;
};

class TDocFontCache {
public:
    TDocFontCache() = default;
    TDocFontCache(const TDocFontCache&) = delete;
    TDocFontCache& operator=(const TDocFontCache&) = delete;
    virtual ~TDocFontCache() = default;

    virtual HFONT GetFont(HDC dc, const TDocStyle* style);
    virtual HFONT GetFont(HDC dc, const char* face, int size, int bold, int italic, int underline);
    // Deletes every cached font.  Callers hold no cached font selected into a DC across it.
    virtual void Refresh();

    int Count() const { return fonts_.Count(); }

private:
    TDocList<TDocFont> fonts_;
};
