/*
 * Tests that BuildAnalysisChartFeeds draws exactly what the summary holds. Each test plays a small
 * analysis through RunAnalysis and SummarizeRuns and compares each feed with the summary and with
 * AnalysisSummaryTable. The helper always plays 300 games with seed 99 on two threads with seven
 * band points, so each plan gives the same rows every time. The cases cover all settings, the
 * long-run table with all settings and with a mix, a single setting, and an empty summary.
 */
#include "analysis/analysis_feeds.h"
#include "analysis/summary_texts.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

namespace {

// Seven band points over 300 games give the band counts 0, 50, …, 300.
AnalysisResult Played(const char* plan, std::int32_t runs)
{
    AnalysisRequest request;
    request.games = 300;
    request.runs = runs;
    request.plan = std::get<SettingPlan>(ParseSettingPlan(plan));
    request.seed = 99;
    request.threads = 2;
    request.bandPoints = 7;
    RunsControl control;
    return RunAnalysis(request, control);
}

// Rounds the percentiles again here, apart from the feeds code, to give values to compare against.
std::vector<ChartPoint> Rounded(
    const std::vector<std::int32_t>& games, const std::vector<double>& values)
{
    std::vector<ChartPoint> points;
    for (std::size_t j = 0; j < games.size(); ++j)
        points.push_back({ games[j], static_cast<std::int32_t>(std::lround(values[j])) });
    return points;
}

// True only when no channel of light is below the same channel of dark and the two colours differ.
// For example, 0xC0C0FF against 0x8080FF is true, and a colour against itself is false.
bool Lighter(std::uint32_t light, std::uint32_t dark)
{
    for (int shift : { 16, 8, 0 })
        if (((light >> shift) & 0xFFu) < ((dark >> shift) & 0xFFu))
            return false;
    return light != dark;
}

} // namespace

