/*
 * Tests the reductions against brute-force expectations: PixelColumn at edge values, and
 * LineLevelOfDetail against ReduceLineByScan index for index on sorted lines of many lengths and
 * windows. It also checks compact RunLineFeed forms against their expanded points, unsorted and
 * extreme input, marker thinning against a per-cell first-index map, and bar reduction against the
 * tallest bar per column. RandomWalk makes lines shaped like a run's balance, and
 * ExpectColumnsSurvive checks what every line reduction must keep.
 */
#include "plotting/level_of_detail.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <set>

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A run's balance line: one point per game, x = 1, 2, 3, ..., y a random walk.
std::vector<ChartPoint> RandomWalk(std::size_t games, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<ChartPoint> points;
    std::int32_t y = 0;
    for (std::size_t i = 0; i < games; ++i) {
        // Each step is drawn from -3..3.
        y += static_cast<std::int32_t>(rng() % 7) - 3;
        // x starts at 1, so index i holds game i + 1; later tests rely on this when they name
        // indices.
        points.push_back({ static_cast<std::int32_t>(i + 1), y });
    }
    return points;
}

// A visible x range and its pixel column count, as passed to Reduce.
struct Window
{
    double xMin;
    double xMax;
    int columns;
};

// Checks what any reduction must give: increasing indices, at most two points per column plus the
// two edges, and, for every column that holds points, its lowest and highest value among the
// kept points of that column.
void ExpectColumnsSurvive(
    std::span<const ChartPoint> points, const Window& w, const std::vector<std::size_t>& kept)
{
    ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    // Rejects repeated indices; with the sort check above, indices must strictly increase.
    ASSERT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end());
    // Two points per column plus one beyond each edge.
    ASSERT_LE(kept.size(), 2 * static_cast<std::size_t>(w.columns) + 2);
    for (const std::size_t i : kept)
        ASSERT_LT(i, points.size());

    // full holds the true lowest and highest y of every in-range column. shown collects the y
    // values the kept points bring to each column.
    std::map<int, std::pair<std::int32_t, std::int32_t>> full;
    std::map<int, std::set<std::int32_t>> shown;
    for (const ChartPoint& p : points) {
        const int c = PixelColumn(p.x, w.xMin, w.xMax, w.columns);
        if (c < 0 || c >= w.columns)
            continue;
        auto [it, added] = full.try_emplace(c, p.y, p.y);
        it->second.first = std::min(it->second.first, p.y);
        it->second.second = std::max(it->second.second, p.y);
    }
    for (const std::size_t i : kept) {
        const int c = PixelColumn(points[i].x, w.xMin, w.xMax, w.columns);
        // Edge points land under keys -1 and columns; they are never checked, because full only
        // holds in-range columns.
        shown[c].insert(points[i].y);
    }
    for (const auto& [column, extremes] : full) {
        SCOPED_TRACE(column);
        // Values are compared rather than indices, so any kept point with the extreme y satisfies
        // the check.
        EXPECT_TRUE(shown[column].contains(extremes.first));
        EXPECT_TRUE(shown[column].contains(extremes.second));
    }
}

} // namespace

