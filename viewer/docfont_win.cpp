/*
 * Creates GDI fonts from a face, size and look, and keeps them for reuse. The cache searches its
 * list for a font that matches the DC, its resolution and the look, and appends a new one if none
 * does. Each TDocFont owns its handle, so copies create a font of their own and destruction
 * deletes it.
 */
#include "docfont.h"

#include <cstring>
#include <utility>

#include "docstyle.h"

namespace {
int DeviceDpiY(HDC dc) {
    return dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
}
} // namespace

TDocFont::TDocFont(HDC dc, const char* face, int size, int bold, int italic, int underline)
    : dc_(dc), face_(face ? face : ""), size_(size), bold_(bold), italic_(italic), underline_(underline) {
    if (!dc)
        return;
    dpiY_ = DeviceDpiY(dc);
    LOGFONTA description;
    std::memset(&description, 0, sizeof description);
    // A negative height asks for character height without internal leading: 12 points at 96 dpi
    // give -16.
    description.lfHeight = -(dpiY_ * size / 72);
    description.lfWeight = bold ? 700 : 400;
    description.lfItalic = italic ? 1 : 0;
    description.lfUnderline = underline ? 1 : 0;
    lstrcpynA(description.lfFaceName, face_.c_str(), LF_FACESIZE);
    font_ = CreateFontIndirectA(&description);
}

// Sharing the handle would delete it twice. If the description cannot be read, the copy has no
// font.
TDocFont::TDocFont(const TDocFont& other)
    : dc_(other.dc_), face_(other.face_), size_(other.size_), bold_(other.bold_), italic_(other.italic_),
      underline_(other.underline_), dpiY_(other.dpiY_) {
    if (other.font_) {
        LOGFONTA description;
        if (GetObjectA(other.font_, sizeof description, &description) == sizeof description)
            font_ = CreateFontIndirectA(&description);
    }
}

TDocFont& TDocFont::operator=(const TDocFont& other) {
    if (this != &other) {
        // The swap leaves the old font in `copy`, whose destructor deletes it.
        TDocFont copy(other);
        std::swap(dc_, copy.dc_);
        std::swap(face_, copy.face_);
        std::swap(size_, copy.size_);
        std::swap(bold_, copy.bold_);
        std::swap(italic_, copy.italic_);
        std::swap(underline_, copy.underline_);
        std::swap(dpiY_, copy.dpiY_);
        std::swap(font_, copy.font_);
    }
    return *this;
}

TDocFont::~TDocFont() {
    if (font_)
        DeleteObject(font_);
}

// Flags compare as plain numbers, so bold 1 and bold 2 are different entries.
bool TDocFont::Matches(HDC dc, int dpiY, const char* face, int size, int bold, int italic,
                       int underline) const {
    return dc_ == dc && dpiY_ == dpiY && face_ == (face ? face : "") && size_ == size && bold_ == bold &&
           italic_ == italic && underline_ == underline;
}

HFONT TDocFontCache::GetFont(HDC dc, const TDocStyle* style) {
    if (!style)
        return nullptr;
    return GetFont(dc, style->face.c_str(), style->size, style->bold, style->italic, style->underline);
}

HFONT TDocFontCache::GetFont(HDC dc, const char* face, int size, int bold, int italic, int underline) {
    const int dpiY = DeviceDpiY(dc);
    for (auto* node = fonts_.Head(); node; node = node->GetNext())
        if (node->Value().Matches(dc, dpiY, face, size, bold, italic, underline))
            return node->Value().GetFont();
    // The list stores a copy and the temporary deletes its own font, so the handle must come from
    // the tail. It stays the cache's property.
    fonts_.PushBack(TDocFont(dc, face, size, bold, italic, underline));
    return fonts_.Tail()->Value().GetFont();
}

void TDocFontCache::Refresh() {
    fonts_.Clear();
}
