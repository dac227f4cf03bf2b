#pragma once

#include "expected/expected_figures.h"
#include "results/curve_chart_feed.h"
#include "results/grouped_bars_feed.h"

#include <cstddef>
#include <optional>

// What the 期待値 window's charts draw, from a pass's figures. Each group in its setting's
// colour (SettingColour; 全体 dark grey).

// The 期待値 of quit rule `quit` over the g a player sits down at, for one group or (nullopt)
// every group: per group its curve and 95% band where at least kMinAimEntries entries were
// counted (the thinner ends are left out, as 狙い目 passes over them), its 狙い目 marked (the
// g written beside the mark for one group, beside the group's name for several); the zero line
// drawn.
CurveChartFeed ExpectedCurveChart(
    const ExpectedValueFigures& figures, std::size_t quit, std::optional<std::size_t> group);

// The ゾーン of one group over g = 1..1921 on a logarithmic axis in percent: the simulated hazard
// as dots where it is above 0, its 95% Wilson band, the exact hazard as a line over them, and the
// edges (ZoneEdgeRules); a band reaching below kHazardChartFloorPercent is cut there.
CurveChartFeed ZoneHazardChart(const ExpectedValueFigures& figures, std::size_t group);

// ヤメ時比較: per quit rule a group of bars, one per group, the 期待値 of sitting down at g = 0
// with its 95% interval.
GroupedBarsFeed QuitComparisonBars(const ExpectedValueFigures& figures);
