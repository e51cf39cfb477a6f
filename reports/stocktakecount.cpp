#include "stocktakecount.h"

#include "numbers.h"
#include "seams.h"

namespace report {

bool ReadStockTakeCount(HWND parent, const char* typed, double& counted) {
    counted = 0;
    if (!*typed || TypedNumber(typed, counted))
        return true;
    counted = 0;
    AppMessageBox(parent, "The Stock Take Qty must be a number, for example 1200 or 12.5.", "Warning Message",
                  AppBoxIconError);
    return false;
}

} // namespace report
