#include "fonthandle.h"

#ifdef _WIN32
#include <windows.h>
#endif

void korvel::ReleaseFontHandle(void* font) {
#ifdef _WIN32
    if (font)
        DeleteObject(static_cast<HFONT>(font));
#else
    (void)font; // a host build never makes fonts
#endif
}
