/*
 * Checks HistogramOutline against hand-written outlines for wide bins, narrow bins merged per
 * column, zooms that cut bins, ranges that miss every bin and a call with no bins. It then bounds
 * the point count for 100,000 bins on 640 columns.
 */
#include "plotting/histogram_outline.h"

#include <gtest/gtest.h>

TEST(HistogramOutline, StepsAlongTheBarsOrTheTallestBarOfEachColumn)
{
    // Three bins 10 wide on 300 columns over [0, 30]: each bin spans 100 columns, so no bins
    // merge.
    const std::vector<double> wide { 0, 10, 20, 30 };
    const std::vector<std::int64_t> wideCounts { 1, 3, 2 };
    const std::vector<double> narrow { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    const std::vector<std::int64_t> narrowCounts { 1, 5, 2, 2, 7, 0, 3, 1 };
    struct Case
    {
        const char* what;
        // The cases hold references, so they are valid only while wide, narrow and their counts
        // live.
        const std::vector<double>& edges;
        const std::vector<std::int64_t>& counts;
        double xMin;
        double xMax;
        int columns;
        std::vector<OutlinePoint> outline;
    };
    // In the touching case, bin 0 ends at xMin 10 and bin 2 starts at xMax 20, so only bin 1 is
    // drawn. In the zoom case, bin 1 starts left of xMin 12 yet is drawn from its own edge 10.
    const Case cases[] = {
        { "every bar wider than a column", wide, wideCounts, 0, 30, 300,
            { { 0, 0 }, { 0, 1 }, { 10, 1 }, { 10, 3 }, { 20, 3 }, { 20, 2 }, { 30, 2 },
                { 30, 0 } } },
        { "four bins a column: the tallest of each", narrow, narrowCounts, 0, 8, 2,
            { { 0, 0 }, { 0, 5 }, { 4, 5 }, { 4, 7 }, { 8, 7 }, { 8, 0 } } },
        { "one column", narrow, narrowCounts, 0, 8, 1, { { 0, 0 }, { 0, 7 }, { 8, 7 }, { 8, 0 } } },
        { "a zoom keeps the bins it cuts", wide, wideCounts, 12, 25, 100,
            { { 10, 0 }, { 10, 3 }, { 20, 3 }, { 20, 2 }, { 30, 2 }, { 30, 0 } } },
        { "bins touching the range from outside are not drawn", wide, wideCounts, 10, 20, 100,
            { { 10, 0 }, { 10, 3 }, { 20, 3 }, { 20, 0 } } },
        { "a range beside every bin", wide, wideCounts, 31, 40, 100, {} },
        { "a range before every bin", wide, wideCounts, -9, -1, 100, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HistogramOutline(c.edges, c.counts, c.xMin, c.xMax, c.columns), c.outline);
    }
    // One edge and no counts means no bins, which returns empty before the edge-count assert is
    // reached.
    EXPECT_TRUE(HistogramOutline(std::vector<double> { 0 }, {}, 0, 1, 10).empty());
}

TEST(HistogramOutline, PointsFollowThePixelsNotTheBins)
{
    std::vector<double> edges;
    std::vector<std::int64_t> counts;
    // 100,001 edges half a unit apart make 100,000 bins covering [0, 50,000].
    for (int k = 0; k <= 100000; ++k)
        edges.push_back(k * 0.5);
    for (int k = 0; k < 100000; ++k)
        counts.push_back(k % 97);
    // Each of the 640 columns spans 78.125 units of x, about 156 half-unit bins, which is longer
    // than the 97-bin cycle of counts.
    const std::vector<OutlinePoint> outline = HistogramOutline(edges, counts, 0, 50000, 640);
    // The bound is 2 * columns + 2: two points per merged bar plus the two points at height zero.
    EXPECT_LE(outline.size(), 2u * 640 + 2);
    EXPECT_EQ(outline.front(), (OutlinePoint { 0, 0 }));
    EXPECT_EQ(outline.back(), (OutlinePoint { 50000, 0 }));
    // Every column holds 78 or more bins, so each reaches the largest count.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i)
        EXPECT_EQ(outline[i].y, 96);
}
