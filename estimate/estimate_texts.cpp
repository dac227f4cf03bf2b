/*
 * Formats a setting estimate for display and export: aligned text lines, two-column rows, a
 * tab-separated section, a bar chart of the posterior, and the accuracy chart with its mark.
 * EstimateText is built from EstimateRows and AddLine; PosteriorBarsOf labels each bar through
 * BarPercentText, and EmptyPosteriorBars reuses it with the labels cleared. AccuracyChartOf draws
 * the model's accuracy curves and labels the mark at the games played with AccuracyAt's value,
 * interpolated between the model's points.
 */
#include "estimate/estimate_texts.h"

#include "results/number_text.h"
#include "results/table_text.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The posterior's bars, and the accuracy curve's two lines.
constexpr std::uint32_t kPosteriorBarColour = 0x3366CC;
// The two history curves get colours of their own so they stand apart from the curves of the
// counts.
constexpr std::uint32_t kTopCurveColour = 0x3366CC;
constexpr std::uint32_t kHigh4CurveColour = 0xDD4422;
constexpr std::uint32_t kHistoryTopCurveColour = 0x88AADD;
constexpr std::uint32_t kHistoryHigh4CurveColour = 0xEE9977;

// Two decimals: a fraction of 0.5 prints "50.00%".
std::string Percent(double fraction)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", fraction * 100);
    return buffer;
}

// One decimal, for the chart's mark: 0.873 prints "87.3%".
std::string OneDecimalPercent(double fraction)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", fraction * 100);
    return buffer;
}

// A label and a right-aligned figure; labels padded to the widest (in terminal columns).
void AddLine(std::string& text, const std::string& label, const std::string& figure)
{
    // Labels are padded to 12 display columns and figures right-aligned in 8; a label or figure
    // already that wide gets no padding. Figures are measured in bytes, which holds as they are
    // ASCII: "12.50%" gets two spaces.
    constexpr std::size_t kLabelColumns = 12;
    constexpr std::size_t kFigureColumns = 8;
    text += label;
    text.append(kLabelColumns - std::min(kLabelColumns, DisplayWidth(label)), ' ');
    text.append(kFigureColumns - std::min(kFigureColumns, figure.size()), ' ');
    text += figure;
    text += '\n';
}

} // namespace

// One row per setting, then 設定4以上, 設定5以上 and 期待機械割, each a label and its percentage.
std::array<std::array<std::string, 2>, kSettingCount + 3> EstimateRows(
    const SettingEstimate& estimate)
{
    std::array<std::array<std::string, 2>, kSettingCount + 3> rows;
    for (std::size_t s = 0; s < kSettingCount; ++s)
        rows[s] = { "設定" + std::to_string(s + 1), Percent(estimate.probability[s]) };
    rows[kSettingCount] = { "設定4以上", Percent(estimate.high4) };
    rows[kSettingCount + 1] = { "設定5以上", Percent(estimate.high5) };
    rows[kSettingCount + 2] = { "期待機械割", Percent(estimate.expectedPayout) };
    return rows;
}

std::string EstimateText(const SettingEstimate& estimate)
{
    std::string text;
    for (const auto& [label, value] : EstimateRows(estimate))
        AddLine(text, label, value);
    return text;
}

std::string CountsText(const ObservedCounts& counts)
{
    return "ゲーム数:" + std::to_string(counts.games) + "  BIG:" + std::to_string(counts.big)
        + "  REG:" + std::to_string(counts.reg)
        + "  純ハズレ:" + (counts.hazureKnown ? std::to_string(counts.hazure) : std::string("-"));
}

// The section starts with a blank line and its header; probabilities go through SmallFigureText
// and the payout through DecimalText, and the whole text is written at once.
void WriteEstimateTsv(std::ostream& out, const SettingEstimate& estimate)
{
    std::string text = "\n[設定判別]\nsetting\tprobability\n";
    for (std::size_t s = 0; s < kSettingCount; ++s)
        text += std::to_string(s + 1) + "\t" + SmallFigureText(estimate.probability[s]) + "\n";
    text += "high4\t" + SmallFigureText(estimate.high4) + "\n";
    text += "high5\t" + SmallFigureText(estimate.high5) + "\n";
    text += "expected_payout\t" + DecimalText(estimate.expectedPayout) + "\n";
    out << text;
}

std::string BarPercentText(double percent)
{
    // A bar's label has the room of a few characters: below 0.1% and above 99.9% it says only
    // that (the figures beside the bars give every digit).
    if (percent == 0 || percent == 100)
        return percent == 0 ? "0%" : "100%";
    if (percent < 0.1)
        return "<0.1%";
    if (percent > 99.9)
        return ">99.9%";
    char text[32];
    // Below 1% two significant digits, otherwise three: 0.456 prints "0.46%" and 37.21 prints
    // "37.2%".
    std::snprintf(text, sizeof text, percent < 1 ? "%.2g%%" : "%.3g%%", percent);
    return text;
}

