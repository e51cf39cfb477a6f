// The planning rules: rounding, estimator batches, planned quantity changes, run hours and the prompts
// for missing planning values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planning/estimatorstate.h"
#include "seam_recorders.h"

using namespace report;

namespace {

constexpr int Yes = 6; // IDYES
constexpr int No = 7;  // IDNO

TEST(PlanningRules, RoundToDecimalsTakesHalvesAwayFromZero) {
    struct TCase {
        double Value;
        int Decimals;
        double Expected;
    } cases[] = {
        {5.25, 0, 5},    {5.5, 0, 6},     {-2.5, 0, -3},  {2.5, 0, 3}, {0.5, 0, 1},
        // exact binary halves, which a print routine rounding to even would take down
        {1.25, 1, 1.3},  {-1.25, 1, -1.3}, {0.125, 2, 0.13}, {4.5, 0, 5},
        {1.53, 0, 2},    {3.14159, 2, 3.14}, {0, 3, 0},
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.Value, c.Decimals), c.Expected) << c.Value << " to " << c.Decimals;
}

TEST(PlanningRules, EstimateBatchesAddOneToTheRoundedCount) {
    struct TCase {
        double Target, Loss;
        double LossAmount, Batched;
        int Batches;
    } cases[] = {
        {10000, 5, 500, 12000, 6},  // 10500 / 2000 = 5.25 -> 5, plus one
        {3000, 2, 60, 6000, 3},     // 3060 -> 1.53 -> 2, plus one
        {10000, 10, 1000, 14000, 7}, // 11000 -> 5.5 rounds up to 6, plus one
        {4000, 0, 0, 4000, 1},      // no loss factor: the target as it is, one batch
        {4500, -1, 0, 4500, 1},     // not rounded to whole batches either
    };
    for (const TCase& c : cases) {
        TEstimateBatches plan = PlanEstimateBatches(c.Target, c.Loss);
        EXPECT_NEAR(plan.LossAmount, c.LossAmount, 1e-6) << c.Target;
        EXPECT_DOUBLE_EQ(plan.BatchedQty, c.Batched) << c.Target;
        EXPECT_EQ(plan.Batches, c.Batches) << c.Target;
    }
}

TEST(PlanningRules, ChangedQuantityWasteIsAtLeastOneBatch) {
    struct TCase {
        double Quantity, Loss;
        double Waste, Batched;
        int Batches;
        double ToProduce;
    } cases[] = {
        {10000, 5, 2000, 12000, 6, 12000},
        {50000, 5, 2500, 52500, 26, 52500},
        {800, 1, 2000, 2800, 1, 2800},
        {90000, 0, 0, 90000, 1, 90000},
    };
    for (const TCase& c : cases) {
        TChangedQuantity plan = PlanChangedQuantity(c.Quantity, c.Loss);
        EXPECT_NEAR(plan.Waste, c.Waste, 1e-9) << c.Quantity;
        EXPECT_NEAR(plan.BatchedQty, c.Batched, 1e-9) << c.Quantity;
        EXPECT_EQ(plan.Batches, c.Batches) << c.Quantity;
        EXPECT_NEAR(plan.QtyToProduce, c.ToProduce, 1e-9) << c.Quantity;
    }
}

TEST(PlanningRules, RunHoursAndHugeQuantities) {
    EXPECT_DOUBLE_EQ(PlanRunHours(12000, 4, 2), 5);
    EXPECT_DOUBLE_EQ(PlanRunHours(12000, 0.25, 2), 50);
    // A count of batches past the stored 32-bit integer is held at its limit rather than wrapping.
    TEstimateBatches plan = PlanEstimateBatches(1e13, 5);
    EXPECT_GT(plan.Batches, 0);
    EXPECT_GT(plan.BatchedQty, 0);
}

TEST(PlanningRules, PromptsForMissingValuesInOrderAndStopAtNo) {
    struct TCase {
        double Loss, Rate, Die;
        std::vector<int> Answers;
        bool Result;
        size_t Asked;
        double RateAfter, DieAfter;
    } cases[] = {
        {5, 4, 1, {}, true, 0, 4, 1},                 // nothing missing, nothing asked
        {0, 0, 0, {Yes, Yes, Yes}, true, 3, 0.25, 2}, // every default taken
        {0, 4, 1, {No, Yes, Yes}, false, 1, 4, 1},    // No to the loss factor asks nothing more
        {5, -1, 0, {Yes, No}, false, 2, 0.25, 0},
        {5, 4, 0, {No}, false, 1, 4, 0},
    };
    for (const TCase& c : cases) {
        ScriptedMessageBoxes boxes(No);
        for (int answer : c.Answers)
            boxes.Answer(answer);
        double rate = c.Rate, die = c.Die;
        EXPECT_EQ(CheckPlanningValues(nullptr, c.Loss, rate, die), c.Result);
        ASSERT_EQ(boxes.Shown().size(), c.Asked);
        EXPECT_DOUBLE_EQ(rate, c.RateAfter);
        EXPECT_DOUBLE_EQ(die, c.DieAfter);
        for (const TRecordedMessageBox& box : boxes.Shown()) {
            EXPECT_EQ(box.Caption, "Production Planning");
            EXPECT_EQ(box.Type, 0x44u); // Yes/No with the information icon
        }
    }
    ScriptedMessageBoxes boxes(Yes);
    double rate = 0, die = 0;
    CheckPlanningValues(nullptr, 0, rate, die);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].Text.rfind("Warning the Lost Factor Value", 0), 0u);
    EXPECT_EQ(boxes.Shown()[1].Text, "Warning the Run Time for this Product has not been entered Click on Yes to "
                                     "continue where the Run time = 0.25 else Click No to return to Main Screen");
    EXPECT_EQ(boxes.Shown()[2].Text.rfind("Warning the Die Change Time", 0), 0u);
}

} // namespace
