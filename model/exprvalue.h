// The expression evaluator's value: a text, a 32-bit integer or a double.  Conversions change the value in
// place, so an operator that converts an operand works on a value of its own.
#pragma once

#include <cstdint>

class TExprValue {
public:
    enum { Text = 0, Integer = 1, Real = 2 };

    TExprValue();
    TExprValue(const TExprValue& other);
    TExprValue& operator=(const TExprValue& other);
    ~TExprValue();

    void Assign(const TExprValue& other);
    void Reset();
    void SetText(const char* text);
    // Takes at most `length` characters of `text`.
    void SetText(const char* text, int length);
    void SetInteger(int32_t value);
    void SetReal(double value);

    int GetType() const { return type_; }
    const char* AsText();
    int32_t AsInteger();
    double AsReal();

    void ToText();
    void ToInteger();
    void ToReal();

    // The text for a destination of this ODBC type, precision and scale (converts in place).
    const char* FormatForSqlType(int sqlType, int precision, int scale);

    // Whether a text joins arithmetic as a real: it holds a point, or its whole number does not fit in
    // 32 bits (a NUMERIC column of scale 0 holds wider numbers).  Any other text joins as an integer.
    static bool TextLooksReal(const char* text);
    // Sets an integer result, or the same number as a real when it does not fit in 32 bits.
    void SetWholeNumber(int64_t value);

private:
    void FreeText();

    int type_;
    char* text_; // heap string, owned; never null while the type is Text
    int32_t integer_;
    double real_;
};

namespace korvel {
// The text-to-number readings of the language, also used by the functions.
int32_t TextToInteger(const char* text);
double TextToReal(const char* text);
// A double truncated toward zero into 32 bits (out-of-range values are clamped, NaN gives 0).
int32_t RealToInteger(double value);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
