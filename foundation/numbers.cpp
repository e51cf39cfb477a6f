#include "numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "heapstr.h"

namespace {

enum class TNumberForm { Money, Percent, Plain, Bare };

// No picture in use asks for more; beyond this the decimals are noise of the double anyway.
constexpr int MaxDecimals = 30;

// The decimal count at `p` as atoi reads it; anything below 1 (missing, not a number) is 0.
int ReadDecimals(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '+')
        ++p;
    int n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (n <= MaxDecimals)
            n = n * 10 + (*p - '0');
    }
    return n > MaxDecimals ? MaxDecimals : n;
}

// The digits of |value| with `decimals` decimals.  The rounding is done here rather than by printf so
// that halves go away from zero on every C runtime (some round exact halves to even).
std::string FixedDigits(double magnitude, int decimals) {
    if (!std::isfinite(magnitude)) {
        char text[16];
        std::snprintf(text, sizeof text, "%f", magnitude);
        return text;
    }
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    double scaled = std::round(magnitude * scale);
    std::string digits;
    if (scaled < 18446744073709551615.0) {
        digits = std::to_string(static_cast<unsigned long long>(scaled));
    } else {
        // Too large for an integer: such a number has no fraction left to round, so print it as it is.
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", decimals, magnitude);
        return text;
    }
    if (decimals == 0)
        return digits;
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

// Puts a "," between each group of three digits of the whole part, counted leftward from the units.
std::string WithSeparators(const std::string& digits) {
    size_t point = digits.find('.');
    size_t whole = point == std::string::npos ? digits.size() : point;
    std::string result;
    for (size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    result.append(digits, whole, std::string::npos);
    return result;
}

bool IsMoneyChar(char c) {
    return c == '$' || c == ',' || c == '%' || c == '(' || c == ')';
}

} // namespace

const char* FormatNumber(double value, const char* picture) {
    static std::string result;
    if (!picture)
        picture = "";
    TNumberForm form;
    int decimals;
    if (picture[0] == '$') {
        form = TNumberForm::Money;
        decimals = ReadDecimals(picture + 1);
    } else if (picture[0] == '%') {
        form = TNumberForm::Percent;
        decimals = ReadDecimals(picture + 1);
    } else if (picture[0] == '\0') {
        form = TNumberForm::Bare;
        decimals = 0;
    } else {
        form = TNumberForm::Plain;
        decimals = ReadDecimals(picture);
    }
    bool negative = value < 0;
    std::string digits = FixedDigits(std::fabs(value), decimals);
    if (form == TNumberForm::Money || form == TNumberForm::Plain)
        digits = WithSeparators(digits);
    switch (form) {
    case TNumberForm::Money:
        result = negative ? "($" + digits + ")" : "$" + digits;
        break;
    case TNumberForm::Percent:
        result = negative ? "(" + digits + ")%" : digits + "%";
        break;
    case TNumberForm::Plain:
    case TNumberForm::Bare:
        result = negative ? "(" + digits + ")" : digits;
        break;
    }
    return result.c_str();
}

const char* StripNumberSymbols(char** text) {
    std::string kept;
    if (*text) {
        for (const char* p = *text; *p; ++p) {
            if (*p != '$' && *p != '%' && *p != '#')
                kept += *p;
        }
    }
    AssignString(text, kept.c_str());
    return *text;
}

double DecimalTextToReal(const char* text) {
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        digits = true;
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            digits = true;
    if (!digits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (*exponent >= '0' && *exponent <= '9') {
            while (*exponent >= '0' && *exponent <= '9')
                ++exponent;
            p = exponent;
        }
    }
    // Only the checked span reaches strtod, so it cannot read on into anything else.
    return std::strtod(std::string(start, p).c_str(), nullptr);
}

double ParseMoney(const char* text) {
    if (!text)
        return 0;
    std::string kept;
    for (const char* p = text; *p; ++p) {
        if (!IsMoneyChar(*p))
            kept += *p;
    }
    double value = DecimalTextToReal(kept.c_str());
    return text[0] == '(' ? -value : value;
}

const char* StripMoneyChars(const char* text) {
    static std::string result;
    result.clear();
    if (!text)
        return result.c_str();
    if (text[0] == '(')
        result += '-';
    for (const char* p = text; *p; ++p) {
        if (!IsMoneyChar(*p))
            result += *p;
    }
    return result.c_str();
}
