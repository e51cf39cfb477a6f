#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "asciitext.h"
#include "heapstr.h"
#include "sqltypenames.h"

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

// The end of the decimal number at `p` (an optional sign, digits with an optional fraction, an optional
// exponent); null when it has no digits.  An "e" without exponent digits ends the number before it.
const char* DecimalEnd(const char* p) {
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        digits = true;
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            digits = true;
    if (!digits)
        return nullptr;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (*exponent < '0' || *exponent > '9')
            return p;
        while (*exponent >= '0' && *exponent <= '9')
            ++exponent;
        p = exponent;
    }
    return p;
}

// Reports format a number or two per row: the texts are made in fixed buffers, without allocating.
constexpr size_t DigitsSize = 400;

// The digits of a magnitude that is not finite or too large for 64 bits (such a number has no fraction
// left to round), with `decimals` decimals, as printf writes them, into `out` (DigitsSize bytes); returns
// their length.
size_t PrintedDigits(double magnitude, int decimals, char* out) {
    int n = std::isfinite(magnitude) ? std::snprintf(out, DigitsSize, "%.*f", decimals, magnitude)
                                     : std::snprintf(out, DigitsSize, "%f", magnitude);
    return n < 0 ? 0 : (static_cast<size_t>(n) < DigitsSize ? static_cast<size_t>(n) : DigitsSize - 1);
}

// Appends the digits with a "," between each group of three digits of the whole part, counted leftward
// from the units; returns the new end.
char* PutWithSeparators(char* out, const char* digits, size_t length) {
    const char* point = static_cast<const char*>(std::memchr(digits, '.', length));
    size_t whole = point ? static_cast<size_t>(point - digits) : length;
    for (size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0)
            *out++ = ',';
        *out++ = digits[i];
    }
    for (size_t i = whole; i < length; ++i)
        *out++ = digits[i];
    return out;
}

char* PutText(char* out, const char* text) {
    while (*text)
        *out++ = *text++;
    return out;
}

bool IsMoneyChar(char c) {
    return c == '$' || c == ',' || c == '%' || c == '(' || c == ')';
}

} // namespace

const char* FormatNumber(double value, const char* picture) {
    // Room for the digits, a separator per three of them and the signs around them.
    static char result[DigitsSize * 2];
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
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double scaled = magnitude * scale;
    if (scaled < 18446744073709551615.0) { // finite and within 64 bits: every number a report shows
        // Rounded half away from zero (not to even, as some C runtimes print exact halves): the whole
        // part and the fraction left over are both exact in a double.
        unsigned long long n = static_cast<unsigned long long>(scaled);
        if (scaled - static_cast<double>(n) >= 0.5)
            ++n;
        // Written from the right, straight into the result with the separators as the digits come: a
        // report formats a number or two per row.
        char* out = result + sizeof result - 1;
        *out = '\0';
        if (form == TNumberForm::Percent)
            *--out = '%';
        if (negative)
            *--out = ')';
        for (int i = 0; i < decimals; ++i, n /= 10)
            *--out = static_cast<char>('0' + n % 10);
        if (decimals > 0)
            *--out = '.';
        const bool separators = form == TNumberForm::Money || form == TNumberForm::Plain;
        int inGroup = 0;
        do {
            if (separators && inGroup == 3) {
                *--out = ',';
                inGroup = 0;
            }
            *--out = static_cast<char>('0' + n % 10);
            n /= 10;
            ++inGroup;
        } while (n != 0);
        if (form == TNumberForm::Money)
            *--out = '$';
        if (negative)
            *--out = '(';
        return out;
    }
    char digits[DigitsSize];
    size_t length = PrintedDigits(magnitude, decimals, digits);
    char* out = result;
    if (negative)
        *out++ = '(';
    if (form == TNumberForm::Money)
        *out++ = '$';
    if (form == TNumberForm::Money || form == TNumberForm::Plain)
        out = PutWithSeparators(out, digits, length);
    else
        out = PutText(out, digits);
    if (negative)
        *out++ = ')';
    if (form == TNumberForm::Percent)
        *out++ = '%';
    *out = '\0';
    return result;
}

bool korvel::ScaledDecimalText(int sqlType, int scale, std::string_view value, std::string* out) {
    if (sqlType != SqlTypeNumeric && sqlType != SqlTypeDecimal)
        return false;
    std::string_view plain = Trim(value);
    std::string kept;
    if (plain.find_first_of("$%#") != std::string_view::npos) {
        kept.assign(plain);
        EraseNumberSymbols(kept);
        plain = kept;
    }
    if (plain.find_first_of("eE") != std::string_view::npos)
        return false;
    return FixedScaleNumberText(plain.data(), plain.size(), scale, out);
}

