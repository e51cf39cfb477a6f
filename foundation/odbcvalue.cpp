/*
 * Tests the whole value first and copies it into braces only when needed, so a}b becomes {a}}b}
 * and a null value counts as empty.
 */
#include "odbcvalue.h"

#include <cstring>

namespace korvel {

std::string OdbcValue(const char* value) {
    if (!value)
        value = "";
    size_t length = std::strlen(value);
    bool edgeBlank = length && (value[0] == ' ' || value[length - 1] == ' ');
    if (!edgeBlank && !std::strpbrk(value, ";{}"))
        return value;
    std::string out = "{";
    for (const char* p = value; *p; ++p) {
        out += *p;
        if (*p == '}')
            out += '}';
    }
    return out + "}";
}

} // namespace korvel
