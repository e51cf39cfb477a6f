// The production planning rules: batches, loss and run hours of a planned run, and the prompts that stand
// in for planning values a master product lacks.  Pure computations but for the prompts.
#include <climits>
#include <cmath>

#include "planning/estimatorstate.h"
#include "seams.h"

namespace report {

namespace {

const char* const PlanningCaption = "Production Planning";
constexpr unsigned BoxYesNo = 0x4; // MB_YESNO
constexpr int AnswerYes = 6;       // IDYES

constexpr double BatchSize = 2000;
constexpr double UnitsPerTonne = 1000;
constexpr double DefaultOutputRate = 0.25;
constexpr double DefaultDieChangeTime = 2;
constexpr double LeastChangeWaste = 2000;

bool AnsweredYes(void* owner, const char* text) {
    return AppMessageBox(owner, text, PlanningCaption, BoxYesNo | AppBoxIconInformation) == AnswerYes;
}

// A batch count as the 32-bit integer the run is stored with; counts beyond it are held at its limit.
int WholeBatches(double count) {
    if (!(count < static_cast<double>(INT_MAX)))
        return INT_MAX;
    if (count < 0)
        return 0;
    return static_cast<int>(count);
}

} // namespace

double RoundToDecimals(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        return value;
    // std::round takes halves away from zero; printf's fixed-point output need not (glibc and the
    // Windows runtimes round an exact half to even), so the rule is not left to the print routine.
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    return std::round(scaled) / scale;
}

bool CheckPlanningValues(void* owner, double lossFactor, double& outputRate, double& dieChangeTime) {
    if (lossFactor <= 0 &&
        !AnsweredYes(owner, "Warning the Lost Factor Value for this Product has not been entered Click on Yes to "
                            "continue where the Batch Qty = Target Qty else Click No to return to Main Screen"))
        return false;
    if (outputRate <= 0) {
        if (!AnsweredYes(owner, "Warning the Run Time for this Product has not been entered Click on Yes to "
                                "continue where the Run time = 0.25 else Click No to return to Main Screen"))
            return false;
        outputRate = DefaultOutputRate;
    }
    if (dieChangeTime <= 0) {
        if (!AnsweredYes(owner, "Warning the Die Change Time for this Product has not been entered Click on Yes to "
                                "continue where the Die Change time = 2 Hours else Click No to return to Main "
                                "Screen"))
            return false;
        dieChangeTime = DefaultDieChangeTime;
    }
    return true;
}

TEstimateBatches PlanEstimateBatches(double targetQty, double lossFactor) {
    TEstimateBatches plan;
    if (lossFactor <= 0) {
        plan.BatchedQty = targetQty;
        plan.Batches = 1;
        return plan;
    }
    plan.LossAmount = lossFactor / 100 * targetQty;
    double withLoss = plan.LossAmount + targetQty;
    // One batch more than the nearest whole number of batches, as the plant has always planned.
    plan.Batches = WholeBatches(std::trunc(RoundToDecimals(withLoss / BatchSize, 0)) + 1);
    plan.BatchedQty = static_cast<double>(plan.Batches) * BatchSize;
    return plan;
}

TChangedQuantity PlanChangedQuantity(double newQty, double lossFactor) {
    TChangedQuantity plan;
    if (lossFactor <= 0) {
        plan.BatchedQty = newQty;
        plan.Batches = 1;
        plan.QtyToProduce = newQty;
        return plan;
    }
    plan.Waste = (lossFactor / 100 + 1) * newQty - newQty;
    if (plan.Waste < LeastChangeWaste)
        plan.Waste = LeastChangeWaste;
    plan.BatchedQty = newQty + plan.Waste;
    plan.Batches = WholeBatches(std::trunc((newQty + plan.Waste) / BatchSize));
    plan.QtyToProduce = plan.BatchedQty > newQty ? plan.BatchedQty : newQty;
    return plan;
}

double PlanRunHours(double quantity, double outputRate, double dieChangeTime) {
    double perTonne = 1 / outputRate;
    return quantity / UnitsPerTonne * perTonne + dieChangeTime;
}

} // namespace report
