// Bitmaps by name, for the toolbar and the program's pictures.
#include <cstring>
#include <string>

#include "windowpieces.h"

#include "appglobals_win.h"

namespace {

HBITMAP LoadBitmapFile(const std::string& path, UINT options) {
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_SHARED | options));
}

// The file in the "images" folder; a name with a drive stays as it is.
std::string InImagesFolder(const std::string& file) {
    if (file.find(':') != std::string::npos)
        return file;
    return "images\\" + (file.size() && file[0] == '\\' ? file.substr(1) : file);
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
    bitmap = LoadBitmapFile(file, LR_LOADTRANSPARENT);
    if (bitmap)
        return bitmap;
    return LoadBitmapFile(InImagesFolder(file), 0);
}
