#include "exact/exact_feeds.h"
#include "expected/crafted_sums_test_util.h"
#include "expected/expected_feeds.h"
#include "results/setting_colour.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Direction = CurveRuleFeed::Direction;

// Setting 6, quit rules 0, 1, 193: 200 entries at g = 0 and g = 1000, and 99 at g = 500 (too
// few to draw).
ExpectedValueFigures SteadyFigures()
{
    ExpectedValueSums sums = SteadySetting({ -30, 12, 5 });
    SettingSums& six = sums.ForSetting(6);
    six.entries[500] = 99;
    six.nn[500] = 99;
    for (QuitSums& quit : six.quits)
        quit.net[500] = 99 * 7;
    six.big[200] = 3;
    six.reg[200] = 1;
    six.big[1] = 4;
    return ComputeExpectedValueFigures(sums, EntryStretches::AfterBonus, 5.0);
}

} // namespace

TEST(ExpectedFeeds, TheCurveShowsTheWellCountedEntryPointsAndTheAim)
{
    const ExpectedValueFigures figures = SteadyFigures();
    const CurveChartFeed feed = ExpectedCurveChart(figures, 0, std::nullopt);
    EXPECT_EQ(feed.x.min, 0);
    EXPECT_EQ(feed.x.max, 1920);
    EXPECT_TRUE(std::isnan(feed.y.min)); // fitted to the curves
    EXPECT_FALSE(feed.y.logarithmic);
    ASSERT_EQ(feed.lines.size(), 1u);
    EXPECT_EQ(feed.lines[0].name, "設定6");
    EXPECT_EQ(feed.lines[0].colour, SettingColour(6));
    // g = 500 has 99 entries: left out.
    EXPECT_EQ(feed.lines[0].points, (std::vector<CurvePoint> { { 0, -30 }, { 1000, 40 } }));
    ASSERT_EQ(feed.bands.size(), 1u);
    EXPECT_EQ(feed.bands[0].lower, feed.lines[0].points); // no spread at all
    EXPECT_EQ(feed.bands[0].upper, feed.lines[0].points);
    ASSERT_EQ(feed.marks.size(), 1u);
    EXPECT_EQ(feed.marks[0].at, (CurvePoint { 1000, 40 }));
    EXPECT_EQ(feed.marks[0].text, "狙い目 1,000G");
    ASSERT_EQ(feed.rules.size(), 1u);
    EXPECT_EQ(feed.rules[0].direction, Direction::kHorizontal);
    EXPECT_EQ(feed.rules[0].value, 0);
    EXPECT_NE(feed.note.find("ヤメ時0G"), std::string::npos);

    // Y = 1: the aim at g = 0.
    const CurveChartFeed one = ExpectedCurveChart(figures, 1, 0);
    EXPECT_EQ(one.lines[0].points, (std::vector<CurvePoint> { { 0, 12 }, { 1000, 40 } }));
    EXPECT_EQ(one.marks[0].at, (CurvePoint { 0, 12 }));
}

TEST(ExpectedFeeds, OneGroupOrEveryGroupInItsColour)
{
    const ExpectedValueFigures figures
        = ComputeExpectedValueFigures(TwoSettings(), EntryStretches::AfterBonus, 5.0);
    const CurveChartFeed all = ExpectedCurveChart(figures, 0, std::nullopt);
    ASSERT_EQ(all.lines.size(), 3u);
    // Several groups: each 狙い目 beside its group's name.
    EXPECT_EQ(all.lines[0].name, "設定2 (狙い目なし)");
    EXPECT_EQ(all.lines[0].colour, SettingColour(2));
    EXPECT_EQ(all.lines[1].colour, SettingColour(5));
    EXPECT_EQ(all.lines[2].name, "全体 (狙い目なし)");
    EXPECT_EQ(all.lines[2].colour, SettingColour(0));
    // Four entries: nothing drawn, no aim.
    EXPECT_TRUE(all.lines[0].points.empty());
    EXPECT_TRUE(all.marks.empty());
    const CurveChartFeed five = ExpectedCurveChart(figures, 1, 1);
    ASSERT_EQ(five.lines.size(), 1u);
    EXPECT_EQ(five.lines[0].name, "設定5");

    // Two settings each with their 狙い目: the marks carry no text.
    ExpectedValueSums two = SteadySetting({ -30, 12, 5 });
    two.ForSetting(1).Add(two.OfSetting(6));
    const CurveChartFeed both = ExpectedCurveChart(
        ComputeExpectedValueFigures(two, EntryStretches::AfterBonus, 5.0), 0, std::nullopt);
    ASSERT_EQ(both.marks.size(), 3u);
    EXPECT_EQ(both.marks[0].text, "");
    EXPECT_EQ(both.lines[0].name, "設定1 (狙い目 1,000G)");
}

