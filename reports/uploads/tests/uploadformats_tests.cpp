// The upload formats' readers on lines as the wizards hand them on (with their LF): what each line is
// read as, and which lines are refused, skipped or passed over with what reason.  The end-to-end tests
// of each wizard check what the records become in the database.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../uploadformats.h"

using namespace report;

namespace {

using TReader = std::function<TLineVerdict(const std::string&)>;

// The wrappers from here to RawSpec give each reader the one shape TReader asks for: they make a
// fresh record, let the reader fill it and return only the verdict. What lands in the records is
// checked separately in ReadLinesGiveTheirRecords.
TLineVerdict Customer(const std::string& line) {
    TCustomerLine customer;
    return ReadCustomerLine(line, customer);
}
TLineVerdict Po(const std::string& line) {
    TPoLine po;
    return ReadPoLine(line, po);
}
TLineVerdict Extruder(const std::string& line) {
    TExtruderReading reading;
    return ReadExtruderLine(line, reading);
}
TLineVerdict Dat(const std::string& line) {
    TDatProduct product;
    TDatBatch batch;
    TDatIngredient ingredient;
    TDatSpec spec;
    // A DAT export mixes four kinds of record, so the line's kind chooses the reader, and only
    // that reader's record is filled. The sample lines carry their kind as the last field:
    // "...,demo test  ,2" is read as a product and "...,MAIZE     ,4" as a recipe line. A line of
    // no such kind, such as the mill's heading, is passed over.
    switch (DatLineKind(line)) {
    case 2:
        return ReadDatProductLine(line, product);
    case 3:
        return ReadDatBatchLine(line, batch);
    case 4:
        return ReadDatRecipeLine(line, ingredient);
    case 5:
        return ReadDatSpecLine(line, spec);
    default:
        return TLineVerdict::Pass();
    }
}
TLineVerdict Diet(const std::string& line) {
    TDietLine diet;
    return ReadDietLine(line, diet);
}
// Stands in for the text filter that ReadGeniusLine takes as a callback. It drops every capital F
// wherever it stands, so "F2" becomes "2" and reads as version 2, while "V2" keeps its letter and
// is refused.
std::string WithoutF(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != 'F')
            result += c;
    return result;
}
TLineVerdict Genius(const std::string& line) {
    TGeniusLine genius;
    // The 0 is the run of the line before, used when a line names no run of its own. It has no
    // bearing on the verdicts in the table, where only the outcome and the reason are compared.
    return ReadGeniusLine(line, 0, WithoutF, genius);
}
TLineVerdict Nir(const std::string& line) {
    TNirLine nir;
    return ReadNirLine(line, nir);
}
TLineVerdict RawList(const std::string& line) {
    TRawListLine item;
    return ReadRawListLine(line, item);
}
TLineVerdict RawSpec(const std::string& line) {
    TRawSpecLine spec;
    return ReadRawSpecLine(line, spec);
}

// A complete order line that both tests start from; the table replaces pieces of it by searching
// for their text. Quantity Ordered is found as ",2,,,", and the two dates 02/05/2007 and
// 03/05/2007 must stay different so that each search meets its own field.
const char* const PoLine =
    "PO1001,ACC1,\"GRAIN CO\",C,N,P,B1,02/05/2007,0,1,501,\"wheat\",R,TON,GL1,1,01/01/2007,"
    "31/12/2007,2,,,,,,,,REL1,03/05/2007,9001,D9001,,2,,150.00,50.00,310.00,X\n";
// The run, 345, stands unquoted late in the line, well after the raw material number 501. The
// tests below search for ",345," and ",501,", so each must occur first in its own field.
const char* const GeniusLine =
    "\"GENIUS\",501,\"\",\"WHEAT\",600,601.5,1,10500,\"F2\",\"LAYER MASH\",1,\"B3\","
    "\"2026-12-14 06:15:00\",\"\",\"\",\"OP1\",345,\"\",\"\",\"\",\"\",\"\",\"\",\"FALSE\"\n";
// The date is followed by a time. With its nine characters, "30/2/2005" is quoted in the expected
// reason with a trailing blank, the first character of what follows it.
const char* const NirLine =
    "\"REGION A\",\"ST\",\"SAMPLE MILL\",\"72\",25/1/2005 0:00:00,1001,\"GRAIN CO\",\"GC\",\"\",1,"
    "\"Raw Material\",\"WHEAT\",501,\"\",\"PROTEIN\",12.346,\"Yes\",\"\",\"\",\"\",\"\",\"12 34\"\n";
// Starts with the run number in two characters and ends with a y or n flag before the LF. The
// table relies on both places: it replaces the first two characters to spoil the run, and the
// character at size - 2 to turn y into n, which makes the line passed over.
const char* const RawListLine =
    "58,2026-12-16,LAYER MASH,3MM,2026-01-05,08:15:00,25,PELLET,7,1,WHEAT,,,IB1,SB1,C4,,"
    "\"1,234.50\",(12.00),kg,y\n";

