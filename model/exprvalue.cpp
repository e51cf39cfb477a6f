#include "exprvalue.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exprlimits.h"
#include "heapstr.h"
#include "numbers.h"
#include "sqltypenames.h"

namespace {

// A real printed with 11 decimals, then without trailing zeros and a trailing point.  Sized for the
// widest double (309 integer digits), so no value overflows it.
std::string RealToText(double value) {
    char buffer[400];
    snprintf(buffer, sizeof buffer, "%.11f", value);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

// Rounds a decimal text half up to seven decimals when it has more; texts without a point stay.
std::string RoundToSevenDecimals(const std::string& text) {
    size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 <= 7)
        return text;
    std::string digits = text.substr(0, point + 8);
    bool carry = text[point + 8] >= '5' && text[point + 8] <= '9';
    for (size_t i = digits.size(); carry && i-- > 0;) {
        char& c = digits[i];
        if (c == '.')
            continue;
        if (c < '0' || c > '9') { // the sign: the carry makes a new leading digit after it
            digits.insert(i + 1, 1, '1');
            carry = false;
            break;
        }
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            carry = false;
        }
    }
    if (carry)
        digits.insert(0, 1, '1');
    return digits;
}

// The whole-number part of a text as the integer conversion reads it (leading blanks, an optional sign,
// the digits), without the 32-bit limit: NUMERIC and DECIMAL columns of scale 0 hold wider numbers.
std::string WholeNumberText(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    while (*p == '0' && p[1] >= '0' && p[1] <= '9')
        ++p;
    std::string digits;
    while (*p >= '0' && *p <= '9')
        digits += *p++;
    if (digits.empty() || digits == "0")
        return "0";
    return negative ? "-" + digits : digits;
}

} // namespace

int32_t korvel::TextToInteger(const char* text) {
    errno = 0;
    long long value = strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Only decimal notation counts as a number (DecimalTextToReal): a text such as "Info" or "0x10" enters
// arithmetic as no number, not as an infinity or as 16.
double korvel::TextToReal(const char* text) {
    return DecimalTextToReal(text);
}

int32_t korvel::RealToInteger(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool TExprValue::TextLooksReal(const char* text) {
    if (strchr(text, '.') != nullptr)
        return true;
    long long whole = strtoll(text, nullptr, 10);
    return whole > INT32_MAX || whole < INT32_MIN;
}

void TExprValue::SetWholeNumber(int64_t value) {
    if (value > INT32_MAX || value < INT32_MIN)
        SetReal(static_cast<double>(value));
    else
        SetInteger(static_cast<int32_t>(value));
}

TExprValue::TExprValue() : type_(Text), text_(nullptr), integer_(0), real_(0.0) {
    DupString(&text_, "");
}

TExprValue::TExprValue(const TExprValue& other) : TExprValue() {
    Assign(other);
}

TExprValue& TExprValue::operator=(const TExprValue& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

TExprValue::~TExprValue() {
    FreeText();
}

void TExprValue::FreeText() {
    if (text_ != nullptr) {
        FreeString(&text_);
        text_ = nullptr;
    }
}

void TExprValue::Assign(const TExprValue& other) {
    if (this == &other)
        return;
    switch (other.type_) {
    case Integer:
        SetInteger(other.integer_);
        break;
    case Real:
        SetReal(other.real_);
        break;
    default:
        SetText(other.text_);
        break;
    }
}

void TExprValue::Reset() {
    SetText("");
}

void TExprValue::SetText(const char* text) {
    if (type_ == Text && text == text_)
        return;
    // Copy before releasing: the new text may lie inside the old one.
    char* fresh = nullptr;
    DupString(&fresh, text);
    FreeText();
    text_ = fresh;
    type_ = Text;
}

void TExprValue::SetText(const char* text, int length) {
    std::string copy(text, strnlen(text, length < 0 ? 0 : static_cast<size_t>(length)));
    SetText(copy.c_str());
}

void TExprValue::SetInteger(int32_t value) {
    FreeText();
    type_ = Integer;
    integer_ = value;
}

void TExprValue::SetReal(double value) {
    FreeText();
    type_ = Real;
    real_ = value;
}

void TExprValue::ToText() {
    if (type_ == Integer) {
        char buffer[16];
        snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(integer_));
        SetText(buffer);
    } else if (type_ == Real) {
        SetText(RealToText(real_).c_str());
    }
}

void TExprValue::ToInteger() {
    if (type_ == Text)
        SetInteger(TextToInteger(text_));
    else if (type_ == Real)
        SetInteger(RealToInteger(real_));
}

void TExprValue::ToReal() {
    if (type_ == Text)
        SetReal(TextToReal(text_));
    else if (type_ == Integer)
        SetReal(static_cast<double>(integer_));
}

const char* TExprValue::AsText() {
    ToText();
    return text_;
}

int32_t TExprValue::AsInteger() {
    ToInteger();
    return integer_;
}

double TExprValue::AsReal() {
    ToReal();
    return real_;
}

const char* TExprValue::FormatForSqlType(int sqlType, int precision, int scale) {
    // An empty text and a failed calculation ("?") pass every type unchanged.
    if (type_ == Text && (text_[0] == '\0' || text_[0] == '?'))
        return text_;
    switch (sqlType) {
    case SqlTypeBit:
        SetInteger(AsInteger() != 0 ? 1 : 0);
        break;
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeTinyInt:
        ToInteger();
        break;
    case SqlTypeNumeric:
    case SqlTypeDecimal:
        if (scale == 0) {
            // Read like the integer conversion but kept as text: the column may be wider than 32 bits.
            std::string whole = WholeNumberText(AsText());
            SetText(whole.c_str());
        } else if (scale > 0) {
            double value = TextToReal(AsText());
            int places = scale > kExprTextLimit ? kExprTextLimit : scale;
            int size = snprintf(nullptr, 0, "%.*f", places, value);
            std::string printed(static_cast<size_t>(size) + 1, '\0');
            snprintf(printed.data(), printed.size(), "%.*f", places, value);
            printed.resize(static_cast<size_t>(size));
            SetText(printed.c_str());
        }
        break;
    case SqlTypeReal:
        SetText(RoundToSevenDecimals(AsText()).c_str());
        break;
    case SqlTypeChar:
    case SqlTypeVarchar:
        ToText();
        if (precision >= 0 && strlen(text_) > static_cast<size_t>(precision))
            SetText(text_, precision);
        break;
    default:
        break;
    }
    return AsText();
}