TEST(AnalysisFeeds, AllSettingsDrawEverySettingFromTheSummary)
{
    // Twelve runs of all settings give 72 rows. The summary holds seven groups: settings 1 to 6,
    // then 全体.
    const AnalysisResult result = Played("all", 12);
    const AnalysisSummary summary = SummarizeRuns(result.rows, &result.band);
    const AnalysisChartFeeds feeds = BuildAnalysisChartFeeds(summary);
    const SummaryTable table = AnalysisSummaryTable(summary);
    ASSERT_EQ(summary.groups.size(), 7u);

    // The histogram: the six settings on the summary's bins, 全体 left out.
    EXPECT_EQ(feeds.histogram.edges, summary.histogram.edges);
    ASSERT_EQ(feeds.histogram.series.size(), 6u);
    std::set<std::uint32_t> colours;
    for (std::size_t g = 0; g < 6; ++g) {
        const HistogramSeriesFeed& series = feeds.histogram.series[g];
        EXPECT_EQ(series.name, "設定" + std::to_string(g + 1));
        EXPECT_EQ(series.colour, GroupColour(static_cast<std::int32_t>(g + 1)));
        EXPECT_EQ(series.counts, summary.histogram.counts[g]);
        colours.insert(series.colour);
    }
    // Adding 全体's colour to the six settings' checks that it differs from all of them.
    colours.insert(GroupColour(kOverallGroup));
    EXPECT_EQ(colours.size(), 7u) << "every group has a colour of its own";

    // One band per group: its percentiles rounded, its sample runs, the median on top.
    ASSERT_EQ(feeds.bands.size(), 7u);
    for (std::size_t g = 0; g < 7; ++g) {
        SCOPED_TRACE(g);
        const BandFeed& band = feeds.bands[g];
        const auto& p = summary.band.percentiles[g];
        const std::uint32_t colour = GroupColour(summary.groups[g].setting);
        ASSERT_EQ(band.areas.size(), 2u);
        EXPECT_EQ(band.areas[0].name, "P5～P95");
        EXPECT_EQ(band.areas[0].lower, Rounded(summary.band.games, p[0]));
        EXPECT_EQ(band.areas[0].upper, Rounded(summary.band.games, p[4]));
        EXPECT_EQ(band.areas[1].name, "P25～P75");
        EXPECT_EQ(band.areas[1].lower, Rounded(summary.band.games, p[1]));
        EXPECT_EQ(band.areas[1].upper, Rounded(summary.band.games, p[3]));
        // The shades must step from the outer area to the inner area to the group's own colour,
        // each darker than the last.
        EXPECT_TRUE(Lighter(band.areas[0].colour, band.areas[1].colour));
        EXPECT_TRUE(Lighter(band.areas[1].colour, colour));

        const auto& samples = summary.band.samples[g];
        // One line per sample run, plus the median at the end.
        ASSERT_EQ(band.lines.size(), samples.size() + 1);
        for (std::size_t s = 0; s < samples.size(); ++s) {
            EXPECT_EQ(band.lines[s].name, "試行例");
            // Only the first sample line may be in the legend.
            EXPECT_EQ(band.lines[s].inLegend, s == 0);
            ASSERT_EQ(band.lines[s].points.size(), summary.band.games.size());
            for (std::size_t j = 0; j < summary.band.games.size(); ++j)
                EXPECT_EQ(band.lines[s].points[j],
                    (ChartPoint { summary.band.games[j], samples[s].medals[j] }));
        }
        const LineFeed& median = band.lines.back();
        EXPECT_EQ(median.name, "中央値");
        EXPECT_EQ(median.colour, colour);
        EXPECT_TRUE(median.inLegend);
        EXPECT_EQ(median.points, Rounded(summary.band.games, p[2]));
    }

    // 機械割 and 勝率 per setting in percent with their intervals.
    ASSERT_EQ(feeds.payout.items.size(), 6u);
    ASSERT_EQ(feeds.winRate.items.size(), 6u);
    EXPECT_FALSE(feeds.payout.bars);
    EXPECT_EQ(feeds.payout.reference, 100);
    EXPECT_TRUE(feeds.winRate.bars);
    EXPECT_TRUE(std::isnan(feeds.winRate.reference));
    for (std::size_t g = 0; g < 6; ++g) {
        const GroupSummary& group = summary.groups[g];
        const IntervalFeed& payout = feeds.payout.items[g];
        EXPECT_EQ(payout.x, group.setting);
        EXPECT_EQ(payout.label, "設定" + std::to_string(group.setting));
        EXPECT_DOUBLE_EQ(payout.value, group.payout * 100);
        EXPECT_DOUBLE_EQ(payout.low, group.payoutInterval.low * 100);
        EXPECT_DOUBLE_EQ(payout.high, group.payoutInterval.high * 100);
        const IntervalFeed& win = feeds.winRate.items[g];
        EXPECT_DOUBLE_EQ(win.value, group.winRate * 100);
        EXPECT_DOUBLE_EQ(win.low, group.winInterval.low * 100);
        EXPECT_DOUBLE_EQ(win.high, group.winInterval.high * 100);
        // The texts over the chart are the table's (機械割 and 勝率 columns).
        EXPECT_EQ(payout.valueText, table.rows[g][3]);
        EXPECT_EQ(win.valueText, table.rows[g][14]);
    }
}

