/*
 * Reads numbers out of fixed positions in date texts without passing the terminator, and supplies
 * month lengths and an exact prefix test.
 */
#include "date_internal.h"

#include <cctype>

#include "dates.h"

namespace dateinternal {

int NumberAt(const char* text, size_t pos, size_t count) {
    if (!text)
        return 0;
    // Walk to pos without reading past the terminator.
    for (size_t i = 0; i < pos; ++i)
        if (text[i] == '\0')
            return 0;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(text[pos + i]);
        if (!std::isdigit(c))
            break;
        // The test comes before the multiplication so the int cannot overflow: from 9999999 on, a
        // further digit gives NumberCap, and the value then stays there.
        value = value >= NumberCap / 10 ? NumberCap : value * 10 + (c - '0');
    }
    return value;
}

int DaysInMonth(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

bool StartsWith(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (*text != *word)
            return false;
    return true;
}

} // namespace dateinternal
