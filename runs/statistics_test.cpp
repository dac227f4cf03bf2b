/*
 * These tests check the statistics functions against values worked by hand or published.
 * Percentile is tested on linear interpolation between order statistics, and SelectPercentiles and
 * IntegerPercentiles must match Percentile over a sorted copy to the last bit. The Wilson and
 * ratio intervals are checked against published and hand-computed figures, and the
 * Freedman-Diaconis edges and HistogramBin against small cases and extreme ranges. Random cases
 * come from mt19937 with fixed seeds, so every run of the tests sees the same values.
 */
#include "runs/statistics.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

TEST(Statistics, PercentilesInterpolateLinearlyBetweenOrderStatistics)
{
    struct Case
    {
        std::vector<double> sorted;
        double p;
        double value; // h = (n - 1) p; x[floor h] + (h - floor h)(x[floor h + 1] - x[floor h])
    };
    // The cases cover both ends (p = 0 and 1), h landing exactly on an order statistic, a single
    // value and repeated values. For { 5, 5, 5, 9 } at 0.75, h = 2.25 falls between the last 5 and
    // the 9.
    const Case cases[] = {
        { { -300, -100, 0, 200, 700 }, 0.05, -260 }, // h = 0.2: -300 + 0.2 * 200
        { { -300, -100, 0, 200, 700 }, 0.25, -100 }, // h = 1
        { { -300, -100, 0, 200, 700 }, 0.5, 0 },
        { { -300, -100, 0, 200, 700 }, 0.95, 600 }, // h = 3.8: 200 + 0.8 * 500
        { { -300, -100, 0, 200, 700 }, 1.0, 700 }, { { -300, -100, 0, 200, 700 }, 0.0, -300 },
        { { 1, 2, 3, 4 }, 0.5, 2.5 }, // h = 1.5
        { { 1, 2, 3, 4 }, 0.25, 1.75 }, // h = 0.75
        { { 10, 20 }, 0.95, 19.5 }, // h = 0.95: 20 - 0.05 * 10
        { { 42 }, 0.05, 42 }, { { 5, 5, 5, 9 }, 0.75, 6 }, // h = 2.25: 5 + 0.25 * 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " of " << c.sorted.size());
        // The hand-written value is checked within a few ULPs, because a literal such as -260 can
        // differ in the last bit from -300 + 0.2 * 200 as computed.
        EXPECT_DOUBLE_EQ(Percentile(c.sorted, c.p), c.value);
        // The reversed copy is in descending order, so selection has to reorder it before it can
        // answer.
        std::vector<double> shuffled(c.sorted.rbegin(), c.sorted.rend());
        const double ps[] = { c.p };
        double out[1] = {};
        SelectPercentiles(shuffled, ps, out);
        // Selection is compared exactly with Percentile over the sorted input, not within a
        // tolerance: the two are meant to agree bit for bit.
        EXPECT_EQ(out[0], Percentile(c.sorted, c.p));
    }
}

TEST(Statistics, SelectionGivesTheSortedPercentilesBitForBit)
{
    std::mt19937 engine(5);
    std::uniform_int_distribution<int> value(-5000, 5000);
    const double ps[] = { 0, 0.05, 0.25, 0.5, 0.75, 0.95, 1 };
    // Sizes 1 to 3 put h at or next to the ends. With 1000 draws from 10001 integers, ties are
    // likely.
    for (std::size_t n : { 1u, 2u, 3u, 20u, 101u, 1000u }) {
        SCOPED_TRACE(n);
        std::vector<double> values(n);
        for (double& v : values)
            v = value(engine);
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        double out[std::size(ps)] = {};
        SelectPercentiles(values, ps, out);
        for (std::size_t k = 0; k < std::size(ps); ++k)
            EXPECT_EQ(out[k], Percentile(sorted, ps[k])) << ps[k];
    }
}

TEST(Statistics, IntervalsFollowTheirFormulas)
{
    // Phi^-1(0.975).
    EXPECT_NEAR(TwoSidedNormalQuantile(0.95), 1.959963984540054, 1e-14);

    // Wilson intervals published by Newcombe (Statistics in Medicine 17, 1998, table II).
    struct Case
    {
        std::int64_t k;
        std::int64_t n;
        double low;
        double high;
    };
    const Case published[] = {
        { 81, 263, 0.2553, 0.3662 },
        { 15, 148, 0.0624, 0.1605 },
        { 0, 20, 0, 0.1611 },
        { 1, 29, 0.0061, 0.1718 },
    };
    for (const Case& c : published) {
        SCOPED_TRACE(testing::Message() << c.k << "/" << c.n);
        const Interval interval = WilsonInterval(c.k, c.n, 0.95);
        EXPECT_NEAR(interval.low, c.low, 5e-5);
        EXPECT_NEAR(interval.high, c.high, 5e-5);
    }
    // No successes: the lower bound is 0 itself, never a rounding residue; all: the upper is 1.
    for (std::int64_t n = 1; n <= 5000; ++n) {
        ASSERT_EQ(WilsonInterval(0, n, 0.95).low, 0.0) << n;
        ASSERT_EQ(WilsonInterval(n, n, 0.95).high, 1.0) << n;
    }
    EXPECT_TRUE(std::isnan(WilsonInterval(0, 0, 0.95).low));

    // Ratio 5500 / 5000 = 1.1 over five runs with residuals -400, -210, -90, 100, 600:
    // sum of squares 582200, SE = sqrt(582200 / (5 * 4)) / 1000 = 0.1706165291.
    const Interval ratio = RatioInterval(1.1, 582200, 5, 1000, 0.95);
    // The tolerance allows for rounding in the square root and the quantile, not for a different
    // formula.
    EXPECT_NEAR(ratio.low, 1.1 - 1.959963984540054 * 0.17061652909375458, 1e-12);
    EXPECT_NEAR(ratio.high, 1.1 + 1.959963984540054 * 0.17061652909375458, 1e-12);
    // With n = 1 the variance has n - 1 = 0 in its denominator, so the interval is undefined and
    // NaN.
    EXPECT_TRUE(std::isnan(RatioInterval(1.1, 0, 1, 1000, 0.95).high));
}

