// The golden pages' comparison of rows a report lists in the database's order: a run of rows of one
// shape is a set, everything around it keeps its place.
#include <gtest/gtest.h>

#include "demo_report_fixture.h"

namespace {

// Each case puts two texts through the same sorter and compares the results, so `same` tells
// whether the difference between them is forgiven. The cases that expect false keep the sorting
// from hiding a changed, missing or displaced row.
TEST(GoldenRows, RowsOfOneShapeCompareAsASetAndEverythingElseInOrder) {
    // The silo and store rows share one markup and differ only in their text, which makes them a
    // run that may be reordered; the material row has other attributes and no bold, so it bounds
    // that run.
    const std::string material = "<tr>\n<td align='left'>MAIZE</td>\n</tr>\n";
    const std::string silo = "<tr>\n<td class='b'><b>SILO 1</b></td>\n</tr>\n";
    const std::string store = "<tr>\n<td class='b'><b>KESTRAVON</b></td>\n</tr>\n";
    const std::string head = "<html><table>\n", tail = "</table></html>";
    struct Case {
        const char* what;
        std::string a, b;
        bool same;
    } cases[] = {
        {"location rows swapped", head + material + silo + store + tail,
         head + material + store + silo + tail, true},
        {"a location row changed", head + material + silo + store + tail,
         head + material + silo + "<tr>\n<td class='b'><b>SILO 2</b></td>\n</tr>\n" + tail, false},
        {"a location row missing", head + material + silo + store + tail, head + material + silo + tail,
         false},
        {"the material row moved below its locations", head + material + silo + store + tail,
         head + silo + store + material + tail, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageRowRunsSorted(c.a) == PageRowRunsSorted(c.b), c.same) << c.what;

    // A receipt is a number then a letter, the total a word then a number. A total between the two
    // receipts leaves each a run of its own, so neither can move across it.
    struct CsvCase {
        const char* what;
        std::string a, b;
        bool same;
    } csv[] = {
        {"receipts swapped", "\"FISH\",\"1003\"\n\"1.00\",\"x\"\n\"2.00\",\"y\"\n\"Total\",\"3\"\n",
         "\"FISH\",\"1003\"\n\"2.00\",\"y\"\n\"1.00\",\"x\"\n\"Total\",\"3\"\n", true},
        {"a receipt changed", "\"FISH\",\"1003\"\n\"1.00\",\"x\"\n\"2.00\",\"y\"\n",
         "\"FISH\",\"1003\"\n\"1.00\",\"x\"\n\"2.50\",\"y\"\n", false},
        {"the total moved among the receipts", "\"1.00\",\"x\"\n\"Total\",\"3\"\n\"2.00\",\"y\"\n",
         "\"1.00\",\"x\"\n\"2.00\",\"y\"\n\"Total\",\"3\"\n", false},
    };
    for (const CsvCase& c : csv)
        EXPECT_EQ(CsvRowRunsSorted(c.a) == CsvRowRunsSorted(c.b), c.same) << c.what;
}

} // namespace
