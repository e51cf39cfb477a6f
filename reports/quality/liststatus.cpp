/*
 * Compares the typed text with one list entry after another, ignoring case.
 */
#include "quality/liststatus.h"

#include <string_view>

#include "asciitext.h"

namespace report {

std::string ListedStatus(const char* items, const std::string& typed) {
    std::string_view rest = items;
    for (;;) {
        size_t end = rest.find(';');
        std::string_view item = rest.substr(0, end);
        if (SameNoCase(item, typed))
            return std::string(item);
        // Must come before remove_prefix: npos + 1 wraps to 0 and would loop forever.
        if (end == std::string_view::npos)
            return typed;
        rest.remove_prefix(end + 1);
    }
}

} // namespace report
