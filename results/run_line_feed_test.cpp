/*
 * Checks that the builder keeps the compact form it is asked for while x counts up by one, and
 * falls back to keeping every point once an x breaks that count. Every form must then report the
 * same points, sizes and coordinates. Lines compare equal by their points, whatever their forms.
 */
#include "results/run_line_feed.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Points = std::vector<ChartPoint>;
using Form = RunLineFeed::Form;

// Reserves exactly the number of points, which keeps the memory checks tight.
RunLineFeed Built(Form form, const Points& points)
{
    RunLineFeedBuilder builder(form, points.size());
    for (const ChartPoint& p : points)
        builder.Append(p);
    return builder.Take();
}

} // namespace

TEST(RunLineFeed, KeepsEveryPointInTheSmallestFormThatHoldsIt)
{
    // The largest x tests that firstX + count is worked out in 64 bits: kMax - 1 plus 1 reaches
    // kMax without overflowing.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        const char* name;
        Form asked;
        Points points;
        Form kept;
        // An upper bound, because MemoryBytes counts capacity.
        std::size_t memoryBytes;
    };
    // The modes case has y values 1, 1, 3, 3, 1, which give three steps at points 0, 2 and 4. In
    // the repeated-x case the third x is 2 where 3 is due, and in the fall case 1 comes where 9 is
    // due.
    const Case cases[] = {
        { "a run's balance", Form::kValues, { { 1, -3 }, { 2, 10 }, { 3, 87 } }, Form::kValues,
            3 * sizeof(std::int32_t) },
        { "a run's modes", Form::kSteps, { { 1, 1 }, { 2, 1 }, { 3, 3 }, { 4, 3 }, { 5, 1 } },
            Form::kSteps, 3 * sizeof(RunLineFeed::Step) },
        { "x from another start", Form::kValues, { { -2, 5 }, { -1, 6 }, { 0, 7 } }, Form::kValues,
            3 * sizeof(std::int32_t) },
        { "up to the largest x", Form::kSteps, { { kMax - 1, 2 }, { kMax, 2 } }, Form::kSteps,
            sizeof(RunLineFeed::Step) },
        // A damaged file: x repeats, jumps or falls; from there on every point is kept.
        { "a repeated x", Form::kValues, { { 1, 1 }, { 2, 2 }, { 2, 3 }, { 3, 4 } }, Form::kPoints,
            4 * sizeof(ChartPoint) },
        { "a jump", Form::kSteps, { { 1, 1 }, { 5, 1 } }, Form::kPoints, 2 * sizeof(ChartPoint) },
        { "a fall", Form::kSteps, { { 7, 1 }, { 8, 2 }, { 1, 2 } }, Form::kPoints,
            3 * sizeof(ChartPoint) },
        { "empty", Form::kValues, {}, Form::kValues, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunLineFeed line = Built(c.asked, c.points);
        EXPECT_EQ(line.GetForm(), c.kept);
        EXPECT_EQ(line.size(), c.points.size());
        EXPECT_EQ(line.Points(), c.points);
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(line[i], c.points[i]) << i;
            EXPECT_EQ(line.X(i), c.points[i].x) << i;
            EXPECT_EQ(line.Y(i), c.points[i].y) << i;
        }
        // With the reserve equal to the point count, capacity should not exceed the sizes listed.
        EXPECT_LE(line.MemoryBytes(), c.memoryBytes);
        // The same points in every form make equal lines.
        EXPECT_EQ(line, RunLineFeed(c.points));
    }
}

TEST(RunLineFeed, StepsLieWhereTheValueChanges)
{
    // The values change after the second and fourth points, so steps begin at points 0, 2 and 4.
    const RunLineFeed line
        = Built(Form::kSteps, { { 1, 1 }, { 2, 1 }, { 3, 3 }, { 4, 3 }, { 5, 1 }, { 6, 1 } });
    ASSERT_EQ(line.StoredSteps().size(), 3u);
    EXPECT_EQ(line.StoredSteps()[0], (RunLineFeed::Step { 0, 1 }));
    EXPECT_EQ(line.StoredSteps()[1], (RunLineFeed::Step { 2, 3 }));
    EXPECT_EQ(line.StoredSteps()[2], (RunLineFeed::Step { 4, 1 }));
    // Each point's step: the last step that starts at or before it.
    const std::size_t expected[] = { 0, 0, 1, 1, 2, 2 };
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(line.StepOf(i), expected[i]) << i;
}

TEST(RunLineFeed, LinesDifferWhenAPointDoes)
{
    const RunLineFeed line = RunLineFeed::Consecutive(1, { 4, 5, 6 });
    // Same values but shifted x, so the lines differ on every point.
    EXPECT_NE(line, RunLineFeed::Consecutive(2, { 4, 5, 6 }));
    EXPECT_NE(line, RunLineFeed::Consecutive(1, { 4, 5, 7 }));
    EXPECT_NE(line, RunLineFeed::Consecutive(1, { 4, 5 }));
    // Only the third point's x differs (4 rather than 3), across two different forms.
    EXPECT_NE(line, RunLineFeed(Points { { 1, 4 }, { 2, 5 }, { 4, 6 } }));
    EXPECT_EQ(RunLineFeed::Stepped(3, 4, { { 0, 2 }, { 3, 1 } }),
        RunLineFeed::Consecutive(3, { 2, 2, 2, 1 }));
    // The change at point 2 gives point 2 the value 1 rather than 2.
    EXPECT_NE(RunLineFeed::Stepped(3, 4, { { 0, 2 }, { 2, 1 } }),
        RunLineFeed::Consecutive(3, { 2, 2, 2, 1 }));
}