void korvel::EraseNumberSymbols(std::string& text) {
    std::erase_if(text, [](char c) { return c == '$' || c == '%' || c == '#'; });
}

const char* StripNumberSymbols(char** text) {
    std::string kept = *text ? *text : "";
    EraseNumberSymbols(kept);
    AssignString(text, kept.c_str());
    return *text;
}

double DecimalTextToReal(const char* text) {
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    const char* end = DecimalEnd(p);
    // Only the checked span reaches strtod, so it cannot read on into anything else.
    return end ? std::strtod(std::string(p, end).c_str(), nullptr) : 0.0;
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

bool korvel::TypedNumber(const char* text, double& value) {
    if (!text)
        return false;
    const char* start = text;
    while (*start == ' ' || *start == '\t')
        ++start;
    const char* end = DecimalEnd(start);
    if (!end)
        return false;
    const char* p = end;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        return false;
    double number = std::strtod(std::string(start, end).c_str(), nullptr);
    if (!std::isfinite(number))
        return false;
    value = number;
    return true;
}

bool korvel::TypedWholeNumber(const char* text, long& value) {
    double number = 0;
    if (!TypedNumber(text, number) || number != std::floor(number) || number > 2147483647.0 ||
        number < -2147483648.0)
        return false;
    value = static_cast<long>(number);
    return true;
}

bool korvel::FixedScaleNumberText(const char* text, size_t length, int scale, std::string* out) {
    if (!text || !out || scale < 0 || scale > 38)
        return false;
    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const size_t wholeStart = i;
    while (i < length && text[i] >= '0' && text[i] <= '9')
        ++i;
    const size_t wholeEnd = i;
    size_t fractionStart = wholeEnd, fractionEnd = wholeEnd;
    if (i < length && text[i] == '.') {
        fractionStart = ++i;
        while (i < length && text[i] >= '0' && text[i] <= '9')
            ++i;
        fractionEnd = i;
    }
    const size_t decimals = fractionEnd - fractionStart;
    if (wholeEnd == wholeStart && decimals == 0)
        return false;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        // A driver's floating-point form ("1.5e+20"): read as a number, written out in full.
        std::string all(text, length);
        double value = 0;
        if (!TypedNumber(all.c_str(), value) || !std::isfinite(value))
            return false;
        char printed[512];
        std::snprintf(printed, sizeof printed, "%.*f", scale, value);
        if (!FixedScaleNumberText(printed, std::strlen(printed), scale, out))
            *out = printed; // already in the form, but not the text that came
        return true;
    }
    if (i != length)
        return false;
    const std::string_view whole(text + wholeStart, wholeEnd - wholeStart);
    const std::string_view fraction(text + fractionStart, decimals);
    const size_t kept = static_cast<size_t>(scale);
    if (decimals <= kept && !whole.empty() && (whole[0] != '0' || whole.size() == 1) && text[0] != '+') {
        // The common forms, which a list meets in every row: nothing to round and no leading zero to drop,
        // so the text is the form, or the form with decimals added.
        bool zero = negative; // only a negative zero needs telling apart
        for (size_t k = wholeStart; k < fractionEnd && zero; ++k)
            zero = text[k] == '0' || text[k] == '.';
        const bool dropSign = zero; // "-0.00" is written "0.00"
        const bool point = scale > 0;
        if (!dropSign && decimals == kept && point == (fractionStart != wholeEnd))
            return false;
        out->clear();
        if (negative && !dropSign)
            out->push_back('-');
        out->append(whole);
        if (point) {
            out->push_back('.');
            out->append(fraction);
            out->append(kept - decimals, '0');
        }
        return true;
    }
    // Round at the last kept decimal, halves away from zero, carrying into the whole part.
    std::string digits(whole);
    digits.append(fraction.substr(0, std::min(decimals, kept)));
    digits.append(kept - (digits.size() - whole.size()), '0');
    if (decimals > kept && fraction[kept] >= '5') {
        size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (k == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[k - 1];
    }
    std::string intPart = digits.substr(0, digits.size() - scale);
    const size_t firstDigit = intPart.find_first_not_of('0');
    intPart = firstDigit == std::string::npos ? "0" : intPart.substr(firstDigit);
    std::string result;
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        result += '-';
    result += intPart;
    if (scale > 0) {
        // Appended in two steps: GCC 12 misreads "." + substr(...) as an overlapping copy.
        result += '.';
        result.append(digits, digits.size() - scale, std::string::npos);
    }
    if (result.size() == length && result.compare(0, length, text, length) == 0)
        return false;
    *out = result;
    return true;
}
