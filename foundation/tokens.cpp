#include "tokens.h"

#include <cstring>

#include "asciitext.h"

namespace {

int CopyTokenUntil(char* destination, size_t destinationSize, const char* source, char separator, int start,
                   bool quotes) {
    int length = source ? static_cast<int>(std::strlen(source)) : 0;
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    size_t copied = 0;
    bool quoted = false;
    int position = start;
    for (; position < length; ++position) {
        char c = source[position];
        if (quotes && c == '"')
            quoted = !quoted;
        else if (c == separator && separator != '\0' && !quoted)
            break;
        if (copied + 1 < destinationSize)
            destination[copied++] = c;
    }
    if (destinationSize > 0)
        destination[copied] = '\0';
    return position;
}

} // namespace

int CopyToken(char* destination, size_t destinationSize, const char* source, char separator, int start) {
    return CopyTokenUntil(destination, destinationSize, source, separator, start, false);
}

int CopyQuotedToken(char* destination, size_t destinationSize, const char* source, char separator,
                    int start) {
    return CopyTokenUntil(destination, destinationSize, source, separator, start, true);
}

void StripQuotes(char* text) {
    if (!text)
        return;
    size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '"')
        text[--length] = '\0';
    if (text[0] == '"')
        std::memmove(text, text + 1, length); // the terminator moves too
}

void TrimBlanks(char* text) {
    if (!text)
        return;
    // Done in place, so a text of any length is trimmed whole; only the blank counts, a tab stays.
    std::string_view kept = Trim(text, " ");
    // An empty or all-blank text trims to a view without a data pointer, which memmove may not take.
    if (!kept.empty())
        std::memmove(text, kept.data(), kept.size());
    text[kept.size()] = '\0';
}

void ReplaceChar(char* text, char character, char replacement) {
    if (!text)
        return;
    for (; *text; ++text) {
        if (*text == character)
            *text = replacement;
    }
}
