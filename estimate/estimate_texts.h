#pragma once

#include "estimate/count_model.h"
#include "estimate/setting_estimate.h"
#include "estimate/setting_model.h"
#include "results/curve_feed.h"
#include "results/spread_feeds.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Texts and chart points of a setting estimate, for the tool and the window.

// The estimate's figures as label and value: "設定1" .. "設定6", "設定4以上", "設定5以上" with
// percentages ("12.34%"), then "期待機械割" ("108.23%").
std::array<std::array<std::string, 2>, kSettingCount + 3> EstimateRows(
    const SettingEstimate& estimate);

// The estimate for a terminal, one figure a line:
// "設定1   12.34%" ... "設定6", "設定4以上  70.12%", "設定5以上", "期待機械割  108.23%".
std::string EstimateText(const SettingEstimate& estimate);

// The counts the estimate used: "ゲーム数:8000  BIG:25  REG:15  純ハズレ:6" (純ハズレ:- when
// not counted).
std::string CountsText(const ObservedCounts& counts);

// An empty line, "[設定判別]", "setting\tprobability", rows "1" to "6", then "high4", "high5"
// and "expected_payout" (機械割 as a fraction, 1.0823); plain decimals (DecimalText).
void WriteEstimateTsv(std::ostream& out, const SettingEstimate& estimate);

// A posterior's percent as a bar's label: at most three significant digits, and "<0.1%" or
// ">99.9%" for what is close to but not 0% or 100%.
std::string BarPercentText(double percent);

// The bar chart of the posterior: one bar per setting at x = 1 .. 6, "設定1" .. "設定6", its
// probability in percent as its value and, with three significant digits ("12.3%", "5%"), as the
// text above it; no interval.
IntervalChartFeed PosteriorBarsOf(const SettingEstimate& estimate);
// The same chart without an estimate: the six settings' places, no bars, no texts.
IntervalChartFeed EmptyPosteriorBars();

// The accuracy curve "何ゲーム回せば判別できるか": two lines in percent against games, for
// the estimate with or without the 純ハズレ count, and a mark at the current games; and the
// same two lines for the estimate from the bonus history (counted from the reset, with the
// 純ハズレ count when it is known).
struct AccuracyChart
{
    CurveFeed top; // "設定的中率"
    CurveFeed high4; // "設定4以上の判定的中率"
    CurveFeed historyTop; // "履歴の設定的中率"
    CurveFeed historyHigh4; // "履歴の設定4以上の判定的中率"
    double maxGames = 0; // the curve's last games: the chart's right end
    double markGames = 0; // the current games, within 0..maxGames
    // "8000ゲームで 設定的中率 37.6%・設定4以上 78.1%", or a note when the games lie outside
    // the curve.
    std::string markText;
};
AccuracyChart AccuracyChartOf(const SettingModel& model, std::int32_t games, bool hazureKnown);

// The curve's values at `games` by linear interpolation (top, high4, as fractions), or nullopt
// outside the curve's games.
std::optional<std::array<double, 2>> AccuracyAt(
    const SettingModel& model, std::int32_t games, bool hazureKnown);
