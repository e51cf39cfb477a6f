#include "stocktakecount.h"

#include "numbers.h"
#include "seams.h"

namespace report {

namespace {

// Digits with an optional fraction (".5" and "5." too), blanks or tabs around them; no sign, no exponent.
bool IsPlainCount(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        digits = true;
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            digits = true;
    while (*p == ' ' || *p == '\t')
        ++p;
    return digits && *p == '\0';
}

} // namespace

bool ReadStockTakeCount(HWND parent, const char* typed, double& counted) {
    counted = 0;
    if (!*typed || (IsPlainCount(typed) && TypedNumber(typed, counted)))
        return true;
    counted = 0;
    AppMessageBox(parent, "The Stock Take Qty must be a number, for example 1200 or 12.5.", "Warning Message",
                  AppBoxIconError);
    return false;
}

} // namespace report
