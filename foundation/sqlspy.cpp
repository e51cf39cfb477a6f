// The statement spy: prepared statements and transaction calls appended to "SQLSPY.LOG" while the
// shell's spy switch is on.  Only statement texts and the three transaction words are ever written;
// connection strings, logins and bound values never reach the file.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "buffile.h"
#include "heapstr.h"
#include "seams.h"
#include "sqlconnection.h"

namespace {
char* spyBuffer = nullptr; // one pool buffer, kept for the rest of the run
} // namespace

int SqlSpyPrintf(const char* format, ...) {
    if (!spyBuffer)
        TakeTempString(&spyBuffer);
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(spyBuffer, TEMP_STRING_SIZE, format, args);
    va_end(args);
    std::string longer;
    const char* text = spyBuffer;
    if (n >= TEMP_STRING_SIZE) {
        // A statement longer than the buffer is written whole, not cut.
        longer.resize(static_cast<size_t>(n) + 1);
        va_start(args, format);
        std::vsnprintf(longer.data(), longer.size(), format, args);
        va_end(args);
        longer.resize(static_cast<size_t>(n));
        text = longer.c_str();
    }
    // Text mode: every LF goes to the file as CR LF.
    TBufferedFile* f = BufFOpen("SQLSPY.LOG", "a");
    if (!f) {
        AppMessageBox(nullptr, "Could not SQLSPY.LOG file", "QRNSQL Spy", AppBoxIconError);
        return n;
    }
    BufFPutS(text, f);
    BufFClose(f);
    return n;
}