TEST(PixelColumn, SplitsTheRangeIntoEqualColumns)
{
    struct Case
    {
        double v, min, max;
        int columns;
        int expected;
    };
    const Case cases[] = {
        { 0, 0, 10, 10, 0 },
        { 0.999, 0, 10, 10, 0 },
        { 1, 0, 10, 10, 1 },
        { 9.999, 0, 10, 10, 9 },
        { 10, 0, 10, 10, 9 }, // the right edge belongs to the last column
        { -0.001, 0, 10, 10, -1 },
        { 10.001, 0, 10, 10, 10 },
        { 5, 5, 5, 10, 0 }, // a range of zero width
        { 6, 5, 5, 10, 10 },
        { kIntMin, kIntMin, kIntMax, 1000, 0 },
        { kIntMax, kIntMin, kIntMax, 1000, 999 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in [" << c.min << ", " << c.max << "]");
        EXPECT_EQ(PixelColumn(c.v, c.min, c.max, c.columns), c.expected);
    }
}

TEST(LineReduction, KeepsEveryColumnsLowestAndHighestPoint)
{
    const std::vector<ChartPoint> line = RandomWalk(20'000, 1);
    const Window windows[] = {
        { 1, 20'000, 600 }, // the whole run
        { 1, 20'000, 7 }, // very few columns
        { 5'000.5, 6'250.25, 333 }, // zoomed, edges between games
        { -100, 30'000, 1000 }, // wider than the data
        { 19'990, 25'000, 50 }, // the end of the run
    };
    // One pyramid serves every window.
    const LineLevelOfDetail lod(line);
    ASSERT_TRUE(lod.SortedByX());
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::Message() << w.xMin << ".." << w.xMax << " / " << w.columns);
        ExpectColumnsSurvive(line, w, lod.Reduce(w.xMin, w.xMax, w.columns));
        ExpectColumnsSurvive(line, w, ReduceLineByScan(line, w.xMin, w.xMax, w.columns));
    }
}

TEST(LineReduction, PyramidAgreesWithTheScanOnSortedLines)
{
    // Lengths around the block sizes, repeated x values and flat stretches, many windows.
    std::mt19937 rng(7);
    // 31, 32 and 33 straddle one block; 255, 256 and 257 straddle one level-1 entry of 8 blocks.
    // 70,001 points give four levels with partial groups left over.
    for (const std::size_t n : { 1u, 31u, 32u, 33u, 255u, 256u, 257u, 5'000u, 70'001u }) {
        std::vector<ChartPoint> line = RandomWalk(n, static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            // Copying the previous x repeats values without ever decreasing them, so the line
            // stays sorted; index 0 copies itself.
            if (i % 5 == 0)
                line[i].x = line[i > 0 ? i - 1 : 0].x; // repeated x
            // Three consecutive points in every 11 share y 42, so ties in the lowest or highest
            // value test the first-index rule in Merge.
            if (i % 11 < 3)
                line[i].y = 42; // ties between lowest or highest values
        }
        const LineLevelOfDetail lod(line);
        ASSERT_TRUE(lod.SortedByX());
        for (int trial = 0; trial < 60; ++trial) {
            // Ends may fall up to 10 units outside the data, which yields windows that miss every
            // point.
            const double a = std::uniform_real_distribution<double>(-10, n + 10.0)(rng);
            const double b = std::uniform_real_distribution<double>(-10, n + 10.0)(rng);
            const int columns = 1 + static_cast<int>(rng() % 900);
            SCOPED_TRACE(testing::Message() << n << ": " << a << ".." << b << " / " << columns);
            // Whole index lists must match, so tie-breaking and edge points must agree with the
            // scan, not just the drawn values.
            EXPECT_EQ(lod.Reduce(std::min(a, b), std::max(a, b), columns),
                ReduceLineByScan(line, std::min(a, b), std::max(a, b), columns));
        }
    }
}

TEST(LineReduction, CompactLinesReduceAsTheirPointsDo)
{
    // A run's two lines as the feeds keep them: the balance by its values, the mode line by its
    // steps (long flat stretches, and steps inside and across blocks and columns), against the
    // scan over the same points: the same indices, the same points, the same extents.
    std::mt19937 rng(19);
    for (const std::size_t n : { 1u, 2u, 31u, 32u, 33u, 257u, 5'000u, 70'001u }) {
        const std::vector<ChartPoint> walk = RandomWalk(n, static_cast<std::uint32_t>(n) + 3);
        RunLineFeedBuilder values(RunLineFeed::Form::kValues, n);
        RunLineFeedBuilder steps(RunLineFeed::Form::kSteps, n);
        std::int32_t mode = 1;
        for (const ChartPoint& p : walk) {
            values.Append(p);
            // On about one point in 97 the mode is redrawn from 1..3, possibly to the same value,
            // which leaves long flat stretches.
            if (rng() % 97 == 0)
                mode = 1 + static_cast<std::int32_t>(rng() % 3);
            steps.Append({ p.x, mode });
        }
        for (const RunLineFeed& line : { values.Take(), steps.Take() }) {
            // Makes sure the compact code paths are the ones being tested.
            ASSERT_NE(line.GetForm(), RunLineFeed::Form::kPoints);
            const std::vector<ChartPoint> points = line.Points();
            const LineLevelOfDetail lod(line);
            const LineLevelOfDetail plain(points);
            ASSERT_TRUE(lod.SortedByX());
            EXPECT_EQ(lod.Size(), points.size());
            EXPECT_EQ(lod.Extents().x, plain.Extents().x);
            EXPECT_EQ(lod.Extents().y, plain.Extents().y);
            for (int trial = 0; trial < 60; ++trial) {
                const double a = std::uniform_real_distribution<double>(-10, n + 10.0)(rng);
                const double b = std::uniform_real_distribution<double>(-10, n + 10.0)(rng);
                const int columns = 1 + static_cast<int>(rng() % 900);
                SCOPED_TRACE(testing::Message()
                    << n << " points, form " << static_cast<int>(line.GetForm()) << ": " << a
                    << ".." << b << " / " << columns);
                const std::vector<std::size_t> kept
                    = lod.Reduce(std::min(a, b), std::max(a, b), columns);
                EXPECT_EQ(kept, ReduceLineByScan(points, std::min(a, b), std::max(a, b), columns));
                for (const std::size_t i : kept)
                    EXPECT_EQ(lod.Point(i), points[i]);
            }
        }
    }
}

TEST(LineReduction, KeepsOnePointBeyondEachEdge)
{
    const std::vector<ChartPoint> line = RandomWalk(1'000, 3);
    // 100 columns over 200 units of x put two games in each column.
    const std::vector<std::size_t> kept = LineLevelOfDetail(line).Reduce(400.5, 600.5, 100);
    ASSERT_FALSE(kept.empty());
    // Game 400 (index 399) is the last point left of the window, game 601 the first right of it.
    EXPECT_EQ(kept.front(), 399u);
    EXPECT_EQ(kept.back(), 600u);
}

TEST(LineReduction, ZoomingInShowsEveryGame)
{
    // 100,000 games, long enough for a deep pyramid.
    const std::vector<ChartPoint> line = RandomWalk(10'000'000 / 100, 5);
    const LineLevelOfDetail lod(line);
    const auto xsOf = [&](const std::vector<std::size_t>& kept) {
        std::vector<std::int32_t> xs;
        for (const std::size_t i : kept)
            xs.push_back(line[i].x);
        return xs;
    };
    // 20 games on 500 pixel columns: every game, plus the neighbours beyond the edges.
    std::vector<std::int32_t> expected;
    // At 0.04 units per column each game gets its own column; 50,020 is kept as it sits in the
    // last column. 49,999 and 50,021 are the edge neighbours, 23 values in all.
    for (std::int32_t x = 49'999; x <= 50'021; ++x)
        expected.push_back(x);
    EXPECT_EQ(xsOf(lod.Reduce(50'000, 50'020, 500)), expected);
    // A single game.
    EXPECT_EQ(xsOf(lod.Reduce(77'776.5, 77'777.5, 500)),
        (std::vector<std::int32_t> { 77'776, 77'777, 77'778 }));
    // The whole run on the same pixels stays within two points per column.
    EXPECT_LE(lod.Reduce(1, 100'000, 500).size(), 1002u);
}

TEST(LineReduction, SurvivesUnsortedAndExtremeInput)
{
    std::mt19937 rng(11);
    std::vector<ChartPoint> scrambled = RandomWalk(3'000, 13);
    std::shuffle(scrambled.begin(), scrambled.end(), rng);
    std::vector<ChartPoint> extremes;
    for (int i = 0; i < 500; ++i) {
        // Random 32-bit values are converted to signed, spreading points over the whole int32
        // range.
        extremes.push_back({ static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng()) });
        // The corners of the int32 range, in every combination of x and y.
        extremes.push_back({ i % 2 ? kIntMin : kIntMax, i % 3 ? kIntMax : kIntMin });
    }
    // All points share one x, which still counts as sorted and so exercises the pyramid path.
    const std::vector<ChartPoint> sameX(1'000, ChartPoint { 5, 9 });
    const std::vector<ChartPoint> inputs[]
        = { scrambled, extremes, sameX, {}, { { kIntMax, kIntMin } } };
    const Window windows[] = {
        { 0, 3'000, 300 }, { kIntMin, kIntMax, 1'000 }, { 5, 5, 10 }, // zero width
        { -1e300, 1e300, 10 }, { 0, 10, 1 << 30 }, // absurdly many columns
    };
    for (const std::vector<ChartPoint>& points : inputs) {
        const LineLevelOfDetail lod(points);
        for (const Window& w : windows) {
            SCOPED_TRACE(
                testing::Message() << points.size() << " points, " << w.xMin << ".." << w.xMax);
            const std::vector<std::size_t> kept = lod.Reduce(w.xMin, w.xMax, w.columns);
            // The helper receives the capped column count so its bound and columns match what
            // Reduce used.
            ExpectColumnsSurvive(points, { w.xMin, w.xMax, std::min(w.columns, 1 << 16) }, kept);
        }
        // Windows that describe nothing give nothing.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // A NaN end, an infinite end, reversed ends and column counts of zero or below all fail
        // validation before any point is read.
        EXPECT_TRUE(lod.Reduce(nan, 10, 100).empty());
        EXPECT_TRUE(lod.Reduce(0, inf, 100).empty());
        EXPECT_TRUE(lod.Reduce(10, 0, 100).empty());
        EXPECT_TRUE(lod.Reduce(0, 10, 0).empty());
        EXPECT_TRUE(lod.Reduce(0, 10, -5).empty());
    }
    // The shuffled walk decreases somewhere in x, so it takes the scan path.
    EXPECT_FALSE(LineLevelOfDetail(scrambled).SortedByX());
}

TEST(LineReduction, ReportsTheExtentsOfTheFullData)
{
    // The points are out of x order; extents come from every point, not from the first or last.
    const std::vector<ChartPoint> points = { { 3, -7 }, { -2, 40 }, { 9, 0 } };
    const PointExtents extents = LineLevelOfDetail(points).Extents();
    EXPECT_EQ(extents.x, (Extent { -2, 9 }));
    EXPECT_EQ(extents.y, (Extent { -7, 40 }));
    EXPECT_FALSE(ExtentsOf({}).x.has_value());
}

TEST(MarkerThinning, KeepsTheFirstPointOfEveryOccupiedCell)
{
    std::mt19937 rng(17);
    std::vector<ChartPoint> points;
    // x = i / 4 gives four points per x; y is drawn from -1000..999.
    for (int i = 0; i < 20'000; ++i)
        points.push_back(
            { static_cast<std::int32_t>(i / 4), static_cast<std::int32_t>(rng() % 2'000) - 1'000 });
    // Cells are 48.75 units of x by 40 units of y.
    const ValueWindow window { 100, 4'000, -500, 700 };
    const int columns = 80;
    const int rows = 30;
    const auto cellOf = [&](const ChartPoint& p) {
        return std::pair(PixelColumn(p.x, window.xMin, window.xMax, columns),
            PixelColumn(p.y, window.yMin, window.yMax, rows));
    };
    const auto inside = [&](const ChartPoint& p) {
        const auto [cx, cy] = cellOf(p);
        return cx >= 0 && cx < columns && cy >= 0 && cy < rows;
    };
    // try_emplace keeps the first index seen for each cell, giving the brute-force answer.
    std::map<std::pair<int, int>, std::size_t> first;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (inside(points[i]))
            first.try_emplace(cellOf(points[i]), i);
    }
    std::vector<std::size_t> expected;
    for (const auto& [cell, index] : first)
        expected.push_back(index);
    std::sort(expected.begin(), expected.end());

    EXPECT_EQ(ThinMarkers(points, true, window, columns, rows), expected);
    EXPECT_EQ(ThinMarkers(points, false, window, columns, rows), expected);
    // Reversed points are not sorted ascending, so the test passes false. Only the count can
    // match, because the first point of each cell is now a different index.
    std::vector<ChartPoint> reversed(points.rbegin(), points.rend());
    EXPECT_EQ(ThinMarkers(reversed, false, window, columns, rows).size(), expected.size());
}

TEST(MarkerThinning, ShowsEveryMarkerWhenZoomedIn)
{
    const std::vector<ChartPoint> points
        = { { 10, 5 }, { 11, 5 }, { 11, 9 }, { 12, 400 }, { 90, 5 } };
    // x 11 with y 5 and y 9 fall in rows 15 and 27, two different cells. y 400 lies above the
    // window and x 90 beyond it.
    EXPECT_EQ(ThinMarkers(points, true, { 9, 13, 0, 10 }, 80, 30),
        (std::vector<std::size_t> { 0, 1, 2 }));
    EXPECT_TRUE(ThinMarkers(points, true, { 9, 13, 0, 10 }, 0, 30).empty());
    // A window with yMin above yMax fails validation.
    EXPECT_TRUE(ThinMarkers(points, true, { 9, 13, 10, 0 }, 80, 30).empty());
}

TEST(BarReduction, KeepsTheTallestBarOfEveryColumn)
{
    // 1,000 bars on 100 columns: ten bars share a column.
    std::mt19937 rng(23);
    std::vector<BarFeed> bars;
    for (std::int32_t x = 1; x <= 1'000; ++x)
        bars.push_back({ x, static_cast<std::int32_t>(rng() % 900) + 1, 0xFF0000 });
    // Shuffling makes the input order unrelated to x.
    std::shuffle(bars.begin(), bars.end(), rng);
    // Columns are 10 units wide, so x 1..10 share column 0, x 11..20 share column 1, and so on.
    const std::vector<std::size_t> kept = ReduceBars(bars, 0.5, 1'000.5, 100);
    ASSERT_EQ(kept.size(), 100u);
    std::map<int, std::int32_t> tallest;
    for (const BarFeed& bar : bars) {
        std::int32_t& t = tallest[PixelColumn(bar.x, 0.5, 1'000.5, 100)];
        t = std::max(t, bar.y);
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const BarFeed& bar = bars[kept[k]];
        EXPECT_EQ(bar.y, tallest[PixelColumn(bar.x, 0.5, 1'000.5, 100)]);
        if (k > 0) {
            // Kept bars come out in increasing x even though the input was shuffled.
            EXPECT_LT(bars[kept[k - 1]].x, bar.x);
        }
    }
}

TEST(BarReduction, ShowsEveryBarWhenThereIsRoom)
{
    const std::vector<BarFeed> bars
        = { { 3, 10, 0 }, { 1, 1, 0 }, { 2, -50, 0 }, { 9, 7, 0 }, { kIntMax, kIntMin, 0 } };
    std::vector<std::int32_t> xs;
    for (const std::size_t i : ReduceBars(bars, 0.5, 3.5, 600))
        xs.push_back(bars[i].x);
    // Each of x 1, 2 and 3 has its own column, so every bar shows, including the one at -50; x 9
    // and kIntMax lie outside.
    EXPECT_EQ(xs, (std::vector<std::int32_t> { 1, 2, 3 }));
    // Over the full int32 range, x 1, 2, 3 and 9 share one column, where -50 reaches farthest from
    // zero; kIntMax lies alone in the last column.
    EXPECT_EQ(ReduceBars(bars, kIntMin, kIntMax, 10).size(), 2u);
}
