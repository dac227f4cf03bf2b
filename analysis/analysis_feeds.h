#pragma once

#include "analysis/summary.h"
#include "analysis/summary_texts.h"
#include "results/spread_feeds.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the analysis window's charts draw, from an analysis summary.

// The colour of a group in every chart: settings 1 (blue) to 6 (red), 全体 dark grey.
std::uint32_t GroupColour(std::int32_t setting);

struct AnalysisChartFeeds
{
    // 差枚: one series per setting played, in setting order, on the summary's bins.
    HistogramFeed histogram;
    // 差枚 against games, per group in the order of the summary's groups: the P5-P95 and
    // P25-P75 areas, the group's sample runs ("試行例", thin) and the median ("中央値").
    // Percentiles are rounded to whole medals. Empty without band samples.
    std::vector<BandFeed> bands;
    // With more than one setting played: 機械割 and 勝率 in percent per setting, each with its
    // 95% interval and its text as the summary table shows it; 機械割 as points about the 100%
    // line, 勝率 as bars. Otherwise empty. With the long-run 機械割, each setting's is a level
    // beside its 機械割.
    IntervalChartFeed payout;
    IntervalChartFeed winRate;
};

AnalysisChartFeeds BuildAnalysisChartFeeds(const AnalysisSummary& summary,
    const std::optional<LongRunPayoutTable>& longRun = std::nullopt);
