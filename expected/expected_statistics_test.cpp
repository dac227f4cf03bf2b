/*
 * Checks ExpectedAt against a direct per-run computation of the ratio and its delta-method
 * standard error. Also checks ZoneTable's suffix counts and hazards, FindAim on sums and on a
 * curve of figures, and how ExpectedGroups orders groups and combines them. The helpers fill
 * SettingSums by hand for quit rule 0: SumsOfRuns builds g = 0 from each run's (e, n), and
 * SetExactPoint makes every run earn the same net per entry.
 */
#include "expected/expected_statistics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct RunFigures
{
    std::int64_t e; // Σ net of the run's entries at g
    std::int64_t n; // its entries at g
};

// Sums of one quit rule at g = 0 from each run's (e, n).
SettingSums SumsOfRuns(const std::vector<RunFigures>& runs)
{
    SettingSums sums;
    sums.Allocate(1);
    for (const RunFigures& r : runs) {
        ++sums.runs;
        sums.entries[0] += r.n;
        sums.nn[0] += static_cast<Int128>(r.n) * r.n;
        sums.quits[0].net[0] += r.e;
        // Every entry is given 10 games, so games per entry must come out as exactly 10.
        sums.quits[0].games[0] += static_cast<Int128>(10) * r.n;
        sums.quits[0].ee[0] += static_cast<Int128>(r.e) * r.e;
        sums.quits[0].en[0] += static_cast<Int128>(r.e) * r.n;
    }
    return sums;
}

// Entry point g of `sums` with `entries` entries spread over its 100 runs, each run's net
// exactly `medals` per entry: an interval of zero width at `medals`.
void SetExactPoint(SettingSums& sums, std::size_t g, std::int64_t entries, std::int64_t medals)
{
    // Integer division: entries are meant to be a multiple of the run count. The 99-entry points
    // give perRun 0, but they fall below kMinAimEntries and are skipped anyway.
    const std::int64_t perRun = entries / sums.runs;
    sums.entries[g] = entries;
    sums.nn[g] = static_cast<Int128>(sums.runs) * perRun * perRun;
    sums.quits[0].net[g] = static_cast<Int128>(entries) * medals;
    const Int128 perRunNet = static_cast<Int128>(medals) * perRun;
    // With e = medals × perRun in each run, ee - 2R·en + R²·nn at R = medals is zero. For example,
    // 500 entries over 100 runs at 3 medals gives perRun 5 and e 15.
    sums.quits[0].ee[g] = sums.runs * perRunNet * perRunNet;
    sums.quits[0].en[g] = static_cast<Int128>(sums.runs) * medals * perRun * perRun;
}

} // namespace

