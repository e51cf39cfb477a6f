/*
 * Answers message boxes without showing them: the button follows from the box's type and, for
 * Yes/No, its caption, and the exchange is printed to stdout.
 */
#include "headlessboxes_win.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

int korvel::HeadlessBoxAnswer(const char* caption, unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return caption && std::strcmp(caption, "No database found") == 0 ? IDYES : IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default: // OK/Cancel, Yes/No/Cancel, Retry/Cancel, Cancel/Try/Continue
        return IDCANCEL;
    }
}

int korvel::AnswerHeadlessBox(void*, const char* text, const char* caption, unsigned type) {
    const int answer = HeadlessBoxAnswer(caption, type);
    const char* said = answer == IDYES ? "Yes" : answer == IDNO ? "No" : answer == IDOK ? "OK" : "Cancel";
    std::printf("[%s] %s -> %s\n", caption ? caption : "", text ? text : "", said);
    // Flushed at once, so the line is not left in the buffer if the run ends abruptly.
    std::fflush(stdout);
    return answer;
}
