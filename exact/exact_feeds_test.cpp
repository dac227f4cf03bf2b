/*
 * Checks both feeds of setting 4 against the exact computation they are built from. It covers the
 * axes, the names and colours of the two lines, each hazard point's x as g and y as the hazard
 * times 100, the two rules, and the reached chart's ends.
 */
#include "exact/exact_feeds.h"
#include "results/setting_colour.h"

#include <gtest/gtest.h>

namespace {

using Direction = CurveRuleFeed::Direction;

} // namespace

TEST(ExactFeeds, HazardAndReachedOfOneSettingAfterABonusAndFromReset)
{
    const std::int32_t settings[] = { 4 };
    const ExactSettings exact = ComputeExactSettings(settings);
    const SettingZones& zones = exact.zones[0];
    // 1921 entries, one for each game up to the longest countdown, so point g - 1 is game g.
    ASSERT_EQ(zones.afterBonus.hazard.size(), 1921u);

    const CurveChartFeed hazard = ExactHazardChart(zones);
    EXPECT_TRUE(hazard.y.logarithmic);
    EXPECT_EQ(hazard.y.min, kHazardChartFloorPercent);
    EXPECT_EQ(hazard.x.min, 1);
    EXPECT_EQ(hazard.x.max, 1921);
    ASSERT_EQ(hazard.lines.size(), 2u);
    EXPECT_EQ(hazard.lines[0].name, "通常 (ボーナス後)");
    EXPECT_EQ(hazard.lines[0].colour, SettingColour(4));
    EXPECT_EQ(hazard.lines[1].name, "朝一 (リセット後)");
    EXPECT_NE(hazard.lines[1].colour, hazard.lines[0].colour);
    // Every g of a countdown has some chance; the chances in percent.
    for (std::size_t line = 0; line < 2; ++line) {
        const ZoneCurve& curve = line == 0 ? zones.afterBonus : zones.fromReset;
        // Every one of the 1921 points must be kept, so for setting 4 no hazard may be zero or
        // NaN.
        ASSERT_EQ(hazard.lines[line].points.size(), 1921u);
        // Games on both sides of the 193 rule and at each end of the axis.
        for (const std::size_t g : { 1, 193, 194, 1921 }) {
            EXPECT_EQ(hazard.lines[line].points[g - 1].x, static_cast<double>(g));
            EXPECT_DOUBLE_EQ(hazard.lines[line].points[g - 1].y, curve.hazard[g - 1] * 100);
        }
    }
    ASSERT_EQ(hazard.rules.size(), 2u);
    EXPECT_EQ(hazard.rules[0].direction, Direction::kVertical);
    EXPECT_EQ(hazard.rules[0].value, 193);
    EXPECT_EQ(hazard.rules[1].value, 1921);
    EXPECT_EQ(hazard.rules, ZoneEdgeRules());

    const CurveChartFeed reached = ExactReachedChart(zones);
    EXPECT_FALSE(reached.y.logarithmic);
    EXPECT_EQ(reached.y.min, 0);
    EXPECT_EQ(reached.y.max, 100);
    ASSERT_EQ(reached.lines.size(), 2u);
    // reached[0] sums the start shares times survival at 0. That sum is 1 only up to rounding,
    // hence the tolerance.
    EXPECT_NEAR(reached.lines[0].points[0].y, 100, 1e-9); // every stretch reaches g = 1
    EXPECT_DOUBLE_EQ(reached.lines[1].points[1920].y, zones.fromReset.reached[1920] * 100);
    EXPECT_EQ(reached.rules, ZoneEdgeRules());
}
