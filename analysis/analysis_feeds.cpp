/*
 * Turns an analysis summary into what the charts draw: a histogram per setting, a percentile band
 * per group, and interval charts of 機械割 and 勝率. Colours come from SettingColour, and the band
 * areas are mixes of the group colour with white. With several groups, the last group is treated
 * as 全体: it is left out of the histogram and the interval charts but still gets a band. Interval
 * charts and long-run levels are filled only when there is more than one group.
 */
#include "analysis/analysis_feeds.h"

#include "analysis/summary_texts.h"
#include "results/setting_colour.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t kSampleColour = 0x7F7F7F;
// How much of the group's colour the areas keep against white: the outer band lighter.
constexpr double kOuterShade = 0.22;
constexpr double kInnerShade = 0.45;

// Mixes each channel with white as channel * share + 255 * (1 - share), rounded. A channel of 0
// becomes 199 at share 0.22 and 140 at share 0.45, so the outer band comes out lighter than the
// inner one.
std::uint32_t Shade(std::uint32_t colour, double share)
{
    std::uint32_t shaded = 0;
    for (int shift : { 16, 8, 0 }) {
        const double channel = (colour >> shift) & 0xFFu;
        const double mixed = channel * share + 255.0 * (1 - share);
        shaded |= static_cast<std::uint32_t>(std::lround(mixed)) << shift;
    }
    return shaded;
}

// Pairs each game count with its value rounded to the nearest whole medal. values must have at
// least as many entries as games.
std::vector<ChartPoint> Line(
    const std::vector<std::int32_t>& games, const std::vector<double>& values)
{
    std::vector<ChartPoint> points(games.size());
    for (std::size_t j = 0; j < games.size(); ++j)
        points[j] = { games[j], static_cast<std::int32_t>(std::lround(values[j])) };
    return points;
}

// Builds the feed in drawing order: the outer area, the inner area, the sample runs, and the
// median last. The percentile lines are indexed 0 to 4 as P5, P25, P50, P75 and P95.
BandFeed BandOf(const MedalBand& band, std::size_t group, std::uint32_t colour)
{
    BandFeed feed;
    const auto& lines = band.percentiles[group];
    // kSummaryPercentiles: P5, P25, P50, P75, P95.
    feed.areas.push_back({ "P5～P95", Shade(colour, kOuterShade), Line(band.games, lines[0]),
        Line(band.games, lines[4]) });
    feed.areas.push_back({ "P25～P75", Shade(colour, kInnerShade), Line(band.games, lines[1]),
        Line(band.games, lines[3]) });
    // Only the first sample line is flagged for the legend, so 試行例 appears there once however many
    // samples a group has.
    bool first = true;
    for (const BandLine& sample : band.samples[group]) {
        LineFeed line { "試行例", kSampleColour, 1, first, {} };
        line.points.resize(band.games.size());
        for (std::size_t j = 0; j < band.games.size(); ++j)
            line.points[j] = { band.games[j], sample.medals[j] };
        feed.lines.push_back(std::move(line));
        first = false;
    }
    feed.lines.push_back({ "中央値", colour, 2, true, Line(band.games, lines[2]) });
    return feed;
}

} // namespace

std::uint32_t GroupColour(std::int32_t setting) { return SettingColour(setting); }

AnalysisChartFeeds BuildAnalysisChartFeeds(
    const AnalysisSummary& summary, const std::optional<LongRunPayoutTable>& longRun)
{
    AnalysisChartFeeds feeds;
    if (summary.groups.empty())
        return feeds;
    // With several settings the last group is 全体, which the settings' series already show.
    const std::size_t settings
        = summary.groups.size() == 1 ? std::size_t { 1 } : summary.groups.size() - 1;

    // For example, seven groups give six histogram series. A single group is a setting, not 全体,
    // and gets the one series.
    feeds.histogram.edges = summary.histogram.edges;
    for (std::size_t g = 0; g < settings; ++g) {
        const std::int32_t setting = summary.groups[g].setting;
        feeds.histogram.series.push_back(
            { GroupLabel(setting), GroupColour(setting), summary.histogram.counts[g] });
    }

    // Summaries made without band samples have no game counts, and then no band feed is built.
    if (!summary.band.games.empty()) {
        for (std::size_t g = 0; g < summary.groups.size(); ++g)
            feeds.bands.push_back(BandOf(summary.band, g, GroupColour(summary.groups[g].setting)));
    }

    // The payout chart has a reference at 100%. The win-rate chart has NaN as its reference and
    // draws bars.
    feeds.payout.reference = 100;
    feeds.winRate.bars = true;
    feeds.winRate.reference = std::numeric_limits<double>::quiet_NaN();
    // With one group, the interval charts stay empty.
    if (summary.groups.size() > 1) {
        for (std::size_t g = 0; g < settings; ++g) {
            const GroupSummary& group = summary.groups[g];
            const std::string label = GroupLabel(group.setting);
            const std::uint32_t colour = GroupColour(group.setting);
            // Fractions are scaled by 100 to give percent; the text stays the summary table's
            // PercentageText.
            feeds.payout.items.push_back(
                { group.setting, label, colour, group.payout * 100, group.payoutInterval.low * 100,
                    group.payoutInterval.high * 100, PercentageText(group.payout) });
            feeds.winRate.items.push_back(
                { group.setting, label, colour, group.winRate * 100, group.winInterval.low * 100,
                    group.winInterval.high * 100, PercentageText(group.winRate) });
            // The long-run table is indexed by setting - 1, so only settings 1 to 6 get a level.
            if (longRun && group.setting >= 1 && group.setting <= 6) {
                feeds.payout.levels.push_back({ group.setting,
                    (*longRun)[static_cast<std::size_t>(group.setting - 1)] * 100 });
            }
        }
        // The legend names are set only when some level exists; without the long-run table, both
        // stay empty.
        if (!feeds.payout.levels.empty()) {
            feeds.payout.itemsName = "この分析 (95%区間)";
            feeds.payout.levelsName = "長期の機械割 (解析値)";
        }
    }
    return feeds;
}
