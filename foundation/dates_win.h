// The date operations on the Windows SYSTEMTIME record that the date-time picker controls use.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <cstring>

#include "dates.h"
#include "pictures.h"

static_assert(sizeof(SYSTEMTIME) == sizeof(TSystemTime),
              "SYSTEMTIME and TSystemTime must have the same fields");
static_assert(offsetof(SYSTEMTIME, wDay) == offsetof(TSystemTime, wDay) &&
                  offsetof(SYSTEMTIME, wMilliseconds) == offsetof(TSystemTime, wMilliseconds),
              "SYSTEMTIME and TSystemTime must keep the same order");

namespace korvel {
inline TSystemTime ToSystemTime(const SYSTEMTIME& record) {
    TSystemTime copy;
    std::memcpy(&copy, &record, sizeof copy);
    return copy;
}

inline void FromSystemTime(const TSystemTime& copy, SYSTEMTIME* record) {
    std::memcpy(record, &copy, sizeof copy);
}
} // namespace korvel

inline void IsoToSystemTime(const char* text, SYSTEMTIME* record) {
    TSystemTime copy;
    IsoToSystemTime(text, &copy);
    FromSystemTime(copy, record);
}

inline const char* SystemTimeToIso(const SYSTEMTIME* record, int parts) {
    TSystemTime copy = ToSystemTime(*record);
    return SystemTimeToIso(&copy, parts);
}

inline const char* FormatSystemTime(const SYSTEMTIME* record, const char* picture) {
    TSystemTime copy = ToSystemTime(*record);
    return FormatSystemTime(&copy, picture);
}

// The weekday and milliseconds of the record are left as they were.
inline int ParseDateToSystemTime(const char* text, const char* picture, SYSTEMTIME* record) {
    TSystemTime copy = ToSystemTime(*record);
    int result = ParseDateToSystemTime(text, picture, &copy);
    FromSystemTime(copy, record);
    return result;
}

// Empties a date-time picker.  It is first given the program's local time (LocalTimeNow): its check box then
// ticks to the program's today, which the control would otherwise take from the system.  Wine's picker
// ignores GDT_NONE without a record, and would keep the date of an earlier fill.
inline void EmptyDatePicker(HWND picker) {
    SYSTEMTIME time{};
    FromSystemTime(LocalTimeNow(), &time);
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&time));
}

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
