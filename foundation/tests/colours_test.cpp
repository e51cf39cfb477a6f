// Colour texts to Windows colour values.
#include <gtest/gtest.h>

#include "colours.h"

namespace {

// Pins how colour texts become values with red in the lowest byte, so "#123456" gives 0x563412,
// and how single hex digits are read.
TEST(Colours, ColourTextsToValues) {
    struct {
        const char* Text;
        uint32_t Colour;
    } cases[] = {
        {"#FF0000", 255}, {"00ff00", 65280},      {"#0000FF", 255u * 65536}, {"##FF0000", 255},
        {"FF", 255},      {"GG0000", 0},          {"#123456", 0x563412},     {"", 0},
        {"#", 0},         {"ABCDEF99", 0xEFCDAB}, // only six digits count
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColour(c.Text), c.Colour) << c.Text;
    EXPECT_EQ(ParseColour(nullptr), 0u);
}

TEST(Colours, HexDigitsAreUpperCaseOnly) {
    const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(HexDigitValue(digits[i]), i);
    // Lower-case digits count as 0 here although "00ff00" parses to 65280, so ParseColour cannot
    // pass its characters on unchanged.
    for (char c : {'a', 'f', 'G', ' ', '#'})
        EXPECT_EQ(HexDigitValue(c), 0) << c;
}

} // namespace
