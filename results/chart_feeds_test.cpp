/*
 * Checks the chart feeds built from hand-made histories: which roles become marker points, which
 * entries feed the two lines, how bars are numbered, the order and values of pie slices, and the
 * axis for empty or gameless histories. Most tests go through Feed, which computes the statistics
 * from the same history, so the axis and pies follow from the entries alone. The pie test instead
 * fills ResultStats by hand, so each count can be seen landing in its slice.
 */
#include "machine/codes.h"
#include "results/chart_feeds.h"
#include "results/result_stats.h"
#include "results/test_history.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<ChartPoint>;

// Pairs a history with the statistics computed from it, so callers pass only the history.
ChartFeeds Feed(const GameHistory& history)
{
    return BuildChartFeeds(history, ComputeResultStats(history));
}

}

// One entry per role. The リプレイ at entry 4 maps to no marker series and adds no point. Each point
// is its entry's (TotalPlayHist, MedalHist).
TEST(ChartFeeds, MarkersByRole)
{
    const GameHistory history = MakeHistory({
        { .playNum = 1, .medal = -3, .totalPlay = 1, .yaku = kOutcomeCherry },
        { .playNum = 2, .medal = -5, .totalPlay = 2, .yaku = kOutcomeHazure },
        { .playNum = 3, .medal = -8, .totalPlay = 3, .yaku = kOutcomeTawara },
        { .playNum = 4, .medal = -11, .totalPlay = 4, .yaku = kOutcomeMatsu },
        { .playNum = 5, .medal = -14, .totalPlay = 5, .yaku = kOutcomeReplay },
        { .playNum = 6, .medal = -2, .totalPlay = 6, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
        // Inside the BIG: 俵 gets a marker, 純ハズレ does not.
        { .medal = 5, .totalPlay = 6, .bonus = kBonusBig, .yaku = kOutcomeTawara, .bonusPlay = 1 },
        { .medal = 4, .totalPlay = 6, .bonus = kBonusBig, .yaku = kOutcomeHazure, .bonusPlay = 2 },
        { .playNum = 1, .medal = 1, .totalPlay = 7, .bonus = kBonusReg, .yaku = kOutcomeRegWon },
        { .medal = 9, .totalPlay = 7, .bonus = kBonusReg, .yaku = kOutcomeJac, .bonusPlay = 1 },
        { .playNum = 1, .medal = 6, .totalPlay = 8 },
    });
    const ChartFeeds feeds = Feed(history);

    struct Expected
    {
        MarkerIndex index;
        const char* name;
        std::uint32_t colour;
        Points points;
    };
    // Series are listed in MarkerIndex order. Tawara's second point (6, 5) comes from a bonus
    // game, while the bonus-game 純ハズレ at (6, 4) is missing from Hazure.
    const Expected expected[] = {
        { kMarkerBig, "BIG", 0x0000FF, { { 6, -2 } } },
        { kMarkerReg, "REG", 0x000000, { { 7, 1 } } },
        { kMarkerCherry, "Cherry", 0xFF0000, { { 1, -3 } } },
        { kMarkerMatu, "Matu", 0x008000, { { 4, -11 } } },
        { kMarkerTawara, "Tawara", 0xFFFF00, { { 3, -8 }, { 6, 5 } } },
        { kMarkerHazure, "Hazure", 0xFFFFFF, { { 2, -5 } } },
    };
    for (const Expected& e : expected) {
        // Labels any failure with the series being checked.
        SCOPED_TRACE(e.name);
        const MarkerFeed& marker = feeds.markers[e.index];
        EXPECT_EQ(marker.name, e.name);
        EXPECT_EQ(marker.colour, e.colour);
        EXPECT_EQ(marker.points, e.points);
    }

    // Bars: running number, games it took, red for BIG and black for REG.
    EXPECT_EQ(feeds.bars, (std::vector<BarFeed> { { 1, 6, 0xFF0000 }, { 2, 1, 0x000000 } }));
}

// Only entries with a BonusPlayHist of 0 feed the lines, so the bonus game with medal 90 is absent
// from both.
TEST(ChartFeeds, LinesHaveOnePointPerNormalGame)
{
    const GameHistory history = MakeHistory({
        { .playNum = 1, .medal = -3, .totalPlay = 1, .mode = 0 },
        { .playNum = 2,
            .medal = 10,
            .totalPlay = 2,
            .mode = 2,
            .bonus = kBonusReg,
            .yaku = kOutcomeRegWon },
        { .medal = 90,
            .totalPlay = 2,
            .mode = 1,
            .bonus = kBonusReg,
            .yaku = kOutcomeJac,
            .bonusPlay = 1 },
        { .playNum = 1, .medal = 87, .totalPlay = 3, .mode = 1 },
    });
    const ChartFeeds feeds = Feed(history);
    EXPECT_EQ(feeds.bottomAxisMin, 1);
    // bottomAxisMax is the statistics' gameCount, which is 3 here.
    EXPECT_EQ(feeds.bottomAxisMax, 3);
    // Modes 0, 2 and 1 of the three normal games become 1, 3 and 2.
    EXPECT_EQ(feeds.modeLine.Points(), (Points { { 1, 1 }, { 2, 3 }, { 3, 2 } }));
    EXPECT_EQ(feeds.balanceLine.Points(), (Points { { 1, -3 }, { 2, 10 }, { 3, 87 } }));

    // A mode the machine does not have (a crafted history) stands below the axis, at 0; the
    // largest value must not overflow on its way there.
    const GameHistory odd = MakeHistory({
        { .playNum = 1, .totalPlay = 1, .mode = 2147483647 },
        { .playNum = 2, .totalPlay = 2, .mode = -1 },
        { .playNum = 3, .totalPlay = 3, .mode = 3 },
    });
    // Each mode fails the range test before any + 1 is applied: 2147483647 and 3 are not below
    // kModeCount, and -1 is below 0.
    EXPECT_EQ(Feed(odd).modeLine.Points(), (Points { { 1, 0 }, { 2, 0 }, { 3, 0 } }));
}

// Distinct hand-set counts over an empty history show which slice each count lands in.
TEST(ChartFeeds, PieSlices)
{
    ResultStats stats;
    stats.renCount = { 1, 2, 3, 4, 5, 6, 7, 8 };
    stats.koyakuCount = { 11, 12, 13, 14, 15 };
    stats.modeStayCount = { 21, 22, 23 };
    stats.rtCancelCount = { 31, 32, 33, 34, 35, 36 };
    stats.chainCount = 37;
    const ChartFeeds feeds = BuildChartFeeds(GameHistory {}, stats);

    EXPECT_EQ(feeds.pies[kPieRen],
        (std::vector<PieSliceFeed> { { "7(シングル)", 0x0000FF, 1 }, { "7(ダブル)", 0xFF0000, 2 },
            { "純ハズレ", 0xFFFFFF, 3 }, { "JACハズレ", 0x808080, 4 }, { "8連俵", 0xFFFF00, 5 },
            { "2パン", 0x00FF00, 6 }, { "1パン", 0x00FFFF, 7 }, { "0パン", 0x000000, 8 } }));
    EXPECT_EQ(feeds.pies[kPieKoyaku],
        (std::vector<PieSliceFeed> { { "チェリー", 0xFF0000, 11 }, { "俵", 0xFFFF00, 12 },
            { "松", 0x008000, 13 }, { "リプレイ", 0x0000FF, 14 }, { "純ハズレ", 0xFFFFFF, 15 } }));
    EXPECT_EQ(feeds.pies[kPieModeStay],
        (std::vector<PieSliceFeed> { { "モード1", 0x000080, 21 }, { "モード2", 0xFF00FF, 22 },
            { "モード3", 0x00FF00, 23 } }));
    // The seventh slice, 1G連, takes chainCount rather than an rtCancelCount entry.
    EXPECT_EQ(feeds.pies[kPieRtCancel],
        (std::vector<PieSliceFeed> { { "規定RT消化", 0x00FF00, 31 }, { "BIG", 0x0000FF, 32 },
            { "REG", 0x000000, 33 }, { "チェリー", 0xFF0000, 34 }, { "松", 0x008000, 35 },
            { "純ハズレ", 0xFFFFFF, 36 }, { "1G連", 0x00FFFF, 37 } }));
}

// Both cases must still give the 1 to 1 axis and leave markers, bars and pie values empty or zero.
TEST(ChartFeeds, EmptyAndGamelessHistories)
{
    struct Case
    {
        const char* name;
        GameHistory history;
        std::size_t linePoints;
    };
    const Case cases[] = {
        { "empty", GameHistory {}, 0 },
        // From a file: a last TotalPlayHist of 0 still gives a valid axis.
        { "zero game count", MakeHistory({ { .playNum = 1, .totalPlay = 0 } }), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartFeeds feeds = Feed(c.history);
        EXPECT_EQ(feeds.bottomAxisMin, 1);
        EXPECT_EQ(feeds.bottomAxisMax, 1);
        // The gameless history's one normal game still gives each line one point, at x 0, left of
        // the axis.
        EXPECT_EQ(feeds.balanceLine.size(), c.linePoints);
        EXPECT_EQ(feeds.modeLine.size(), c.linePoints);
        EXPECT_TRUE(feeds.bars.empty());
        for (const MarkerFeed& marker : feeds.markers)
            EXPECT_TRUE(marker.points.empty()) << marker.name;
        // The RT pie always has its seven fixed slices, even with no games, and every value is
        // zero.
        ASSERT_EQ(feeds.pies[kPieRtCancel].size(), 7u);
        for (const PieSliceFeed& slice : feeds.pies[kPieRtCancel])
            EXPECT_EQ(slice.value, 0) << slice.label;
    }
}
