// The brush table: one entry per colour name, at most 128.
#include <gtest/gtest.h>

#include <string>

#include "colours_win.h"

namespace {

TEST(ColourBrushes, RegistrationKeepsOneEntryPerNameUpToTheLimit) {
    ASSERT_EQ(ColourBrushCount, 0) << "a fresh process starts with an empty table";
    RegisterColourBrush("#FF0000");
    RegisterColourBrush("#ff0000"); // the same name without regard to case
    RegisterColourBrush("00FF00");
    RegisterColourBrush(""); // matches a free entry's name: nothing to enter
    ASSERT_EQ(ColourBrushCount, 2);
    EXPECT_STREQ(ColourBrushes[0].name, "#FF0000");
    EXPECT_EQ(ColourBrushes[0].colour, 255u);
    EXPECT_STREQ(ColourBrushes[1].name, "00FF00");
    LOGBRUSH made{};
    ASSERT_EQ(GetObjectA(ColourBrushes[1].brush, sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(made.lbColor, 65280u);

    for (int i = 0; ColourBrushCount < MAX_COLOUR_BRUSHES; ++i)
        RegisterColourBrush(("#0000" + std::to_string(10 + i)).c_str());
    RegisterColourBrush("#ABCDEF"); // the 129th distinct colour
    EXPECT_EQ(ColourBrushCount, MAX_COLOUR_BRUSHES);
    for (const TColourBrush& entry : ColourBrushes)
        EXPECT_STRNE(entry.name, "#ABCDEF");
    RegisterColourBrush("#00ff00"); // still known
    EXPECT_EQ(ColourBrushCount, MAX_COLOUR_BRUSHES);
}

} // namespace
