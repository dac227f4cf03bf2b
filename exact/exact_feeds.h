#pragma once

#include "exact/exact_figures.h"
#include "results/curve_chart_feed.h"

#include <vector>

// What the 解析値 window's zone charts draw, and the edges every zone chart marks.

// The dashed lines at the last game of モード3's zones and at the longest countdown (天井).
std::vector<CurveRuleFeed> ZoneEdgeRules();

// The hazard over g = 1..1921 of one setting, after a bonus (通常) and from Reset (朝一), in
// percent on a logarithmic axis.
CurveChartFeed ExactHazardChart(const SettingZones& zones);

// P(a stretch reaches game g) of one setting, 通常 and 朝一, in percent.
CurveChartFeed ExactReachedChart(const SettingZones& zones);

// The lowest percent a hazard chart shows.
inline constexpr double kHazardChartFloorPercent = 0.01;
