// Number pictures and the money-text strippers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "heapstr.h"
#include "numbers.h"
#include "sqltypenames.h"

namespace {

struct FormatCase {
    double Value;
    const char* Picture;
    const char* Text;
};

TEST(Numbers, FormatNumberByPicture) {
    const FormatCase cases[] = {
        {1234567.891, "$2", "$1,234,567.89"},
        {-1234567.891, "$2", "($1,234,567.89)"},
        // Halves go away from zero whatever the C runtime's printf does with exact halves.
        {1234.5, "$", "$1,235"},
        {1234.5, "$0", "$1,235"},
        {-1234.5, "$", "($1,235)"},
        {2.5, "", "3"},
        {0.125, "2", "0.13"},
        {-0.125, "$2", "($0.13)"},
        {45.678, "%1", "45.7%"},
        {-45.678, "%1", "(45.7)%"},
        {12345.6, "%1", "12345.6%"}, // no separators in percentages
        {1234567.891, "2", "1,234,567.89"},
        {1234567.891, "0", "1,234,568"},
        {1234567.891, "x", "1,234,568"},
        {1234567.891, "", "1234568"},
        {1234567.891, nullptr, "1234568"},
        {-5, "", "(5)"},
        {999, "$", "$999"},
        {100000, "0", "100,000"},
        {0.05, "$2", "$0.05"},
        {0, "$2", "$0.00"},
        {7, "-2", "7"}, // a count below 1 means no decimals
        {1e20, "$", "$100,000,000,000,000,000,000"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Value << " by " << (c.Picture ? c.Picture : "(null)"));
        EXPECT_STREQ(FormatNumber(c.Value, c.Picture), c.Text);
    }
}

TEST(Numbers, FormatNumberHoldsTheLargestNumbers) {
    std::string text = FormatNumber(-1.7e308, "$30");
    EXPECT_EQ(text.substr(0, 3), "($1");
    EXPECT_EQ(text.back(), ')');
    EXPECT_GT(text.size(), 400u);
}

// The number texts as they were made before the right-to-left writer: digits by std::round into a buffer
// of their own, then copied with their separators.  Every number a report shows must come out byte for
// byte as it did.
std::string EarlierFormatNumber(double value, const char* picture) {
    if (!picture)
        picture = "";
    char form = picture[0] == '$' || picture[0] == '%' ? picture[0] : picture[0] ? 'p' : 'b';
    int decimals =
        form == 'b' ? 0 : std::max(0, std::min(30, std::atoi(form == 'p' ? picture : picture + 1)));
    double magnitude = std::fabs(value);
    std::string digits;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    double scaled = std::round(magnitude * scale);
    // MinGW's round takes the largest double below one half up to 1; halves away from zero leave it at 0.
    const double exact = magnitude * scale;
    if (scaled > exact && exact - std::floor(exact) < 0.5)
        scaled -= 1;
    if (!std::isfinite(magnitude) || !(scaled < 18446744073709551615.0)) {
        char printed[512];
        if (std::isfinite(magnitude))
            std::snprintf(printed, sizeof printed, "%.*f", decimals, magnitude);
        else
            std::snprintf(printed, sizeof printed, "%f", magnitude);
        digits = printed;
    } else {
        digits = std::to_string(static_cast<unsigned long long>(scaled));
        if (decimals > 0) {
            if (digits.size() <= static_cast<size_t>(decimals))
                digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
            digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
        }
    }
    std::string text = value < 0 ? "(" : "";
    if (form == '$')
        text += '$';
    if (form == '$' || form == 'p') {
        size_t whole = std::min(digits.find('.'), digits.size());
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && i < whole && (whole - i) % 3 == 0)
                text += ',';
            text += digits[i];
        }
    } else {
        text += digits;
    }
    if (value < 0)
        text += ')';
    if (form == '%')
        text += '%';
    return text;
}