// One line and the verdict expected of it. Format only labels the trace of a failure; Read is the
// wrapper that is called.
struct TVerdictCase {
    const char* Format;
    TReader Read;
    std::string Line;
    TLineOutcome Outcome;
    std::string Why; // the reason's text, for a refused or skipped line
};

// Bad lines are largely made from the good constants by find and replace, so that one field alone
// differs. If a constant is edited and the searched text disappears, find gives npos and replace
// throws, which fails the test instead of quietly testing an unchanged line.
TEST(UploadFormats, EachLineIsReadRefusedSkippedOrPassedWithItsReason) {
    const TLineOutcome Read = TLineOutcome::Read, Refused = TLineOutcome::Refused,
                       Skipped = TLineOutcome::Skipped, Passed = TLineOutcome::Passed;
    // The outcomes follow a pattern: a malformed number refuses the line; a date that does not
    // exist, a missing customer number or too few customer fields skips it; a line that holds
    // nothing to read is passed without a reason. The run of 126 digits shows that a number too
    // large for a run is refused like a malformed one, and that the reason quotes it whole.
    const TVerdictCase cases[] = {
        {"customer", Customer, "C100,Hillside Farm,12 Ridge Rd,Eastvale,NSW,2800,J Brown,02 6361,M1\n", Read,
         ""},
        {"customer", Customer, ",,,,,,,,\n", Skipped, "customer line without a customer number; not read"},
        {"customer", Customer, "\"C102\",\"Short Line Farm\"\n", Skipped,
         "customer line with fewer than 9 fields; not read"},
        {"po", Po, PoLine, Read, ""},
        {"po", Po, ",ACC1\n", Passed, ""},
        {"po", Po, "PO1,A,S,C,N,P,B1,02/05/2007,0,1,501,x,R,TON,GL1,1,,,2\n", Passed, ""}, // no GRN
        {"po", Po, std::string(PoLine).replace(std::string(PoLine).find(",2,,,"), 5, ",1;5,,,"), Refused,
         "Quantity Ordered \"1;5\" is not a number; the line was not read"},
        {"po", Po, std::string(PoLine).replace(std::string(PoLine).find("02/05/2007"), 10, "00/05/2007"),
         Skipped, "Order Date \"00/05/2007\" is not a date; the line was not read"},
        {"extruder", Extruder, "24-01-05,08:00,1200,35\n", Read, ""},
        {"extruder", Extruder, "24-01-05,08:15,12abc,35\n", Refused,
         "Reading \"12abc\" is not a number; the line was not read"},
        {"extruder", Extruder, " \t\n", Passed, ""},
        // Only a day of the calendar is a date: 29 February in a leap year, not 31 April or 29 February
        // of a common year, nor a date missing.
        {"extruder", Extruder, "29-02-04,08:00,1200\n", Read, ""},
        {"extruder", Extruder, "31-04-05,08:00,1200\n", Skipped,
         "Date \"31-04-05\" is not a date; the line was not read"},
        {"extruder", Extruder, "29-02-05,08:00,1200\n", Skipped,
         "Date \"29-02-05\" is not a date; the line was not read"},
        {"extruder", Extruder, ",08:00,1200\n", Skipped, "Date \"\" is not a date; the line was not read"},
        {"po", Po, std::string(PoLine).replace(std::string(PoLine).find("03/05/2007"), 10, "31/06/2007"),
         Skipped, "Goods Received Date \"31/06/2007\" is not a date; the line was not read"},
        {"dat", Dat, "      99900.         1,demo test  ,2\n", Read, ""},
        {"dat", Dat, "      99900.        x1,demo test  ,2\n", Refused,
         "Version No \"        x1\" is not a number; the line was not read"},
        {"dat", Dat, " 0.0000,   245.5000,     0.0000,     0.0000,  2000.0000,3\n", Read, ""},
        {"dat", Dat, " 0.0000,   245.5000,     0.0000,     0.0000,  2 000,3\n", Refused,
         "Batch Size \"  2 000\" is not a number; the line was not read"},
        {"dat", Dat, "       400,  10.0000,MAIZE     ,4\n", Read, ""},
        {"dat", Dat, "  PROTEIN  ,    18.2500,moisture  ,    1;0,F  ,     3.0000,5\n", Refused,
         "Spec Value \"    1;0\" is not a number; the line was not read"},
        {"dat", Dat, "SAMPLE MILL 01    ,JAN 2006\n", Passed, ""},
        {"diet", Diet, "1,101,LAYER MASH,2000\n", Read, ""},
        {"diet", Diet, "1,1O1,LAYER MASH,2000\n", Refused,
         "Recipe No \"1O1\" is not a number; the line was not read"},
        {"diet", Diet, "4,101,60.5,501,WHEAT\n", Read, ""},
        {"diet", Diet, "3,101,high,PROTEIN\n", Refused,
         "Value \"high\" is not a number; the line was not read"},
        {"diet", Diet, "2,\"Diet export\",14/12/2026\n", Passed, ""},
        {"genius", Genius, GeniusLine, Read, ""},
        {"genius", Genius,
         std::string(GeniusLine).replace(std::string(GeniusLine).find("\"F2\""), 4, "\"V2\""), Refused,
         "Version No \"V2\" is not a number; the line was not read"},
        {"genius", Genius, "\n", Passed, ""},
        {"nir", Nir, NirLine, Read, ""},
        {"nir", Nir, std::string(NirLine).replace(std::string(NirLine).find("25/1/2005"), 9, "30/2/2005"),
         Skipped, "Sample Date \"30/2/2005 \" is not a date; the line was not read"},
        // A sample that is not of a raw material stores no date: its supplier and constituent are read.
        {"nir", Nir,
         std::string(NirLine)
             .replace(std::string(NirLine).find("25/1/2005"), 9, "30/2/2005")
             .replace(std::string(NirLine).find("Raw Material"), 12, "Finished Pro"),
         Read, ""},
        {"nir", Nir, std::string(NirLine).replace(std::string(NirLine).find("12.346"), 6, "12.3.46"), Refused,
         "Result \"12.3.46\" is not a number; the line was not read"},
        {"rawlist", RawList, RawListLine, Read, ""},
        {"rawlist", RawList, std::string(RawListLine).replace(0, 2, "5.8"), Refused,
         "Run No \"5.8\" is not a whole number; the line was not read"},
        {"rawlist", RawList, std::string(RawListLine).replace(0, 2, "7" + std::string(125, '6')), Refused,
         "Run No \"7" + std::string(125, '6') + "\" is not a whole number; the line was not read"},
        {"rawlist", RawList, std::string(RawListLine).replace(std::string(RawListLine).size() - 2, 1, "n"),
         Passed, ""},
        {"rawspec", RawSpec, "1,1000,WHEAT 14,,\n", Read, ""},
        {"rawspec", RawSpec, "1,0,NO NUMBER,,\n", Passed, ""},
        {"rawspec", RawSpec, "3,1000,0,12.5,PROTEIN\n", Read, ""},
        {"rawspec", RawSpec, "3,1000,0,100,[VOLUME]\n", Passed, ""},
        {"rawspec", RawSpec, "3,1000,0,12.5.1,PROTEIN\n", Refused,
         "Value \"12.5.1\" is not a number; the line was not read"},
        {"rawspec", RawSpec, "Raw material specifications\n", Passed, ""},
    };
    for (const TVerdictCase& c : cases) {
        // All cases share the checks below, so the trace is what tells which line failed.
        SCOPED_TRACE(std::string(c.Format) + ": " + c.Line);
        TLineVerdict verdict = c.Read(c.Line);
        EXPECT_EQ(static_cast<int>(verdict.Outcome), static_cast<int>(c.Outcome));
        // Compared for every outcome, so a line that is read or passed must leave the reason
        // empty.
        EXPECT_EQ(verdict.Why, c.Why);
    }
}

