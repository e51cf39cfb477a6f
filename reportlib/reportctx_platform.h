// What the report context needs of the platform: the report folder, unique file names and the progress
// window (reportctx_win.cpp).
#pragma once

#include <cstddef>

namespace report {

// Creates the folder; an existing one is no error, and a failure shows up when the page is opened.
void CreateReportFolder(const char* folder);
// A new unique file "Kor....tmp" in the folder (the system creates it, and it stays); its path.
void UniqueReportFile(const char* folder, char* path, size_t size);
void DestroyOutputWindow(void* window);

}  // namespace report
