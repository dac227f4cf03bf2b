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

TEST(AxisScale, MaxTicksGivesEveryLabelItsShare)
{
    struct Case
    {
        double axis, label, padding;
        int expected;
    };
    const Case cases[] = {
        { 100, 14, 4, 4 }, // 22 pixels a tick: 4 fit, 5 would leave 20
        { 88, 14, 4, 4 }, // exactly 4 shares
        { 87.9, 14, 4, 3 },
        { 10, 14, 4, 1 }, // not even one fits: one label all the same
        { 0, 14, 4, 1 },
        { 500, 30, 4, 13 },
        { std::numeric_limits<double>::infinity(), 14, 4, 1 },
        { 100, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << " / " << c.label);
        EXPECT_EQ(MaxTicks(c.axis, c.label, c.padding), c.expected);
    }
}

TEST(AxisScale, TickCountCountsTheTicksInTheRange)
{
    struct Case
    {
        double min, max, anchor, step;
        int expected;
    };
    const Case cases[] = {
        { 0, 100, 0, 20, 6 }, // both ends on ticks
        { -437, 2'310, 0, 500, 5 }, // 0, 500, ..., 2000
        { 5, 95, 0, 10, 9 }, // 10 to 90
        { 0.5, 3.5, 1, 1, 3 }, // the mode axis: 1, 2, 3
        { 0.1, 0.9, 0, 1, 0 },
        { 3, 3, 0, 1, 1 }, // a range of one value on a tick
        { 10, 0, 0, 1, 0 },
        { 0, 1e9, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " step " << c.step);
        EXPECT_EQ(TickCount(c.min, c.max, c.anchor, c.step), c.expected);
    }
}

TEST(AxisScale, TickStepKeepsTheTicksWithinTheirNumber)
{
    struct Case
    {
        double min, max, anchor;
        int maxTicks;
        double minStep;
        double expected;
    };
    const Case cases[] = {
        { 0, 100, 0, 6, 1, 20 }, // 0, 20, ..., 100
        { 0, 100, 0, 5, 1, 50 }, // 25 is not round; 4 ticks of 20 cannot cover 100
        { 1, 8'000, 0, 9, 1, 1'000 }, // 1000 to 8000: 8 ticks
        { 1, 8'000, 0, 8, 1, 1'000 }, // the ends need not be ticks
        { 1, 8'000, 0, 7, 1, 2'000 },
        { 1, 99, 0, 4, 1, 20 }, // 20, 40, 60, 80
        { -437, 2'310, 0, 4, 1, 1'000 }, // 0, 1000, 2000
        { 0.5, 15.5, 0, 20, 1, 1 }, // a label at every bonus number while they fit
        { 0, 3, 0, 10, 1, 1 }, // integer labels never step below 1
        { 0, 100, 0, 1, 1, 200 }, // room for one tick: 0 alone
        { 5, 5, 0, 3, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " / " << c.maxTicks);
        const double step = TickStep(c.min, c.max, c.anchor, c.maxTicks, c.minStep);
        EXPECT_DOUBLE_EQ(step, c.expected);
        EXPECT_LE(TickCount(c.min, c.max, c.anchor, step), c.maxTicks);
    }
}

TEST(AxisScale, FitTickRangeHoldsTheDataWithinTheTicksThatFit)
{
    struct Case
    {
        double min, max;
        int maxTicks;
        AxisRange expected;
    };
    const Case cases[] = {
        { -437, 2'310, 7, { -500, 2'500 } }, // step 500: 7 ticks
        { -437, 2'310, 6, { -1'000, 3'000 } }, // step 1000: 5 ticks
        { 3, 97, 11, { 0, 100 } }, // step 10: 11 ticks, ends included
        { 3, 97, 10, { 0, 100 } }, // step 20: 6 ticks
        { 12, 12, 5, { 7, 17 } }, // one value: a step either side
        { 2'310, -437, 7, { -500, 2'500 } },
        { std::nan(""), 3, 6, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " / " << c.maxTicks);
        const AxisRange range = FitTickRange(c.min, c.max, c.maxTicks, 1);
        EXPECT_EQ(range, c.expected);
    }
    // Any range and any room: the data inside, the ticks within their number.
    for (const int maxTicks : { 2, 3, 4, 5, 7, 12 }) {
        for (const auto& [low, high] : { std::pair { -437.0, 2'310.0 }, std::pair { 0.0, 1.0 },
                 std::pair { -2'147'483'648.0, 2'147'483'647.0 }, std::pair { 1.0, 99'999.0 } }) {
            SCOPED_TRACE(testing::Message() << low << ".." << high << " / " << maxTicks);
            const AxisRange range = FitTickRange(low, high, maxTicks, 1);
            EXPECT_LE(range.min, low);
            EXPECT_GE(range.max, high);
            const double step = TickStep(range.min, range.max, 0, maxTicks, 1);
            EXPECT_LE(TickCount(range.min, range.max, 0, step), maxTicks);
        }
    }
}
