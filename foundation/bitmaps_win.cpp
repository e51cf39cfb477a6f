// Bitmaps by name, for the toolbar and the program's pictures.
#include <cstring>
#include <string>

#include "windowpieces.h"

#include "foundationglobals_win.h"
#include "paths.h"

namespace {

HBITMAP LoadBitmapFile(const char* path, UINT options) {
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_SHARED | options));
}

} // namespace

HBITMAP LoadBitmapByName(const char* name) {
    // A resource's first pixel gives the colour that shows the window colour instead (transparent parts).
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(AppInstance, name, IMAGE_BITMAP, 0, 0, LR_SHARED | LR_LOADTRANSPARENT));
    if (bitmap)
        return bitmap;
    std::string file = name;
    if (!std::strchr(name, '.'))
        file += ".bmp";
    bitmap = LoadBitmapFile(file.c_str(), LR_LOADTRANSPARENT);
    if (bitmap)
        return bitmap;
    // Last, the toolbar pictures' own folder ("images", beside the program's working folder).
    return LoadBitmapFile(AbsolutePath(file.c_str(), "images"), 0);
}
