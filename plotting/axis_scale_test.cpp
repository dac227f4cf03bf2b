#include "plotting/axis_scale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(AxisScale, NiceStepIsTheSmallestRoundStepThatFits)
{
    struct Case
    {
        double span;
        int maxLabels;
        double minStep;
        double expected;
    };
    const Case cases[] = {
        { 8'000, 8, 1, 1'000 },
        { 8'000, 7, 1, 2'000 },
        { 3, 10, 1, 1 }, // integer labels never step below 1
        { 3, 10, 0, 0.5 },
        { 15, 20, 1, 1 }, // a label at every bonus number while they fit
        { 400, 20, 1, 20 },
        { 10'000'000, 9, 1, 2'000'000 },
        { 0, 5, 1, 1 }, // nothing to divide
        { std::numeric_limits<double>::infinity(), 5, 1, 1 },
        { 100, 0, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.span << " / " << c.maxLabels);
        EXPECT_DOUBLE_EQ(NiceStep(c.span, c.maxLabels, c.minStep), c.expected);
    }
}

TEST(AxisScale, FitRangeHoldsTheDataOnWholeSteps)
{
    struct Case
    {
        double min, max;
    };
    const Case cases[] = { { -437, 2'310 }, { 0, 1 }, { 12, 12 }, { -5, -5 }, { 2'310, -437 },
        { -2'147'483'648.0, 2'147'483'647.0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        const AxisRange range = FitRange(c.min, c.max, 6, 1);
        EXPECT_LE(range.min, std::min(c.min, c.max));
        EXPECT_GE(range.max, std::max(c.min, c.max));
        EXPECT_LT(range.min, range.max);
        const double step = NiceStep(range.max - range.min, 6, 1);
        // Both ends on labels of a round step not coarser than the range needs.
        EXPECT_LE((range.max - range.min) / step, 12);
    }
    EXPECT_EQ(FitRange(-437, 2'310, 6, 1), (AxisRange { -500, 2'500 }));
    EXPECT_EQ(FitRange(std::nan(""), 3, 6, 1), (AxisRange { 0, 1 }));
}

TEST(AxisScale, FittedRangesNeverHoldMoreStepsThanAllowed)
{
    struct Case
    {
        double min, max;
        int maxLabels;
    };
    // Data whose round step, widened outwards at both ends, would take one step too many.
    const Case cases[] = { { -1, 99, 2 }, { -1, 99, 4 }, { 3, 2'399, 12 }, { 1, 359, 8 },
        { -437, 2'310, 3 }, { 0.5, 24'999.5, 5 }, { 7, 7, 1 }, { -10'746, 25'476, 13 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " in " << c.maxLabels);
        const AxisRange range = FitRange(c.min, c.max, c.maxLabels, 1);
        EXPECT_LE(range.min, c.min);
        EXPECT_GE(range.max, c.max);
        // The step an axis of that range shows.
        const double step = NiceStep(range.max - range.min, c.maxLabels, 1);
        EXPECT_LE((range.max - range.min) / step, c.maxLabels + 1e-9);
    }
    EXPECT_EQ(FitRange(-1, 99, 2, 1), (AxisRange { -100, 100 }));
}

TEST(AxisScale, LabelStepsShareTheAxisOut)
{
    struct Case
    {
        double axisPixels;
        double labelPixels;
        int steps;
    };
    const Case cases[] = {
        { 340, 24, 13 }, // 14 labels of 24 px: 336 px
        { 335, 24, 12 }, // one label fewer when 14 would need 336
        { 48, 24, 1 }, // two labels
        { 30, 24, 1 }, // too short for two: its ends all the same
        { 0, 24, 1 }, // not laid out yet
        { 500, 0, 1 }, // no label size known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axisPixels << " / " << c.labelPixels);
        EXPECT_EQ(LabelStepsThatFit(c.axisPixels, c.labelPixels), c.steps);
    }
}
