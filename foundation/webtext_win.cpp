#include <windows.h>

#include <cstdio>

#include "webtext.h"

namespace korvel {

const char* PageCharset() {
    static char name[24];
    UINT codePage = GetACP();
    if (codePage == CP_UTF8)
        return "utf-8";
    // The Windows code pages of the 8-bit texts: 874 and 1250-1258 are all known to browsers by this name.
    std::snprintf(name, sizeof name, "windows-%u", codePage);
    return name;
}

}  // namespace korvel