IntervalChartFeed PosteriorBarsOf(const SettingEstimate& estimate)
{
    IntervalChartFeed bars;
    bars.bars = true;
    bars.reference = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        // The bar's height and its label both use the percentage, not the fraction.
        const double percent = estimate.probability[s] * 100;
        const auto setting = static_cast<std::int32_t>(s + 1);
        bars.items.push_back({ setting, "設定" + std::to_string(setting), kPosteriorBarColour,
            percent, std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::quiet_NaN(), BarPercentText(percent) });
    }
    return bars;
}

IntervalChartFeed EmptyPosteriorBars()
{
    // A default estimate keeps one bar per setting, and the cleared labels leave them without
    // figures.
    IntervalChartFeed bars = PosteriorBarsOf(SettingEstimate {});
    for (IntervalFeed& item : bars.items)
        item.valueText.clear();
    return bars;
}

std::optional<std::array<double, 2>> AccuracyAt(
    const SettingModel& model, std::int32_t games, bool hazureKnown)
{
    const std::vector<SettingModel::AccuracyPoint>& curve = model.accuracy;
    // Outside the curve's first and last games there is no value, as nothing is extrapolated;
    // lower_bound relies on the points rising in games.
    if (curve.empty() || games < curve.front().games || games > curve.back().games)
        return std::nullopt;
    const auto values = [hazureKnown](const SettingModel::AccuracyPoint& p) {
        return hazureKnown ? std::array<double, 2> { p.topWithHazure, p.high4WithHazure }
                           : std::array<double, 2> { p.topWithoutHazure, p.high4WithoutHazure };
    };
    const auto upper = std::lower_bound(curve.begin(), curve.end(), games,
        [](const SettingModel::AccuracyPoint& p, std::int32_t g) { return p.games < g; });
    // An exact hit is returned as it is; otherwise games lies above the first point, so upper is
    // not the first and upper - 1 exists.
    if (upper->games == games)
        return values(*upper);
    const auto lower = upper - 1;
    // Linear between the two points around games: points at 1000 and 2000 games with values 0.40
    // and 0.60 give t = 0.25 and 0.45 at 1250.
    const double t = static_cast<double>(games - lower->games) / (upper->games - lower->games);
    const auto a = values(*lower);
    const auto b = values(*upper);
    return std::array<double, 2> { a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t };
}

AccuracyChart AccuracyChartOf(const SettingModel& model, std::int32_t games, bool hazureKnown)
{
    AccuracyChart chart;
    chart.top = { "設定的中率", kTopCurveColour, {} };
    chart.high4 = { "設定4以上の判定的中率", kHigh4CurveColour, {} };
    chart.historyTop = { "履歴の設定的中率", kHistoryTopCurveColour, {} };
    chart.historyHigh4 = { "履歴の設定4以上の判定的中率", kHistoryHigh4CurveColour, {} };
    // Each accuracy point adds one point to all four curves, in percent; hazureKnown picks the
    // 純ハズレ variant of each.
    for (const SettingModel::AccuracyPoint& p : model.accuracy) {
        const auto x = static_cast<double>(p.games);
        chart.top.points.push_back(
            { x, 100 * (hazureKnown ? p.topWithHazure : p.topWithoutHazure) });
        chart.high4.points.push_back(
            { x, 100 * (hazureKnown ? p.high4WithHazure : p.high4WithoutHazure) });
        chart.historyTop.points.push_back(
            { x, 100 * (hazureKnown ? p.topWithHistoryHazure : p.topWithHistory) });
        chart.historyHigh4.points.push_back(
            { x, 100 * (hazureKnown ? p.high4WithHistoryHazure : p.high4WithHistory) });
    }
    chart.maxGames = model.accuracy.empty() ? 0.0 : model.accuracy.back().games;
    // The mark is held within 0 and the curve's last games, so a count beyond the curve sits at
    // its end.
    chart.markGames = std::clamp(static_cast<double>(games), 0.0, chart.maxGames);
    const std::string where = std::to_string(games) + "ゲームで ";
    // Within the curve the mark gives both rates; below it the text says where the curve begins,
    // and otherwise where it ends.
    if (const auto at = AccuracyAt(model, games, hazureKnown))
        chart.markText = where + "設定的中率 " + OneDecimalPercent((*at)[0]) + "・設定4以上 "
            + OneDecimalPercent((*at)[1]);
    else if (!model.accuracy.empty() && games < model.accuracy.front().games)
        chart.markText
            = where + "(曲線は" + std::to_string(model.accuracy.front().games) + "ゲームから)";
    else
        chart.markText
            = where + "(曲線は" + std::to_string(model.accuracy.back().games) + "ゲームまで)";
    return chart;
}