TEST(Statistics, FreedmanDiaconisBinsAndTheirCounts)
{
    struct Case
    {
        std::vector<double> sorted;
        std::vector<double> edges;
    };
    const Case cases[] = {
        // IQR 300, h = 2 * 300 / 5^(1/3) = 350.88, ceil(1000 / 350.88) = 3 bins.
        { { -300, -100, 0, 200, 700 }, { -300, -300 + 1000.0 / 3, -300 + 2000.0 / 3, 700 } },
        // One value: a bin of width 1 around it.
        { { 12 }, { 11.5, 12.5 } },
        // IQR 0: one bin over the range.
        { { 1, 4, 4, 4, 4, 4, 4, 9 }, { 1, 9 } },
        // IQR 1.5 - 0.75: h = 1.5 / 4^(1/3) = 0.94 is raised to one medal, 3 bins over 0..3.
        { { 0, 1, 1, 3 }, { 0, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sorted.size());
        // A cap of 1000 bins is far above what these cases need, so none of them is capped.
        const std::vector<double> edges = FreedmanDiaconisEdges(c.sorted, 1000);
        ASSERT_EQ(edges.size(), c.edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_DOUBLE_EQ(edges[i], c.edges[i]) << i;
    }
    // Too many bins are capped, also when there are more than 64 bits can count: the range of
    // 64-bit balances over bins of about one medal.
    EXPECT_EQ(FreedmanDiaconisEdges(std::vector<double> { 0, 1, 2, 3, 100000 }, 50).size(), 51u);
    // The quartiles are 0 and 1, so h = 2 / 6^(1/3) = 1.1. The range of about 1.8e19 would need
    // about 1.7e19 bins, more than an int64 can hold, and the cap has to apply before any such
    // count is formed.
    const std::vector<double> widest { -9223372036854775808.0, 0, 0, 1, 1, 9223372036854775807.0 };
    EXPECT_EQ(FreedmanDiaconisEdges(widest, 1000).size(), 1001u);

    const std::vector<double> edges { -300, -300 + 1000.0 / 3, -300 + 2000.0 / 3, 700 };
    struct Bin
    {
        double x;
        std::int64_t bin;
    };
    // The edges are -300, 33.3, 366.7 and 700. So 366 lies in bin 1 and 367 in bin 2, and 700, on
    // the last edge, falls in the last bin because that bin is closed on the right.
    const Bin bins[] = { { -300, 0 }, { 0, 0 }, { 200, 1 }, { 700, 2 }, { 366, 1 }, { 367, 2 },
        { -301, -1 }, { 701, -1 } };
    for (const Bin& b : bins)
        EXPECT_EQ(HistogramBin(edges, b.x), b.bin) << b.x;
}

TEST(Statistics, IntegerPercentilesCountOrSelectToTheSameBits)
{
    std::mt19937 engine(11);
    const double ps[] = { 0.05, 0.25, 0.5, 0.75, 0.95 };
    // One object serves every case, so the count array it keeps between calls is reused across
    // ranges that grow and shrink.
    IntegerPercentiles percentiles;
    struct Case
    {
        std::size_t n;
        std::int32_t spread; // values in [-spread, spread]: small spreads are counted
    };
    // A spread of 2e9 over 5000 values gives a range far wider than the count, the case the header
    // sends to selection. The smaller spreads, against their counts, are the kind it counts.
    const Case cases[] = { { 1, 0 }, { 2, 3 }, { 7, 1 }, { 100, 50 }, { 1000, 100000 },
        { 5000, 2000000000 }, { 3000, 400 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " values within " << c.spread);
        std::uniform_int_distribution<std::int32_t> value(-c.spread, c.spread);
        std::vector<std::int32_t> values(c.n);
        for (std::int32_t& v : values)
            v = value(engine);
        // The sorted reference is built before Compute runs, so it does not depend on how Compute
        // leaves `values`.
        std::vector<double> sorted(values.begin(), values.end());
        std::sort(sorted.begin(), sorted.end());
        double out[std::size(ps)] = {};
        percentiles.Compute(values, ps, out);
        for (std::size_t k = 0; k < std::size(ps); ++k)
            EXPECT_EQ(out[k], Percentile(sorted, ps[k])) << ps[k];
    }
}