TEST(Numbers, FormatNumberKeepsTheEarlierTextOfEveryNumber) {
    const char* pictures[] = {"",   nullptr, "0",  "2", "3",  "$",  "$2",
                              "$0", "%1",    "%0", "x", "-2", "10", "$30"};
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  -0.125,
                                  0.005,
                                  0.015,
                                  0.045,
                                  0.49999999999999994,
                                  999.995,
                                  1234.5,
                                  99999.5,
                                  1e15 + 0.5,
                                  4503599627370495.5,
                                  9007199254740993.0,
                                  1.8e19,
                                  1.8446744073709550e19,
                                  1.9e19,
                                  1e20,
                                  -1e25,
                                  1e-7,
                                  -3e-9,
                                  7.0 / 3.0,
                                  36.0,
                                  -36.0,
                                  118.0,
                                  1e308,
                                  -1.7e308};
    // Whole numbers across the groups of three and their halves, up and down.
    for (double n = 1; n < 1e19; n *= 10)
        for (double delta : {-1.0, -0.5, 0.0, 0.5, 1.0})
            values.push_back(n + delta), values.push_back(-(n + delta));
    for (int i = 0; i < 2000; ++i) // money amounts of two decimals, as a row holds them
        values.push_back((i * 7919 % 200003 - 100000) / 100.0 + i * 0.001);
    values.push_back(std::numeric_limits<double>::infinity());
    values.push_back(-std::numeric_limits<double>::infinity());
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    for (const char* picture : pictures)
        for (double value : values) {
            SCOPED_TRACE(testing::Message()
                         << std::setprecision(17) << value << " by " << (picture ? picture : "(null)"));
            ASSERT_EQ(std::string(FormatNumber(value, picture)), EarlierFormatNumber(value, picture));
        }
    EXPECT_STREQ(FormatNumber(0.49999999999999994, ""), "0");
    EXPECT_STREQ(FormatNumber(-0.0049999999999999992, "2"), "(0.00)");
}

struct StripCase {
    const char* Text;
    const char* Stripped;
    double Money;
};

TEST(Numbers, MoneyTextsBackToNumbers) {
    const StripCase cases[] = {
        {"($1,234.50)", "-1234.50", -1234.5},
        {"12%", "12", 12},
        {"-5", "-5", -5},
        {"$1,234,567.89", "1234567.89", 1234567.89},
        {"(45.7)%", "-45.7", -45.7},
        {"", "", 0},
        {"12abc", "12abc", 12},
        // Decimal notation only: no hexadecimal, infinity or NaN, however the C library would read them.
        {"0x10", "0x10", 0},
        {"$inf", "inf", 0},
        {"(nan)", "-nan", 0},
        {"$1e3", "1e3", 1000},
        {" .5", " .5", 0.5},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_STREQ(StripMoneyChars(c.Text), c.Stripped);
        EXPECT_DOUBLE_EQ(ParseMoney(c.Text), c.Money);
    }
    // Texts far beyond the 19 characters typed into a field are kept whole, not overrun.
    std::string longText = "$" + std::string(300, '9');
    EXPECT_EQ(std::string(StripMoneyChars(longText.c_str())), std::string(300, '9'));
    EXPECT_GT(ParseMoney(longText.c_str()), 1e299);
}

} // namespace

