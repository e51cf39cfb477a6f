#include "pagebytes.h"

#include "webtext.h"

namespace report {

namespace {
// The longest piece one character of a text can become: "&quot;".
constexpr size_t MaxPiece = 6;
// Characters copied between two checks of the room left.
constexpr size_t Block = 64;
} // namespace

void TPageBytes::Grow(size_t n) {
    size_t wanted = capacity ? capacity * 2 : 256;
    while (wanted - used < n)
        wanted *= 2;
    std::unique_ptr<char[]> bigger(new char[wanted]);
    if (used)
        std::memcpy(bigger.get(), data.get(), used);
    data = std::move(bigger);
    capacity = wanted;
}

// The loops below keep the write position in a local pointer: a store through a char pointer may change
// any object, so with the member as position every byte would be stored and loaded again.  Room is made
// for a block of characters at a time, each of which can become at most MaxPiece bytes.

void TPageBytes::PutText(const char* text) {
    for (; text && *text;) {
        Reserve(Block * 2);
        char* out = data.get() + used;
        for (size_t i = 0; i < Block && *text; ++i, ++text) {
            if (*text == '\n' && crlf)
                *out++ = '\r';
            *out++ = *text;
        }
        used = static_cast<size_t>(out - data.get());
    }
}

void TPageBytes::PutHtmlEscaped(const char* text) {
    for (; text && *text;) {
        Reserve(Block * MaxPiece);
        char* out = data.get() + used;
        for (size_t i = 0; i < Block && *text; ++i, ++text) {
            const char c = *text;
            // Every character that needs an entity or a CR comes before '?': letters never do.
            if (static_cast<unsigned char>(c) > '>') {
                *out++ = c;
            } else if (const char* entity = HtmlEntityOf(c)) {
                while (*entity)
                    *out++ = *entity++;
            } else {
                if (c == '\n' && crlf)
                    *out++ = '\r';
                *out++ = c;
            }
        }
        used = static_cast<size_t>(out - data.get());
    }
}

void TPageBytes::PutCsvField(const char* text) {
    PutLiteral("\"");
    for (; text && *text;) {
        Reserve(Block * 2);
        char* out = data.get() + used;
        for (size_t i = 0; i < Block && *text; ++i, ++text) {
            if (*text == '"' || (*text == '\n' && crlf))
                *out++ = *text == '"' ? '"' : '\r';
            *out++ = *text;
        }
        used = static_cast<size_t>(out - data.get());
    }
    PutLiteral("\"");
}

} // namespace report
