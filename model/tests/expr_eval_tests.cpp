// Evaluation: expression texts to the text they give (as VARCHAR(8192) unless a row names a type), or to
// the error code and detail they fail with.  Rows marked "mended" are the sound answers where a naive
// reading of the language gives a wrong one.
#include <string>

#include <gtest/gtest.h>

#include "errstatus.h"
#include "expr_support.h"
#include "seam_recorders.h"
#include "sqltypenames.h"

namespace {

// A failing row leaves `expected` empty and the test never reads it; a succeeding row leaves
// `detail` empty in the same way.
struct EvalCase {
    const char* text;
    const char* expected; // the result text when it succeeds
    int code;             // 0: succeeds; else the error it fails with
    // Goes with `code` into ExprMessage to build the whole message. It is usually the function's
    // own name, but not always: DAYOFWEEK reports "DAYOF../WEEK".
    const char* detail;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EvalCase. Without it a failing row would be shown as raw bytes instead of its expression.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << "[" << c.text << "]";
}

// Shared by all the EvalCase tables below. Each row runs as a test of its own with a fresh
// fixture, so one failing row does not stop the others.
class EvalTable : public ::testing::TestWithParam<EvalCase> {
protected:
    void SetUp() override { LoadExpressionModel(); }
};

TEST_P(EvalTable, ResultOrError) {
    const EvalCase& c = GetParam();
    // Must exist before the evaluation: the NOW, CURDATE and CURTIME rows expect exactly this
    // moment, 2011-12-23 14:30:05.
    FixedClock clock(2011, 12, 23, 14, 30, 5);
    TEvaluated result = EvaluateText(c.text);
    if (c.code == 0) {
        EXPECT_EQ(1, result.ok) << result.message;
        EXPECT_EQ(c.expected, result.text);
        // A success must also leave no error behind. `1 OR (1/0)` skips its failing part and
        // FORMATSTRING('%s', 1/0) tolerates it, and neither may end with code 214.
        EXPECT_EQ(0, result.code) << result.message;
    } else {
        EXPECT_EQ(0, result.ok) << result.text;
        // Nothing of a half-built result may come out: CONCAT('a', 1/0) gives no "a".
        EXPECT_EQ("", result.text);
        EXPECT_EQ(c.code, result.code);
        EXPECT_EQ(ExprMessage(c.code, c.detail), result.message);
    }
}

// DIV and MOD cut toward zero, so -7 DIV 2 is -3 and -7 MOD 3 is -1. Dividing by zero is error
// 214, while MOD rejects zero and negative divisors alike with 215. The wide rows sit just past
// the 32-bit limits: 65536 * 65536 is 2 to the 32nd and would wrap to 0, and -2147483648 DIV -1
// has no signed 32-bit answer.
const EvalCase Arithmetic[] = {
    {"1 + 2.5", "3.5", 0, ""}, // mended
    {"10 / 2.5", "4", 0, ""},  // mended
    {"1 / 0.5", "2", 0, ""},   // mended
    {"2.5 * 2", "5", 0, ""},   // mended
    {"2 * '2.5'", "5", 0, ""}, // mended: a text with a point beside an integer counts as a real
    {"2 * '3'", "6", 0, ""},
    {"1 + 'abc'", "1", 0, ""},
    {"2.5 + 1.5", "4", 0, ""},
    {"'2' + '3'", "5", 0, ""},
    {"7 / 2", "3.5", 0, ""},
    {"1 / 3", "0.33333333333", 0, ""},
    {"7 DIV 2", "3", 0, ""},
    {"-7 DIV 2", "-3", 0, ""},
    {"-7 MOD 3", "-1", 0, ""},
    {"7 \\ 2", "3", 0, ""},
    {"7 - 10", "-3", 0, ""},
    {"- 0.25", "-0.25", 0, ""},
    {"3.0", "3", 0, ""},
    {"- '2'", "-2", 0, ""},
    {"+ 'x'", "0", 0, ""}, // mended: numbers wider than 32 bits are kept as reals, never wrapped or cut
    {"2147483647 + 1", "2147483648", 0, ""},
    {"65536 * 65536", "4294967296", 0, ""},
    {"-2147483647 - 1 - 1", "-2147483649", 0, ""},
    {"-(-2147483647 - 1)", "2147483648", 0, ""},
    {"(-2147483647 - 1) DIV -1", "2147483648", 0, ""},
    {"ABS(-2147483647 - 1)", "2147483648", 0, ""},
    {"12345678901 + 1", "12345678902", 0, ""},
    {"'12345678901' + 1", "12345678902", 0, ""},
    {"'12345678901' > 2147483647", "1", 0, ""},
    {"7 MOD 0", "", 215, "MOD"},
    {"7 MOD -2", "", 215, "MOD"},
    {"7 / 0", "", 214, ""},
    {"7 DIV 0", "", 214, ""},
    {"7.5 / 0.0", "", 214, ""},
    {"'7' / '0'", "", 214, ""},
    {"1 + (2 / 0)", "", 214, ""},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, EvalTable, ::testing::ValuesIn(Arithmetic));

// Two texts compare as texts, so '10' sorts before '9'; a number on either side makes the
// comparison numeric, so 10 < '9' is false. The 1/0 items show how far evaluation goes: OR, AND
// and IN stop once the answer is known, and fail only if they reach the division. In 'abc' IN (1,
// 'xyz'), a left value turned into 0 by the first item would wrongly equal 'xyz' read as 0.
const EvalCase Comparison[] = {
    {"'abc' = 'ABC'", "0", 0, ""},
    {"'abc' < 'abd'", "1", 0, ""},
    {"'10' < '9'", "1", 0, ""},
    {"10 < '9'", "0", 0, ""},
    {"2.0 = '2'", "1", 0, ""},
    {"'2.5' = 2", "0", 0, ""}, // mended: a text with a fraction is not cut to an integer to compare
    {"'2.5' > 2", "1", 0, ""},
    {"'2' = 2", "1", 0, ""},
    {"1 <> 2", "1", 0, ""},
    {"2 >= 2 AND 2 <= 2 AND 3 > 2 AND 2 < 3", "1", 0, ""},
    {"NOT 'abc'", "1", 0, ""},
    {"NOT 2", "0", 0, ""},
    {"'x' OR 0", "0", 0, ""},
    {"1 OR (1/0)", "1", 0, ""},
    {"0 AND (1/0)", "0", 0, ""},
    {"1 AND (1/0)", "", 214, ""},
    {"'' IS NULL", "1", 0, ""},
    {"0 IS NULL", "0", 0, ""},
    {"NULL IS NULL", "1", 0, ""},
    {"'a' IS NOT NULL", "1", 0, ""},
    {"5 IN (1, 5, 1/0)", "1", 0, ""},
    {"5 IN ()", "0", 0, ""},
    {"5 NOT IN (1, 2)", "1", 0, ""},
    {"5 IN (1, 1/0)", "", 214, ""},
    {"'abc' IN (1, 'xyz')", "0", 0, ""}, // mended: the left value keeps its type between items
    {"'abc' IN (1, 'abc')", "1", 0, ""},
    {"'7' IN (7)", "1", 0, ""},
    {"5 BETWEEN 1 AND 10", "1", 0, ""},
    {"'b' BETWEEN 'a' AND 'c'", "1", 0, ""},
    {"11 NOT BETWEEN 1 AND 10", "1", 0, ""},
    {"5 NOT BETWEEN 1 AND 10", "0", 0, ""},
    {"'abc' LIKE 'a%'", "1", 0, ""},
    {"'ABC' LIKE 'a%'", "0", 0, ""},
    {"'abc' NOT LIKE 'a_c'", "0", 0, ""},
    {"'abc' || 1.5", "abc1.5", 0, ""},
    {"1 || 2", "12", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Comparison, EvalTable, ::testing::ValuesIn(Comparison));

// Positions count from 1. A position past the end is accepted, but one below 1 or a negative count
// is error 215. INSERT('abcdef', 2, 3, 'XY') drops "bcd" and puts "XY" in its place. REPLACE also
// matches text its own change creates: "aab" becomes "ab", then "b". CHAR keeps the low 8 bits, so
// 321 - 256 gives 65, and ASCII reads a signed byte, so 200 gives -56. In FORMATSTRING a failing
// argument ends the list: the 'c' after 1/0 is not used. The 8191 rows measure inside the
// expression, so intermediate texts are capped too.
const EvalCase TextFunctions[] = {
    {"LEFT('abc', 5)", "abc", 0, ""},
    {"LEFT('abc', 0)", "", 0, ""},
    {"LEFT('abc', -1)", "", 215, "LEFT"},
    {"RIGHT('abc', 2)", "bc", 0, ""},
    {"RIGHT('abc', 5)", "abc", 0, ""},
    {"RIGHT('abc', -1)", "", 215, "RIGHT"},
    {"SUBSTRING('abcdef', 3, 2)", "cd", 0, ""},
    {"SUBSTRING('abc', 2, 10)", "bc", 0, ""},
    {"SUBSTRING('abc', 4, 1)", "", 0, ""},
    {"SUBSTRING('abc', 9, 1)", "", 0, ""},
    {"SUBSTRING('abc', 0, 1)", "", 215, "SUBSTRING"},
    {"SUBSTRING('abc', 1, -1)", "", 215, "SUBSTRING"},
    {"LOCATE('banana', 'an')", "2", 0, ""},
    {"LOCATE('banana', 'an', 3)", "4", 0, ""},
    {"LOCATE('banana', 'x')", "0", 0, ""},
    {"LOCATE('abc', 'c', 4)", "0", 0, ""},
    {"LOCATE('abc', 'a', 0)", "", 215, "LOCATE"},
    {"INSERT('abcdef', 2, 3, 'XY')", "aXYef", 0, ""},
    {"INSERT('abc', 9, 1, 'X')", "abcX", 0, ""},
    {"INSERT('abc', 1, 0, 'X')", "Xabc", 0, ""},
    {"INSERT('abc', 2, 9, 'X')", "aX", 0, ""},
    {"INSERT('abc', 0, 1, 'X')", "", 215, "INSERT"},
    {"INSERT('abc', 1, -1, 'X')", "", 215, "INSERT"},
    {"REPEAT('ab', 3)", "ababab", 0, ""},
    {"REPEAT('ab', 0)", "", 0, ""},
    {"REPEAT('ab', -1)", "", 215, "REPEAT"},
    {"LENGTH(REPEAT('ab', 2000000000))", "8191", 0, ""},
    {"LENGTH(REPEAT('x', 8000) || REPEAT('y', 8000))", "8191", 0, ""},
    {"REPLACE('a.b.c', '.', '-')", "a-b-c", 0, ""},
    {"REPLACE('aab', 'ab', 'b')", "b", 0, ""},
    {"REPLACE('it''s', '''', '''''')", "it''s", 0, ""}, // mended: ends though the replacement holds the text
    {"REPLACE('aaa', 'a', 'aa')", "aaaaaa", 0, ""},     // mended
    {"REPLACE('abc', '', 'x')", "abc", 0, ""},          // mended: an empty search text changes nothing
    {"LENGTH(REPLACE(REPEAT('a', 8000), 'a', 'aaa'))", "8191", 0, ""},
    {"RTRIM('ab ' || CHAR(9) || CHAR(13) || CHAR(10))", "ab", 0, ""},
    {"LTRIM(CHAR(10) || CHAR(13) || CHAR(9) || ' ab ')", "ab ", 0, ""},
    {"LENGTH('')", "0", 0, ""},
    {"ASCII('A')", "65", 0, ""},
    {"ASCII('')", "0", 0, ""},
    {"ASCII(CHAR(200))", "-56", 0, ""},
    {"CHAR(65)", "A", 0, ""},
    {"CHAR(321)", "A", 0, ""},
    {"CHAR(0)", "", 0, ""},
    {"LCASE('AbC1')", "abc1", 0, ""},
    {"UCASE('AbC1')", "ABC1", 0, ""},
    {"CONCAT('a', 1, 2.5)", "a12.5", 0, ""},
    {"CONCAT('a', 1/0)", "", 214, ""},
    {"FORMATSTRING('100%')", "100%", 0, ""},
    {"FORMATSTRING('%s and %s', 'x', 'y')", "x and y", 0, ""},
    {"FORMATSTRING('%s-%s', 'A', 'B')", "A-B", 0, ""},
    {"FORMATSTRING('50%% %s', 'x')", "50% x", 0, ""},
    {"FORMATSTRING('%s', 1/0)", "%s", 0, ""},
    {"FORMATSTRING('%s %s %s', 'a', 1/0, 'c')", "a %s %s", 0, ""},
    // mended: the formatter reads only the given texts and shows other conversions as written
    {"FORMATSTRING('%s-%s', 'A')", "A-%s", 0, ""},
    {"FORMATSTRING('%d %s %n %x', 'x')", "%d x %n %x", 0, ""},
    {"FORMATSTRING('%5s|%-3s|%.2s', 'ab', 'c', 'xyz')", "   ab|c  |xy", 0, ""},
    {"LENGTH(FORMATSTRING('%999999999s', 'x'))", "8191", 0, ""},
    {"FORMATSTRING(1/0, 'x')", "", 214, ""},
};
INSTANTIATE_TEST_SUITE_P(TextFunctions, EvalTable, ::testing::ValuesIn(TextFunctions));

// Functions differ in how they read a text: ABS('2.5') cuts it to the integer 2, while
// CEILING('2.1') reads a real, as a cut value would give 2 and not 3. ATAN2(0, 1) is half of pi,
// so the first argument is x and the second y, the reverse of C's atan2. The length of 301 shows
// that 10 to the 300th is written out in digits, without an exponent. RAND is held only to its
// range.
const EvalCase NumberFunctions[] = {
    {"CEILING(2.1)", "3", 0, ""},
    {"FLOOR(-2.1)", "-3", 0, ""},
    {"CEILING('2.1')", "3", 0, ""},
    {"CEILING(7)", "7", 0, ""},
    {"ABS(-2.5)", "2.5", 0, ""},
    {"ABS('2.5')", "2", 0, ""},
    {"ABS(-3)", "3", 0, ""},
    {"LOG(-1)", "", 215, "LOG"},
    {"COT(0)", "", 214, ""},
    {"MOD(7, 3)", "1", 0, ""},
    {"MOD(7, 0)", "", 215, "MOD"},
    {"PI()", "3.14159265359", 0, ""},
    {"SIGN(-2.5)", "-1", 0, ""},
    {"SIGN(0)", "0", 0, ""},
    {"SIGN('3')", "1", 0, ""},
    {"POW(2, 10)", "1024", 0, ""},
    {"SQRT(16)", "4", 0, ""},
    {"EXP(0) + COS(0) + SIN(0) + TAN(0) + ACOS(1) + ASIN(0) + ATAN(0)", "2", 0, ""},
    {"ATAN2(0, 1)", "1.57079632679", 0, ""},
    {"RAND(7) >= 0 AND RAND() <= 1", "1", 0, ""},
    {"LENGTH(POW(10, 300))", "301", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(NumberFunctions, EvalTable, ::testing::ValuesIn(NumberFunctions));

// Weeks start on Sunday: 2011-12-23, a Friday, is day 6, and 2011-01-02, a Sunday, already opens
// week 2. ADDTODATE takes days, months, years, and surplus days run on into the next month:
// 2011-01-31 plus one month is February 31, hence March 3. COMPAREDATES is the first date minus
// the second in days, so 2012-02-28 to 2012-03-01 counts February 29 and gives 2. YEAR refuses a
// text with a time, while HOUR accepts one with a date.
const EvalCase DateFunctions[] = {
    {"DAYOFMONTH('2011-12-23')", "23", 0, ""},
    {"DAYOFWEEK('2011-12-23')", "6", 0, ""},
    {"DAYOFYEAR('2011-12-23')", "357", 0, ""},
    {"WEEK('2011-01-02')", "2", 0, ""},
    {"MONTH('2011-12-23')", "12", 0, ""},
    {"QUARTER('2011-12-23')", "4", 0, ""},
    {"YEAR('2011-12-23')", "2011", 0, ""},
    {"YEAR('2011-12-23 10:00:00')", "", 215, "YEAR"},
    {"DAYOFMONTH('2011-12')", "", 215, "DAYOFMONTH"},
    {"DAYOFWEEK('2011-12')", "", 215, "DAYOF../WEEK"},
    {"HOUR('14:30:05')", "14", 0, ""},
    {"MINUTE('14:30:05')", "30", 0, ""},
    {"SECOND('14:30:05')", "5", 0, ""},
    {"HOUR('2:30')", "", 215, "HOUR"},
    {"MINUTE('2011-12-23')", "", 215, "MINUTE"},
    {"NOW()", "2011-12-23 14:30:05", 0, ""},
    {"CURDATE()", "2011-12-23", 0, ""},
    {"CURTIME()", "14:30:05", 0, ""},
    {"HOUR(NOW())", "14", 0, ""},   // mended
    {"MINUTE(NOW())", "30", 0, ""}, // mended
    {"SECOND(NOW())", "5", 0, ""},  // mended
    {"SECOND('2011-12-23 14:30:05.250')", "5", 0, ""},
    {"COMPAREDATES('2013-01-01', '2012-12-31')", "1", 0, ""}, // mended: real days
    {"COMPAREDATES('2012-03-01', '2012-02-28')", "2", 0, ""},
    {"COMPAREDATES('2000-03-01', '1900-03-01')", "36525", 0, ""},
    {"COMPAREDATES('2011-01-01', '2011-12-31')", "-364", 0, ""},
    {"COMPAREDATES('2011', '')", "734503", 0, ""},
    {"ADDTODATE('2011-01-31', 1, 0, 0)", "2011-02-01", 0, ""},
    {"ADDTODATE('2012-02-28', 1, 0, 0)", "2012-02-29", 0, ""},
    {"ADDTODATE('2011-01-31', 0, 1, 0)", "2011-03-03", 0, ""},
    {"ADDTODATE('2011-03-15', -45, 0, 0)", "2011-01-29", 0, ""},
    {"ADDTODATE('0999-01-01', 0, 0, 0)", "0999-01-01", 0, ""}, // mended: the year keeps four digits
    {"ADDTODATE('2011-01-01', 0, 0, -2000)", "0011-01-01", 0, ""},
    {"LENGTH(ADDTODATE('2011-01-01', 2147483647, 2147483647, 2147483647)) > 0", "1", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(DateFunctions, EvalTable, ::testing::ValuesIn(DateFunctions));

// IF cuts its condition to an integer, so 0.5 counts as false, and it evaluates just the chosen
// branch. IFNULL treats the empty text as null and leaves the fallback alone otherwise. Reading a
// real stops at the first character that does not fit: ' -1.5e2x' is -150, '2e' is 2 and '.5' is
// 0.5, together -147.5.
const EvalCase Choice[] = {
    {"IF('abc', 1, 2)", "2", 0, ""},
    {"IF(0.5, 1, 2)", "2", 0, ""},
    {"IF(1, 'a', 1/0)", "a", 0, ""},
    {"IF(0, 1/0, 'b')", "b", 0, ""},
    {"IFNULL('', 'x')", "x", 0, ""},
    {"IFNULL(5, 7)", "5", 0, ""},
    {"IFNULL(5, 1/0)", "5", 0, ""},
    {"IFNULL('', 1/0)", "", 214, ""},
    {"VAL('2.50')", "2.5", 0, ""},
    {"VAL('7') / 2", "3.5", 0, ""},
    {"VAL('12345678901')", "12345678901", 0, ""},
    {"STR(1.5) || 'x'", "1.5x", 0, ""},
    {"INT(2.7)", "2", 0, ""},
    {"INT(-2.7)", "-2", 0, ""},
    {"REAL('3') / 2", "1.5", 0, ""},
    // A text reads as a number only in decimal notation: a word or hexadecimal is no number.
    {"'2' + 'Info'", "2", 0, ""},
    {"REAL('nancy') + REAL('0x10')", "0", 0, ""},
    {"REAL(' -1.5e2x') + REAL('2e') + REAL('.5')", "-147.5", 0, ""},
    {"CONVERT(2.7, INTEGER)", "2", 0, ""},
    {"CONVERT(2.7, SQL_INTEGER)", "2", 0, ""},
    {"CONVERT(2.7, 'integer')", "2", 0, ""},
    {"CONVERT(1, MSQL_REAL) / 2", "0.5", 0, ""},
    {"CONVERT('2.50', NUMERIC)", "2.5", 0, ""},
    {"CONVERT(5, SQL_VARCHAR) || 'x'", "5x", 0, ""},
    {"CONVERT(1, SQL_WHATEVER)", "", 216, "SQL_WHATEVER"},
};
INSTANTIATE_TEST_SUITE_P(Choice, EvalTable, ::testing::ValuesIn(Choice));

struct FormatCase {
    const char* text;
    // What `precision` limits depends on the type: 7 for REAL is the digits after the point, 4 for
    // VARCHAR the characters of the text.
    int type, precision, scale;
    const char* expected;
};

// The type is printed too, because several rows share one expression and differ only in their
// destination.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << "[" << c.text << " as " << c.type << "]";
}

// A fixture of its own, since a parameterised fixture has a single parameter type.
class FormatTable : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { LoadExpressionModel(); }
};

// The table has no error column: each row must succeed.
TEST_P(FormatTable, FormatsForTheDestination) {
    const FormatCase& c = GetParam();
    TEvaluated result = EvaluateText(c.text, nullptr, c.type, c.precision, c.scale);
    EXPECT_EQ(1, result.ok) << result.message;
    EXPECT_EQ(c.expected, result.text);
}

const FormatCase Formats[] = {
    {"3.14159265358979", SqlTypeReal, 7, 0, "3.1415927"},
    {"3.14159265358979", SqlTypeNumeric, 10, 2, "3.14"},
    {"3.14159265358979", SqlTypeInteger, 10, 0, "3"},
    {"3.14159265358979", SqlTypeVarchar, 4, 0, "3.14"},
    {"'?'", SqlTypeInteger, 10, 0, "?"},
    {"''", SqlTypeNumeric, 10, 2, ""},
    {"-1", SqlTypeBit, 1, 0, "1"},
    {"0", SqlTypeBit, 1, 0, "0"},
    {"0.12345678", SqlTypeReal, 7, 0, "0.1234568"},
    {"9.99999999", SqlTypeReal, 7, 0, "10.0000000"},
    {"-9.99999999", SqlTypeReal, 7, 0, "-10.0000000"},
    {"2.5", SqlTypeReal, 7, 0, "2.5"},
    {"3", SqlTypeNumeric, 10, 2, "3.00"},
    {"12.7", SqlTypeInteger, 10, 0, "12"},
    {"'12.7'", SqlTypeSmallInt, 5, 0, "12"},
    {"'12.7'", SqlTypeNumeric, 10, 0, "12"},
    {"'12345678901'", SqlTypeNumeric, 18, 0, "12345678901"}, // mended: not squeezed through 32 bits
    {"12345678901.0", SqlTypeDecimal, 18, 0, "12345678901"}, // mended
    {"'-007.9'", SqlTypeDecimal, 5, 0, "-7"},
    {"'abc'", SqlTypeNumeric, 10, 0, "0"},
    {"3", SqlTypeNumeric, 10, -1, "3"},
    {"'abcdef'", SqlTypeChar, 3, 0, "abc"},
    {"'2011-12-23'", SqlTypeDate, 10, 0, "2011-12-23"},
    {"2.5", SqlTypeDouble, 15, 0, "2.5"},
    {"7", SqlTypeTimestamp, 19, 0, "7"},
};
INSTANTIATE_TEST_SUITE_P(Formats, FormatTable, ::testing::ValuesIn(Formats));

TEST(Evaluate, WithoutATreeGivesTheEmptyTextAndNoError) {
    TExpression expression;
    // Filled beforehand, so that the check below proves Evaluate writes the empty text itself.
    char output[8192] = "old";
    EXPECT_EQ(0, expression.Evaluate(nullptr, output, SqlTypeVarchar, 8192, 0));
    EXPECT_STREQ("", output);
    // The result 0 alone therefore does not mean that an error was recorded.
    EXPECT_EQ(1, ExpressionErrorStatus.IsClear());
}

TEST(Evaluate, WideNumbersNeverOverflowTheirText) {
    // A plain TEST has no fixture to load the model for it.
    LoadExpressionModel();
    TEvaluated result = EvaluateText("POW(10, 300) * 1.5", nullptr, SqlTypeNumeric, 400, 2);
    ASSERT_EQ(1, result.ok);
    // 1.5 times 10 to the 300th has 301 digits before the point; the point and two decimals make
    // 304, which puts ".00" at index 301.
    EXPECT_EQ(304u, result.text.size());
    EXPECT_EQ("1", result.text.substr(0, 1));
    EXPECT_EQ(".00", result.text.substr(301));
    // A scale of 9000 asks for 301 + 1 + 9000 = 9302 characters, more than the text may hold, so
    // it is cut to 8191 and the evaluation still succeeds.
    result = EvaluateText("POW(10, 300)", nullptr, SqlTypeNumeric, 10, 9000);
    ASSERT_EQ(1, result.ok);
    EXPECT_EQ(8191u, result.text.size());
}

} // namespace