namespace {

// The symbols come out of a heap string, which gets a new heap text, and out of a std::string in place
// (whose buffer is the string's own: nothing may free it).
TEST(Numbers, NumberSymbolsComeOutOfHeapStringsAndStringsInPlace) {
    struct {
        const char* Text;
        const char* Stripped;
    } cases[] = {{"#12.5%", "12.5"}, {"$1,234", "1,234"}, {"-3", "-3"}, {"$%#", ""}, {"1$2#3%4", "1234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        char* text = nullptr;
        DupString(&text, c.Text);
        const char* result = StripNumberSymbols(&text);
        EXPECT_EQ(result, text);
        EXPECT_STREQ(text, c.Stripped);
        FreeString(&text);
        std::string plain = c.Text;
        EraseNumberSymbols(plain);
        EXPECT_EQ(plain, c.Stripped);
    }
    // Nothing left is the shared empty text, as every empty heap string is.
    char* text = nullptr;
    DupString(&text, "$");
    StripNumberSymbols(&text);
    EXPECT_EQ(text, EmptyString);
}

} // namespace

// A typed number is wholly a number or none: its leading part is never taken for the whole.
TEST(Numbers, TypedNumberTakesOnlyAWholeNumber) {
    struct TCase {
        const char* Text;
        bool Number;
        double Value;
    };
    const TCase cases[] = {
        {"1500", true, 1500}, {" 1500 ", true, 1500}, {"\t-2.5\t", true, -2.5}, {"+.5", true, 0.5},
        {"1e3", true, 1000},  {"1,500", false, 0},    {"12abc", false, 0},      {"abc", false, 0},
        {"1.5.2", false, 0},  {"1,5", false, 0},      {"", false, 0},           {"   ", false, 0},
        {"inf", false, 0},    {"nan", false, 0},      {"0x10", false, 0},       {"1e", false, 0},
        {"1 500", false, 0},  {"-", false, 0},        {".", false, 0},          {"1e999", false, 0},
    };
    for (const TCase& c : cases) {
        double value = -7;
        EXPECT_EQ(TypedNumber(c.Text, value), c.Number) << '"' << c.Text << '"';
        EXPECT_DOUBLE_EQ(value, c.Number ? c.Value : -7) << '"' << c.Text << '"';
    }
    double value = 0;
    EXPECT_FALSE(TypedNumber(nullptr, value));

    const struct {
        const char* Text;
        bool Whole;
        long Value;
    } whole[] = {{"12", true, 12},          {" 12.0 ", true, 12},
                 {"12.5", false, 0},        {"2147483647", true, 2147483647L},
                 {"2147483648", false, 0},  {"-2147483648", true, -2147483647L - 1},
                 {"99999999999", false, 0}, {"7x", false, 0}};
    for (const auto& c : whole) {
        long n = -7;
        EXPECT_EQ(TypedWholeNumber(c.Text, n), c.Whole) << c.Text;
        EXPECT_EQ(n, c.Whole ? c.Value : -7) << c.Text;
    }
}

// A fetched NUMERIC or DECIMAL value written with its column's scale, as SQL Server hands it out; text that
// already has that form, or is no plain number, is left alone.
TEST(Numbers, FixedScaleTextsOfFetchedNumbers) {
    const struct {
        const char* Text;
        int Scale;
        const char* Result; // null: left as it is
    } cases[] = {
        {"25", 2, "25.00"},
        {"25.5", 2, "25.50"},
        {"25.50", 2, nullptr},
        {"10.125", 2, "10.13"},
        {"-10.125", 2, "-10.13"},
        {"9.995", 2, "10.00"},
        {"-0.001", 2, "0.00"},
        {".5", 2, "0.50"},
        {"007.1", 1, "7.1"},
        {"12.6", 0, "13"},
        {"12", 0, nullptr},
        {"12.", 0, "12"},
        {"-12.5", 2, "-12.50"},
        {"-0.00", 2, "0.00"},
        {"-0", 0, "0"},
        {"0", 2, "0.00"},
        {"+5", 0, "5"},
        {"12.50", 1, "12.5"},
        {"30.900000000000002", 2, "30.90"},
        {"12345678901234567890.125", 2, "12345678901234567890.13"},
        {"1.5e+3", 2, "1500.00"},
        {"", 2, nullptr},
        {"abc", 2, nullptr},
        {"12 kg", 2, nullptr},
        {"-", 2, nullptr},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(FixedScaleNumberText(c.Text, std::strlen(c.Text), c.Scale, &out), c.Result != nullptr)
            << c.Text;
        EXPECT_EQ(out, c.Result ? c.Result : "untouched") << c.Text;
    }
}

// A value for a NUMERIC or DECIMAL column as the column holds it; other types, and texts that are no plain
// decimal, are left for the parameter's own check.
TEST(Numbers, ScaledDecimalTextRoundsOnlyPlainDecimalsOfDecimalColumns) {
    const struct {
        int Type;
        const char* Text;
        const char* Result; // null: sent as it is
    } cases[] = {
        {SqlTypeDecimal, "0.335", "0.34"},  {SqlTypeNumeric, " $-0.005 ", "-0.01"},
        {SqlTypeDecimal, "12.50", nullptr}, {SqlTypeDecimal, "1.5e3", nullptr},
        {SqlTypeDecimal, "1,500", nullptr}, {SqlTypeDecimal, "", nullptr},
        {SqlTypeDouble, "0.335", nullptr},  {SqlTypeVarchar, "0.335", nullptr},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(ScaledDecimalText(c.Type, 2, c.Text, &out), c.Result != nullptr) << c.Text;
        EXPECT_EQ(out, c.Result ? c.Result : "untouched") << c.Text;
    }
}
