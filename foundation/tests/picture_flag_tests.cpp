/*
 * Checks that a flag letter counts only in a picture that starts with an at sign, with its case
 * matching; null and empty pictures simply have no flag.
 */
#include <gtest/gtest.h>

#include "pictures.h"

TEST(HasPictureFlag, FlagsStandBeforeTheFirstBlankAfterTheAt) {
    struct Row {
        const char* picture;
        char letter;
        int expected;
    } rows[] = {
        {"@ZM", 'Z', 1}, {"@ZM", 'M', 1}, {"@ZM", 'm', 0}, {"@M ABC", 'M', 1}, {"@M ABC", 'A', 0},
        {"", 'M', 0},    {"ZM", 'M', 0},  {"M@M", 'M', 0}, {"@FM", 'F', 1},    {nullptr, 'M', 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HasPictureFlag(row.picture, row.letter), row.expected)
            << (row.picture ? row.picture : "(null)") << " " << row.letter;
}