TEST(ExpectedFeeds, TheZoneChartDrawsTheSimulatedHazardUnderTheExactOne)
{
    const ExpectedValueFigures figures = SteadyFigures();
    const CurveChartFeed feed = ZoneHazardChart(figures, 0);
    EXPECT_TRUE(feed.y.logarithmic);
    EXPECT_EQ(feed.y.min, kHazardChartFloorPercent);
    EXPECT_EQ(feed.y.max, 100);
    EXPECT_EQ(feed.x.min, 1);
    EXPECT_EQ(feed.x.max, 1921);
    // 8 stretches: 4 won at g = 1, 4 at g = 200; the hazard is above 0 there only.
    ASSERT_EQ(feed.dots.size(), 1u);
    EXPECT_EQ(feed.dots[0].points, (std::vector<CurvePoint> { { 1, 50 }, { 200, 100 } }));
    // The band wherever a stretch got: g = 1..200, cut at the floor where its low end is 0.
    ASSERT_EQ(feed.bands.size(), 1u);
    ASSERT_EQ(feed.bands[0].lower.size(), 200u);
    EXPECT_EQ(feed.bands[0].lower[1], (CurvePoint { 2, kHazardChartFloorPercent }));
    EXPECT_GT(feed.bands[0].upper[1].y, 0);
    // The exact hazard, a line over every g.
    ASSERT_EQ(feed.lines.size(), 1u);
    EXPECT_EQ(feed.lines[0].name, "解析値");
    ASSERT_EQ(feed.lines[0].points.size(), 1921u);
    EXPECT_DOUBLE_EQ(feed.lines[0].points[0].y, figures.groups[0].exactHazard[0] * 100);
    EXPECT_DOUBLE_EQ(feed.lines[0].points[1920].y, 100);
    ASSERT_EQ(feed.rules.size(), 2u);
    EXPECT_EQ(feed.rules[0].direction, Direction::kVertical);
    EXPECT_EQ(feed.rules[0].value, 193);
    EXPECT_EQ(feed.rules[1].value, 1921);
}

TEST(ExpectedFeeds, QuitRulesSideBySide)
{
    const ExpectedValueFigures figures
        = ComputeExpectedValueFigures(TwoSettings(), EntryStretches::AfterBonus, 5.0);
    const GroupedBarsFeed bars = QuitComparisonBars(figures);
    EXPECT_EQ(bars.categories, (std::vector<std::string> { "ヤメ時0G", "ヤメ時193G" }));
    ASSERT_EQ(bars.series.size(), 3u);
    EXPECT_EQ(bars.series[0].name, "設定2");
    EXPECT_EQ(bars.series[0].colour, SettingColour(2));
    EXPECT_EQ(bars.series[0].values, (std::vector<double> { 10, -2 }));
    EXPECT_NEAR(bars.series[0].low[0], 0.2001800773, 1e-9);
    EXPECT_EQ(bars.series[0].high[1], -2);
    // Setting 5 has no entries: no bars.
    EXPECT_TRUE(std::isnan(bars.series[1].values[0]));
    EXPECT_EQ(bars.series[2].name, "全体");
}