// Each reader's verdict is asserted before its record is looked at, because the fields mean
// nothing after a line that was not read.
TEST(UploadFormats, ReadLinesGiveTheirRecords) {
    TPoLine po;
    ASSERT_TRUE(ReadPoLine(PoLine, po).IsRead());
    EXPECT_EQ(po.Order, "PO1001");
    EXPECT_EQ(po.Supplier, "GRAIN CO");
    // The line has "wheat" in small letters; the name is stored in capitals.
    EXPECT_EQ(po.RawName, "WHEAT");
    EXPECT_EQ(po.RawNo, 501);
    // Dates in the order file are day first: 02/05/2007 is 2 May, not 5 February.
    EXPECT_EQ(po.OrderDate, "2007-05-02");
    EXPECT_EQ(po.ReceivedDate, "2007-05-03");
    // 200 stands nowhere in the line; it is the sum of its 150.00 and 50.00.
    EXPECT_DOUBLE_EQ(po.Price, 200);
    EXPECT_DOUBLE_EQ(po.CostRec, 310);

    TExtruderReading reading;
    // This line ends in CR LF, unlike those of the table, and its last reading must still come out
    // as 35.
    ASSERT_TRUE(ReadExtruderLine("24-01-05,08:00,1200,35\r\n", reading).IsRead());
    EXPECT_EQ(reading.Date, "2005-01-24");
    EXPECT_EQ(reading.Time, "08:00:00");
    EXPECT_EQ(reading.Values[0], 1200);
    EXPECT_EQ(reading.Values[1], 35);
    // The line holds two readings, so the third stays 0.
    EXPECT_EQ(reading.Values[2], 0);

    TDatProduct product;
    ASSERT_TRUE(ReadDatProductLine("      99900.         1,demo test  ,2\n", product).IsRead());
    EXPECT_EQ(product.RecipeNo, 99900);
    EXPECT_EQ(product.VersionNo, 1);
    EXPECT_EQ(product.FamilyName, "DEMO TEST");
    TDatSpec spec;
    ASSERT_TRUE(ReadDatSpecLine("  PROTEIN  ,    18.2500,m,    11.0000,FAT,     3.0000,5\n", spec).IsRead());
    // The line starts with two blanks and one of them survives: the first column is skipped, and
    // only the trailing blanks are trimmed.
    EXPECT_EQ(spec.Pairs[0].Constituent, " PROTEIN");
    EXPECT_DOUBLE_EQ(spec.Pairs[0].Value, 18.25);
    EXPECT_DOUBLE_EQ(spec.Pairs[1].Value, 0) << "a constituent of one character has no value";
    // The third pair is still read in its own place, although the second one gave no value.
    EXPECT_DOUBLE_EQ(spec.Pairs[2].Value, 3);

    TDietLine diet;
    ASSERT_TRUE(ReadDietLine("1,101, LAYER MASH,2000\n", diet).IsRead());
    // The same field is stored twice: the family name keeps its leading blank, the family type
    // loses it.
    EXPECT_EQ(diet.FamilyName, " LAYER MASH");
    EXPECT_EQ(diet.FamilyType, "LAYER MASH");

    TGeniusLine genius;
    // 7 is handed in as the run before, but the line's own run 345 takes precedence.
    ASSERT_TRUE(ReadGeniusLine(GeniusLine, 7, WithoutF, genius).IsRead());
    EXPECT_TRUE(genius.Booked);
    EXPECT_EQ(genius.Version, 2);
    EXPECT_EQ(genius.EffectiveRun, 345);
    EXPECT_EQ(genius.ProdDate, "2026-12-14");
    std::string ownRunless = GeniusLine;
    ownRunless.replace(ownRunless.find(",345,"), 5, ",\"\",");
    // Cleared before each further read, so that the 345 left by an earlier line cannot satisfy a
    // check.
    genius = {};
    ASSERT_TRUE(ReadGeniusLine(ownRunless, 7, WithoutF, genius).IsRead());
    EXPECT_EQ(genius.EffectiveRun, 7) << "a line without a run belongs to the run before it";
    // A line refused for another number still names its run; one whose run is no number names none.
    std::string badRawNo = GeniusLine;
    // A letter O replaces the zero, which spoils the raw material number only.
    badRawNo.replace(badRawNo.find(",501,"), 5, ",5O1,");
    genius = {};
    EXPECT_EQ(ReadGeniusLine(badRawNo, 7, WithoutF, genius).Outcome, TLineOutcome::Refused);
    EXPECT_TRUE(genius.RunRead);
    EXPECT_EQ(genius.Run, 345);
    std::string badRun = badRawNo;
    badRun.replace(badRun.find(",345,"), 5, ",34?5,");
    genius = {};
    const TLineVerdict runVerdict = ReadGeniusLine(badRun, 7, WithoutF, genius);
    // The raw material number is still bad here and comes earlier in the line, yet the reason
    // names the run: the run is checked first.
    EXPECT_EQ(runVerdict.Why, "Run No \"34?5\" is not a number; the line was not read");
    EXPECT_FALSE(genius.RunRead);
    // The run before, 7, is not put in place of a run that cannot be read.
    EXPECT_EQ(genius.Run, 0);
    EXPECT_TRUE(IsGeniusHeading("\"USER\",\"T_MATNUM\"\n"));

    TNirLine nir;
    ASSERT_TRUE(ReadNirLine(NirLine, nir).IsRead());
    EXPECT_EQ(nir.SampleDate, "2005-01-25");
    EXPECT_TRUE(nir.RawSample);
    // The blank inside "12 34" is removed, not only those at the ends.
    EXPECT_EQ(nir.SampleIdNo, "1234");
    EXPECT_DOUBLE_EQ(nir.Result, 12.346);

    TRawListLine item;
    ASSERT_TRUE(ReadRawListLine(RawListLine, item).IsRead());
    EXPECT_EQ(item.Run, 58);
    // The quotes keep "1,234.50" one field, and its thousands comma is accepted.
    EXPECT_DOUBLE_EQ(item.Qty, 1234.5);
    // Parentheses mark a negative amount: (12.00) is -12.
    EXPECT_DOUBLE_EQ(item.Cost, -12);
    EXPECT_EQ(item.RawName, "WHEAT");
    EXPECT_EQ(item.Container, "C4");
}

} // namespace