TEST(AnalysisFeeds, TheLongRunStandsBesideEachSettingsPayout)
{
    // Any six figures: the feeds and the table show each setting's own.
    const LongRunPayoutTable longRun { 0.9, 0.95, 1.0, 1.05, 1.1, 1.175 };
    // The mix plays settings 2 and 5 by weights 1 to 3. For both plans, the last group is 全体 and
    // every other group gets a level.
    for (const char* plan : { "all", "mix:0,1,0,0,3,0" }) {
        SCOPED_TRACE(plan);
        const AnalysisResult result = Played(plan, 12);
        const AnalysisSummary summary = SummarizeRuns(result.rows, &result.band);
        const AnalysisChartFeeds feeds = BuildAnalysisChartFeeds(summary, longRun);
        const SummaryTable table = AnalysisSummaryTable(summary, longRun);
        // Level g belongs to group g because 全体 is the last group and gets none.
        ASSERT_EQ(feeds.payout.levels.size(), summary.groups.size() - 1);
        EXPECT_EQ(feeds.payout.itemsName, "この分析 (95%区間)");
        EXPECT_EQ(feeds.payout.levelsName, "長期の機械割 (解析値)");
        // The long-run table adds two columns, inserted at positions 5 and 6, after 機械割95%区間.
        ASSERT_EQ(table.columns.size(), kAnalysisSummaryColumns.size() + 2);
        EXPECT_EQ(table.columns[4].header, "機械割95%区間");
        EXPECT_EQ(table.columns[5].header, "長期の機械割");
        EXPECT_EQ(table.columns[6].header, "長期との差");
        EXPECT_EQ(table.columns[7].header, "平均差枚");
        for (std::size_t g = 0; g < summary.groups.size(); ++g) {
            const GroupSummary& group = summary.groups[g];
            const std::vector<std::string>& row = table.rows[g];
            ASSERT_EQ(row.size(), table.columns.size());
            if (group.setting == kOverallGroup) {
                EXPECT_EQ(row[5], "-");
                EXPECT_EQ(row[6], "-");
                continue;
            }
            const double exact = longRun[static_cast<std::size_t>(group.setting - 1)];
            EXPECT_EQ(feeds.payout.levels[g], (LevelFeed { group.setting, exact * 100 }));
            EXPECT_EQ(row[5], PercentageText(exact));
            // The difference in points, signed, two decimals.
            char expected[32];
            // For example, a payout of 1.0123 against 1.0 gives "+1.23".
            std::snprintf(expected, sizeof expected, "%+.2f", (group.payout - exact) * 100);
            EXPECT_EQ(row[6], expected);
            // The other columns as without the long run.
            std::vector<std::string> plain = row;
            // Removing the two long-run columns must leave exactly the row of the table made
            // without the long run.
            plain.erase(plain.begin() + 5, plain.begin() + 7);
            EXPECT_EQ(plain, AnalysisSummaryTable(summary).rows[g]);
        }
    }
    // Without it: no levels, no legend.
    const AnalysisResult result = Played("all", 3);
    // Three runs summarized without band samples and without a long-run table.
    const AnalysisChartFeeds plain = BuildAnalysisChartFeeds(SummarizeRuns(result.rows));
    EXPECT_TRUE(plain.payout.levels.empty());
    EXPECT_EQ(plain.payout.levelsName, "");
}

TEST(AnalysisFeeds, OneSettingHasOneSeriesAndNoChartsBySetting)
{
    // A single fixed setting gives one group and no 全体, so that group keeps its histogram series
    // and band.
    const AnalysisResult result = Played("4", 3);
    const AnalysisSummary summary = SummarizeRuns(result.rows, &result.band);
    const AnalysisChartFeeds feeds = BuildAnalysisChartFeeds(summary);
    ASSERT_EQ(feeds.histogram.series.size(), 1u);
    EXPECT_EQ(feeds.histogram.series[0].name, "設定4");
    EXPECT_EQ(feeds.histogram.series[0].counts, summary.histogram.counts[0]);
    ASSERT_EQ(feeds.bands.size(), 1u);
    EXPECT_EQ(feeds.bands[0].lines.size(), 4u); // three sample runs and the median
    EXPECT_TRUE(feeds.payout.items.empty());
    EXPECT_TRUE(feeds.winRate.items.empty());

    // Rows without band samples (a row file) draw no band.
    EXPECT_TRUE(BuildAnalysisChartFeeds(SummarizeRuns(result.rows)).bands.empty());
    EXPECT_TRUE(BuildAnalysisChartFeeds(AnalysisSummary {}).histogram.series.empty());
}