TEST(ExpectedStatistics, TheIntervalIsTheDeltaMethodOverRuns)
{
    const std::vector<std::vector<RunFigures>> cases = {
        { { -120, 4 }, { 300, 5 }, { 0, 0 }, { -45, 3 }, { 800, 6 } },
        { { 10, 1 }, { -3, 1 } },
        // Large balances with a small spread: the expanded residual must not lose it.
        { { 4'000'000'003, 1000 }, { 4'000'000'001, 1000 }, { 3'999'999'990, 1000 },
            { 4'000'000'012, 1000 } },
    };
    // This is the two-sided 95% normal quantile, matching kExpectedLevel.
    const double z = 1.959963984540054;
    for (const auto& runs : cases) {
        SCOPED_TRACE(runs.size());
        double sumE = 0;
        double sumN = 0;
        for (const RunFigures& r : runs) {
            sumE += static_cast<double>(r.e);
            sumN += static_cast<double>(r.n);
        }
        const double ratio = sumE / sumN;
        double residual = 0;
        for (const RunFigures& r : runs) {
            const double d = static_cast<double>(r.e) - ratio * static_cast<double>(r.n);
            residual += d * d;
        }
        const auto count = static_cast<double>(runs.size());
        // The reference is the delta-method standard error of a ratio: sqrt(Σ d² / (k(k - 1)))
        // divided by the mean entries per run over k runs.
        const double se = std::sqrt(residual / (count * (count - 1))) / (sumN / count);

        const ExpectedPoint point = ExpectedAt(SumsOfRuns(runs), 0, 0);
        EXPECT_EQ(point.entries, static_cast<std::int64_t>(sumN));
        EXPECT_DOUBLE_EQ(point.medals, ratio);
        // The tolerance is relative to the ratio, because the third case has ratios around 4
        // million.
        EXPECT_NEAR(point.interval.low, ratio - z * se, 1e-9 * (1 + std::fabs(ratio)));
        EXPECT_NEAR(point.interval.high, ratio + z * se, 1e-9 * (1 + std::fabs(ratio)));
        EXPECT_DOUBLE_EQ(point.games, 10.0);
    }

    // One run has no interval; no entries, no figure at all.
    const ExpectedPoint one = ExpectedAt(SumsOfRuns({ { 5, 2 } }), 0, 0);
    EXPECT_DOUBLE_EQ(one.medals, 2.5);
    EXPECT_TRUE(std::isnan(one.interval.low) && std::isnan(one.interval.high));
    // Two runs that have no entries still leave entries at 0, so every ratio stays NaN.
    const ExpectedPoint none = ExpectedAt(SumsOfRuns({ { 0, 0 }, { 0, 0 } }), 0, 0);
    EXPECT_EQ(none.entries, 0);
    EXPECT_TRUE(std::isnan(none.medals) && std::isnan(none.games));
}

TEST(ExpectedStatistics, TheZoneTableCountsStretchesReachingEachGame)
{
    SettingSums sums;
    sums.Allocate(1);
    sums.big[1] = 3; // three 1G連
    sums.reg[2] = 1;
    sums.big[193] = 2;
    sums.reg[1921] = 1;
    const std::vector<ZonePoint> table = ZoneTable(sums);
    // The table has one row per g from 1 to kMaxCountdown, which is 1921 here.
    ASSERT_EQ(table.size(), 1921u);
    struct Case
    {
        std::int32_t g;
        std::int64_t reached;
        double hazard;
    };
    // At g = 1, reached is 3 + 1 + 2 + 1 = 7 and 3 were won, giving 3/7. At g = 3 three stretches
    // reach it but none ends there, giving 0. At g = 194 only the 1921-long stretch remains.
    const Case cases[] = { { 1, 7, 3.0 / 7 }, { 2, 4, 1.0 / 4 }, { 3, 3, 0 }, { 193, 3, 2.0 / 3 },
        { 194, 1, 0 }, { 1921, 1, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g);
        const ZonePoint& point = table[static_cast<std::size_t>(c.g - 1)];
        EXPECT_EQ(point.g, c.g);
        EXPECT_EQ(point.reached, c.reached);
        EXPECT_DOUBLE_EQ(point.hazard, c.hazard);
        EXPECT_EQ(
            point.interval, WilsonInterval(point.big + point.reg, point.reached, kExpectedLevel));
    }
    SettingSums empty;
    empty.Allocate(1);
    // With no stretches at all, even g = 1 has an undefined hazard.
    EXPECT_TRUE(std::isnan(ZoneTable(empty)[0].hazard));
}

TEST(ExpectedStatistics, TheAimIsWhereTheLowerBoundStaysAboveZero)
{
    struct Point
    {
        std::size_t g;
        std::int64_t entries;
        std::int64_t medals;
    };
    struct Case
    {
        const char* name;
        std::vector<Point> points; // every other g has no entries
        std::optional<std::int32_t> aim;
    };
    // Each point has zero width, so its lower bound equals its medals. Scanning down: in the first
    // case g = 499 (-1) stops at 500; in the second, 1000 (-2) stops at 1001; in the fourth, 700
    // has 99 entries and is skipped, so 300 is reached; in the fifth, the deepest point 1920 is
    // already below 0.
    const Case cases[] = {
        { "above zero from 500 on",
            { { 0, 1000, -50 }, { 499, 500, -1 }, { 500, 400, 3 }, { 1800, 200, 90 } }, 500 },
        { "one dip above the start",
            { { 500, 400, 3 }, { 1000, 300, -2 }, { 1001, 300, 1 }, { 1500, 100, 2 } }, 1001 },
        { "zero is not above zero", { { 600, 400, 5 }, { 700, 400, 0 }, { 800, 400, 5 } }, 800 },
        { "too few entries are passed over",
            { { 300, 1000, 4 }, { 700, 99, -80 }, { 900, 100, 8 } }, 300 },
        { "the last one below", { { 100, 1000, 40 }, { 1920, 100, -1 } }, std::nullopt },
        { "no entry point with enough entries", { { 100, 99, 40 } }, std::nullopt },
        { "every one above", { { 0, 5000, 1 }, { 1920, 100, 1 } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingSums sums;
        sums.Allocate(1);
        // runs must be set before SetExactPoint, which divides by it.
        sums.runs = 100;
        for (const Point& p : c.points)
            SetExactPoint(sums, p.g, p.entries, p.medals);
        const AimPoint aim = FindAim(sums, 0);
        EXPECT_EQ(aim.g, c.aim);
        // The same rule over the figures as a curve (a mixture of settings has no sums).
        std::vector<ExpectedPoint> curve;
        for (std::size_t g = 0; g < kEntryPoints; ++g)
            curve.push_back(ExpectedAt(sums, 0, g));
        const AimPoint onCurve = FindAim(curve);
        EXPECT_EQ(onCurve.g, c.aim);
        if (c.aim) {
            const ExpectedPoint at = ExpectedAt(sums, 0, static_cast<std::size_t>(*c.aim));
            EXPECT_DOUBLE_EQ(aim.medals, at.medals);
            EXPECT_DOUBLE_EQ(aim.low, at.interval.low);
            EXPECT_DOUBLE_EQ(onCurve.low, at.interval.low);
        }
    }
}

TEST(ExpectedStatistics, GroupsAreThePlayedSettingsThenAllOfThem)
{
    // The pass has one quit rule, at 0 games.
    ExpectedValueSums sums({ 0 });
    // Only setting 4 has runs, so there is a single group and no combined one.
    sums.ForSetting(4).runs = 3;
    ExpectedGroups one(sums);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.Setting(0), 4);

    sums.ForSetting(2).runs = 5;
    sums.ForSetting(2).entries[7] = 11;
    sums.ForSetting(4).entries[7] = 20;
    ExpectedGroups two(sums);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two.Setting(0), 2);
    EXPECT_EQ(two.Setting(1), 4);
    EXPECT_EQ(two.Setting(2), kAllSettingsGroup);
    // The combined group is the sum of settings 2 and 4: 5 + 3 runs and 11 + 20 entries at g = 7.
    EXPECT_EQ(two.Sums(2).runs, 8);
    EXPECT_EQ(two.Sums(2).entries[7], 31);
}
