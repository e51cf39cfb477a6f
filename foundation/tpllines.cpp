/*
 * Turns template lines into key and value texts and back. ReadTemplateEntry takes a line from
 * ReadLine, cuts it in place in a local buffer and hands the pieces out through CopyBounded.
 * Between calls just the stream's position is kept, so a section is read by calling until 0 comes
 * back.
 */
#include "tpllines.h"

#include <cstring>
#include <vector>

#include "tokens.h"

namespace {

constexpr int TEMPLATE_LINE_SIZE = 8192;

// One place stays for the terminator: size 8 and length 10 copy 7 characters. Size 0 must leave
// early, since destinationSize - 1 would wrap to a huge limit.
void CopyBounded(char* destination, size_t destinationSize, const char* text, size_t length) {
    if (destinationSize == 0)
        return;
    size_t n = length < destinationSize - 1 ? length : destinationSize - 1;
    std::memcpy(destination, text, n);
    destination[n] = '\0';
}

// Reads one line of at most 8191 characters without its newline; false at the end of the file.  The
// rest of a longer line is passed over, so it cannot be taken for an entry of its own.
bool ReadLine(std::FILE* file, char* line) {
    if (!std::fgets(line, TEMPLATE_LINE_SIZE, file))
        return false;
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        line[length - 1] = '\0';
        return true;
    }
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
    return true;
}

} // namespace

void WriteTemplateValue(std::FILE* file, const char* key, const char* value) {
    if (!file || !key || !*key || !value || !*value)
        return;
    std::fprintf(file, "%s=\"%s\"\n", key, value);
}

int ReadTemplateEntry(std::FILE* file, const char* /*sectionName*/, char* key, size_t keySize, char* value,
                      size_t valueSize) {
    // Cleared first, so that a return of 0 leaves both texts empty and a tag leaves an empty
    // value.
    CopyBounded(key, keySize, "", 0);
    CopyBounded(value, valueSize, "", 0);
    if (!file)
        return 0;
    std::vector<char> buffer(TEMPLATE_LINE_SIZE);
    char* line = buffer.data();
    for (;;) {
        if (!ReadLine(file, line))
            return 0;
        if (line[0] == '<') {
            if (line[1] == '/')
                return 0;
            char* name = line + 1;
            if (char* close = std::strchr(name, '>'))
                *close = '\0';
            TrimBlanks(name);
            CopyBounded(key, keySize, name, std::strlen(name));
            return 1;
        }
        // The first = divides the line, so the value may hold more of them: A="x=1" gives key A
        // and value x=1.
        char* equals = std::strchr(line, '=');
        if (!equals)
            continue;
        *equals = '\0';
        TrimBlanks(line);
        if (!*line)
            continue;
        CopyBounded(key, keySize, line, std::strlen(line));
        char* text = equals + 1;
        if (*text == '"') {
            ++text;
            // Text after the closing quote is ignored; without one the value runs to the line's
            // end.
            char* quote = std::strchr(text, '"');
            CopyBounded(value, valueSize, text,
                        quote ? static_cast<size_t>(quote - text) : std::strlen(text));
        } else {
            TrimBlanks(text);
            CopyBounded(value, valueSize, text, std::strlen(text));
        }
        return 1;
    }
}
