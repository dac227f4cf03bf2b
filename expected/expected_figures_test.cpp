#include "exact/exact_figures.h"
#include "expected/crafted_sums_test_util.h"
#include "expected/expected_figures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

ZoneCurve Exact(std::int32_t setting, EntryStretches stretches)
{
    const SettingLaws laws = ComputeSettingLaws(ShippedExactMachine(), setting);
    return stretches == EntryStretches::FromReset ? ZonesFromReset(laws) : ZonesAfterBonus(laws);
}

} // namespace

TEST(ExpectedFigures, HoldTheFiguresOfEveryGroupRuleAndEntryPoint)
{
    const ExpectedValueFigures figures
        = ComputeExpectedValueFigures(TwoSettings(), EntryStretches::AfterBonus, 5.6);
    EXPECT_EQ(figures.quitGames, (std::vector<std::int32_t> { 0, 193 }));
    EXPECT_EQ(figures.exchange, 5.6);
    ASSERT_EQ(figures.groups.size(), 3u);
    EXPECT_EQ(figures.groups[0].setting, 2);
    EXPECT_EQ(figures.groups[1].setting, 5);
    EXPECT_EQ(figures.groups[2].setting, kAllSettingsGroup);
    EXPECT_EQ(figures.groups[2].runs, 3);
    for (const ExpectedGroupFigures& group : figures.groups) {
        ASSERT_EQ(group.points.size(), 2u);
        EXPECT_EQ(group.points[1].size(), kEntryPoints);
        EXPECT_EQ(group.zones.size(), 1921u);
        EXPECT_EQ(group.aims.size(), 2u);
        EXPECT_EQ(group.exactHazard.size(), 1921u);
    }

    // Setting 2, Y = 0 at g = 0: e = 30 and 10 over n = 2 and 2 (as the tables' test works out).
    const ExpectedPoint& two = figures.groups[0].points[0][0];
    EXPECT_EQ(two.entries, 4);
    EXPECT_DOUBLE_EQ(two.medals, 10);
    EXPECT_NEAR(two.interval.low, 0.2001800773, 1e-9);
    EXPECT_NEAR(two.interval.high, 19.79981992, 1e-8);
    EXPECT_DOUBLE_EQ(two.games, 12.5);
    EXPECT_DOUBLE_EQ(figures.groups[0].points[1][0].medals, -2);
    EXPECT_EQ(figures.groups[0].points[0][1].entries, 0);
    EXPECT_TRUE(std::isnan(figures.groups[0].points[0][1].medals));
    // 全体: setting 5's run counts among the runs.
    EXPECT_NEAR(figures.groups[2].points[0][0].interval.low, 1.513106994, 1e-9);

    // The BIG at g = 3: one stretch reached g = 1..3 and ended there.
    const std::vector<ZonePoint>& zones = figures.groups[0].zones;
    EXPECT_EQ(zones[2].g, 3);
    EXPECT_EQ(zones[2].reached, 1);
    EXPECT_EQ(zones[2].big, 1);
    EXPECT_DOUBLE_EQ(zones[2].hazard, 1);
    EXPECT_EQ(zones[3].reached, 0);
    EXPECT_EQ(figures.groups[2].zones[0].reached, 2);
    // Four entries are too few for a 狙い目.
    EXPECT_FALSE(figures.groups[0].aims[0].g);
}

TEST(ExpectedFigures, NameEachRulesAim)
{
    const ExpectedValueFigures figures = ComputeExpectedValueFigures(
        SteadySetting({ -30, 12, 5 }), EntryStretches::AfterBonus, 5.0);
    ASSERT_EQ(figures.groups.size(), 1u);
    const std::vector<AimPoint>& aims = figures.groups[0].aims;
    // Y = 0 loses at g = 0, so its aim is g = 1000; the others win from g = 0.
    EXPECT_EQ(aims[0].g, 1000);
    EXPECT_DOUBLE_EQ(aims[0].medals, 40);
    EXPECT_EQ(aims[1].g, 0);
    EXPECT_DOUBLE_EQ(aims[1].medals, 12);
    EXPECT_EQ(aims[2].g, 0);
}

TEST(ExpectedFigures, TheExactHazardIsThatOfTheCountedStretches)
{
    for (const EntryStretches from : { EntryStretches::AfterBonus, EntryStretches::FromReset }) {
        SCOPED_TRACE(EntryStretchesText(from));
        ExpectedValueSums sums = TwoSettings();
        // Setting 2 counted three stretches, setting 5 one.
        sums.ForSetting(2).big[10] = 2;
        const ExpectedValueFigures figures = ComputeExpectedValueFigures(sums, from, 5.0);
        const ZoneCurve two = Exact(2, from);
        const ZoneCurve five = Exact(5, from);
        EXPECT_EQ(figures.groups[0].exactHazard, two.hazard);
        EXPECT_EQ(figures.groups[1].exactHazard, five.hazard);
        // 全体: P(L = g) / P(L >= g) of a stretch from setting 2 three times in four.
        const std::vector<double>& mixed = figures.groups[2].exactHazard;
        for (const std::size_t g : { 1, 2, 100, 193, 194, 1000, 1921 }) {
            SCOPED_TRACE(g);
            const std::size_t i = g - 1;
            const double ending
                = 3 * two.reached[i] * two.hazard[i] + five.reached[i] * five.hazard[i];
            const double reached = 3 * two.reached[i] + five.reached[i];
            EXPECT_NEAR(mixed[i], ending / reached, 1e-12 * mixed[i]);
            EXPECT_GE(mixed[i], std::min(two.hazard[i], five.hazard[i]) * (1 - 1e-12));
            EXPECT_LE(mixed[i], std::max(two.hazard[i], five.hazard[i]) * (1 + 1e-12));
        }
        EXPECT_DOUBLE_EQ(mixed[1920], 1); // no stretch is longer
    }
}
