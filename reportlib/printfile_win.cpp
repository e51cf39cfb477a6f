// The print module's printer as a metafile on disk, for a run of the whole program where no printer
// exists: the pages a wizard prints are kept as drawn, and a test reads their texts back from the file.
#include <windows.h>

#include <cstdlib>

#include "scriptedrun.h"
#include "printmodule.h"

namespace report {

namespace {

char metafilePath[MAX_PATH] = "";

HDC FileCreate(const char*, const char*, const char*, int* dpiX, int* dpiY) {
    HDC dc = CreateEnhMetaFileA(nullptr, metafilePath, nullptr, nullptr);
    if (dc) {
        // The metafile's reference device is the screen: fonts are sized in its units.
        *dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        *dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    }
    return dc;
}
int FileStartDocument(HDC, const char*) {
    return 1;
}
int FileStartPage(HDC) {
    return 1;
}
int FileEndPage(HDC) {
    return 1;
}
int FileEndDocument(HDC) {
    return 1;
}
int FileAbortDocument(HDC) {
    return 1;
}
void FileRelease(HDC dc) {
    // Closing writes the file; the handle of the metafile is not needed here.
    if (HENHMETAFILE metafile = CloseEnhMetaFile(dc))
        DeleteEnhMetaFile(metafile);
}

} // namespace

TPrinterCalls UsePrintMetafile(const char* path) {
    lstrcpynA(metafilePath, path ? path : "", MAX_PATH);
    const TPrinterCalls calls = {FileCreate,      FileStartDocument, FileStartPage, FileEndPage,
                                 FileEndDocument, FileAbortDocument, FileRelease};
    return SetPrinterCalls(&calls);
}

bool UsePrintMetafileFromEnvironment() {
    if (!ScriptedRun)
        return false;
    const char* path = std::getenv("KORVEL_PRINT_METAFILE");
    if (!path || !*path)
        return false;
    UsePrintMetafile(path);
    return true;
}

} // namespace report
