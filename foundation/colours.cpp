/*
 * Turns RRGGBB text into a colour number with red in the low byte, folding letters to upper case
 * before HexDigitValue sees them.
 */
#include "colours.h"

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

uint32_t ParseColour(const char* text) {
    if (!text)
        return 0;
    while (*text == '#')
        ++text;
    int digits[6] = {};
    // Stops at the end of a short text: the missing digits stay 0.
    for (int i = 0; i < 6 && text[i]; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        digits[i] = HexDigitValue(c);
    }
    uint32_t red = static_cast<uint32_t>(16 * digits[0] + digits[1]);
    uint32_t green = static_cast<uint32_t>(16 * digits[2] + digits[3]);
    uint32_t blue = static_cast<uint32_t>(16 * digits[4] + digits[5]);
    // "#FF8000" gives red 255, green 128 and blue 0, so 255 + 32768 = 33023.
    return red + 256 * green + 65536 * blue;
}
