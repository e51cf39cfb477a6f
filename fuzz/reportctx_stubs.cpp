// What a report context needs of Windows, which the field-values reader never reaches: the field-values
// targets link these instead of the report library's Windows files.
#include <cstddef>

#include "reportctx.h"
#include "reportctx_platform.h"
#include "webtext.h"

namespace report {
void CreateReportFolder(const char*) {}
void UniqueReportFile(const char*, char* path, size_t size) {
    if (size)
        *path = '\0';
}
void DestroyOutputWindow(void*) {}
void ReportFolder(char* buffer, size_t size) {
    if (size)
        *buffer = '\0';
}
void TReportContext::ShowOutputLine(void*) {}
} // namespace report
const char* korvel::PageCharset() {
    return "utf-8";
}
