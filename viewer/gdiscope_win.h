// Small guards that put a device context back as they found it.
#pragma once

#include <windows.h>

// Narrows the DC's clipping to a rectangle (logical units) for the guard's life, then restores the
// clipping the DC had before, so clipped drawing can nest (a cell's text inside a clipped table row).
// A null rectangle changes nothing.
class TClipScope {
public:
    TClipScope(HDC dc, const RECT* clip) : dc_(dc) {
        if (!clip)
            return;
        saved_ = CreateRectRgn(0, 0, 0, 0);
        hadClip_ = GetClipRgn(dc, saved_) == 1;
        IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;
    ~TClipScope() {
        if (!saved_)
            return;
        SelectClipRgn(dc_, hadClip_ ? saved_ : nullptr);
        DeleteObject(saved_);
    }

private:
    HDC dc_;
    HRGN saved_ = nullptr;
    bool hadClip_ = false;
};

// Selects a GDI object for the guard's life; deletes it afterwards when told to own it.
class TSelectScope {
public:
    TSelectScope(HDC dc, HGDIOBJ object, bool owned = false) : dc_(dc), object_(object), owned_(owned) {
        if (object)
            previous_ = SelectObject(dc, object);
    }
    TSelectScope(const TSelectScope&) = delete;
    TSelectScope& operator=(const TSelectScope&) = delete;
    ~TSelectScope() {
        if (previous_)
            SelectObject(dc_, previous_);
        if (owned_ && object_)
            DeleteObject(object_);
    }

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_ = nullptr;
    bool owned_;
};

// True when the two rectangles share at least one pixel; a null clip meets everything.
inline bool MeetsClip(const RECT& rect, const RECT* clip) {
    RECT common;
    return !clip || IntersectRect(&common, &rect, clip);
}
