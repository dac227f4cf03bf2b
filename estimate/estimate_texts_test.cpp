/*
 * Checks the estimate's texts and chart feeds against fixed expected outputs: the tab-separated
 * table, the aligned terminal summary, the counts line, the posterior bars with their percent
 * labels, and the accuracy chart's mark and curves. Each test copies the shared sample estimate
 * and edits only the fields its case needs. Lines splits a text so that a whole output compares as
 * a vector of lines.
 */
#include "estimate/estimate_texts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The six probabilities sum to 1, and high4 and high5 agree with them (0.2 + 0.2 + 0.3 = 0.7 and
// 0.2 + 0.3 = 0.5), so every expected row can be read straight off these fields.
SettingEstimate SampleEstimate()
{
    SettingEstimate e;
    e.probability = { 0.05, 0.1, 0.15, 0.2, 0.2, 0.3 };
    e.high4 = 0.7;
    e.high5 = 0.5;
    e.expectedPayout = 1.0823;
    return e;
}

// getline drops each newline, so a trailing newline adds no empty last element, while the table's
// leading empty line stays an empty first element.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(EstimateTexts, WritesTheTabSeparatedTable)
{
    SettingEstimate e = SampleEstimate();
    // A probability far out in the tail keeps its digits and stays a plain decimal down to 1e-9;
    // beyond, it is written with an exponent rather than hundreds of zeros.
    e.probability[0] = 1.234567e-9;
    std::ostringstream out;
    WriteEstimateTsv(out, e);
    const std::vector<std::string> lines = Lines(out.str());
    const std::vector<std::string> expected { "", "[設定判別]", "setting\tprobability",
        "1\t0.000000001234567", "2\t0.100000", "3\t0.150000", "4\t0.200000", "5\t0.200000",
        "6\t0.300000", "high4\t0.700000", "high5\t0.500000", "expected_payout\t1.08230" };
    EXPECT_EQ(lines, expected);
    e.probability[0] = 3.5e-250;
    std::ostringstream tiny;
    WriteEstimateTsv(tiny, e);
    // Index 3 is setting 1's row, after the empty line, the section header and the column names.
    EXPECT_EQ(Lines(tiny.str())[3], "1\t3.500000000e-250");
}

TEST(EstimateTexts, AlignsTheSummaryForATerminal)
{
    const std::vector<std::string> lines = Lines(EstimateText(SampleEstimate()));
    // Labels are padded so that the percentages right-align, and the expected payout 1.0823 is
    // shown times 100 with two decimals ("108.23%").
    const std::vector<std::string> expected { "設定1          5.00%", "設定2         10.00%",
        "設定3         15.00%", "設定4         20.00%", "設定5         20.00%",
        "設定6         30.00%", "設定4以上     70.00%", "設定5以上     50.00%",
        "期待機械割   108.23%" };
    EXPECT_EQ(lines, expected);
    // The fields are games, BIG, REG, whether 純ハズレ was counted, and the 純ハズレ count; with the flag
    // false, the count 0 is shown as "-" rather than as 0.
    EXPECT_EQ(CountsText({ 8000, 25, 15, true, 6 }), "ゲーム数:8000  BIG:25  REG:15  純ハズレ:6");
    EXPECT_EQ(CountsText({ 8000, 25, 15, false, 0 }), "ゲーム数:8000  BIG:25  REG:15  純ハズレ:-");
}

TEST(EstimateTexts, FeedsThePosteriorBars)
{
    SettingEstimate estimate = SampleEstimate();
    // 0.123456 becomes 12.3456%, labelled "12.3%"; 0.000012345 becomes 0.0012345%, below 0.1, so
    // it is labelled "<0.1%".
    estimate.probability[0] = 0.123456;
    estimate.probability[1] = 0.000012345;
    const IntervalChartFeed bars = PosteriorBarsOf(estimate);
    EXPECT_TRUE(bars.bars);
    EXPECT_TRUE(std::isnan(bars.reference));
    ASSERT_EQ(bars.items.size(), 6u);
    struct Case
    {
        std::size_t setting;
        const char* label;
        double percent;
        const char* text; // a few characters, as a chart's bar label
    };
    const Case cases[] = {
        { 0, "設定1", 12.3456, "12.3%" },
        { 1, "設定2", 0.0012345, "<0.1%" },
        { 2, "設定3", 15.0, "15%" },
        { 5, "設定6", 30.0, "30%" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const IntervalFeed& item = bars.items[c.setting];
        // x is the 1-based setting number, so index 0 sits at x = 1.
        EXPECT_EQ(item.x, static_cast<std::int32_t>(c.setting + 1));
        EXPECT_EQ(item.label, c.label);
        EXPECT_DOUBLE_EQ(item.value, c.percent);
        EXPECT_EQ(item.valueText, c.text);
        EXPECT_TRUE(std::isnan(item.low) && std::isnan(item.high));
        EXPECT_EQ(item.colour, bars.items[0].colour); // one colour for all bars
    }

    // Labels a narrow bar can carry, never rounded to 0% or 100% when not exactly so.
    const std::pair<double, const char*> labels[] = { { 0, "0%" }, { 3.9e-21, "<0.1%" },
        { 0.0999, "<0.1%" }, { 0.1, "0.1%" }, { 0.4567, "0.46%" }, { 24.05, "24.1%" },
        { 99.9, "99.9%" }, { 99.99, ">99.9%" }, { 100, "100%" } };
    // 0.4567 prints as "0.46%" and 24.05 as "24.1%"; only exactly 0 and 100 print as "0%" and
    // "100%", so 99.99 becomes ">99.9%".
    for (const auto& [percent, text] : labels)
        EXPECT_EQ(BarPercentText(percent), text) << percent;

    // Without an estimate: the same places, nothing drawn on them.
    const IntervalChartFeed empty = EmptyPosteriorBars();
    ASSERT_EQ(empty.items.size(), 6u);
    for (std::size_t s = 0; s < 6; ++s) {
        EXPECT_EQ(empty.items[s].label, bars.items[s].label);
        EXPECT_EQ(empty.items[s].value, 0);
        EXPECT_EQ(empty.items[s].valueText, "");
    }
}

TEST(EstimateTexts, MarksTheCurrentGamesOnTheAccuracyCurve)
{
    // The rows are read by the assertions below as: games, then top with and without 純ハズレ, high4
    // with and without, history top and high4 without, and history top and high4 with.
    SettingModel model;
    model.accuracy = { { 500, 0.20, 0.18, 0.60, 0.55, 0.19, 0.58, 0.21, 0.61 },
        { 1000, 0.30, 0.22, 0.70, 0.60, 0.26, 0.65, 0.25, 0.69 },
        { 1500, 0.40, 0.30, 0.80, 0.66, 0.35, 0.72, 0.375, 0.75 } };
    struct Case
    {
        std::int32_t games;
        bool hazure;
        double mark;
        const char* text;
    };
    // At 750 games without 純ハズレ, the values halfway between 500 and 1000 give top (0.18 + 0.22) /
    // 2 = 20.0% and high4 (0.55 + 0.60) / 2 = 57.5%. At 8000 games the mark stops at the curve's
    // last games (1500), while the text keeps 8000.
    const Case cases[] = {
        { 1000, true, 1000, "1000ゲームで 設定的中率 30.0%・設定4以上 70.0%" },
        { 750, false, 750, "750ゲームで 設定的中率 20.0%・設定4以上 57.5%" },
        { 300, true, 300, "300ゲームで (曲線は500ゲームから)" },
        { 8000, true, 1500, "8000ゲームで (曲線は1500ゲームまで)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        const AccuracyChart chart = AccuracyChartOf(model, c.games, c.hazure);
        EXPECT_EQ(chart.markText, c.text);
        EXPECT_DOUBLE_EQ(chart.markGames, c.mark);
        EXPECT_DOUBLE_EQ(chart.maxGames, 1500);
        EXPECT_EQ(chart.top.name, "設定的中率");
        EXPECT_EQ(chart.high4.name, "設定4以上の判定的中率");
        EXPECT_NE(chart.top.colour, chart.high4.colour);
        ASSERT_EQ(chart.top.points.size(), 3u);
        EXPECT_EQ(chart.top.points[1], (CurvePoint { 1000, c.hazure ? 30.0 : 22.0 }));
        EXPECT_EQ(chart.high4.points[2], (CurvePoint { 1500, c.hazure ? 80.0 : 66.0 }));
        // The history's lines: with the 純ハズレ count when it is known, as the counts' lines.
        ASSERT_EQ(chart.historyTop.points.size(), 3u);
        EXPECT_EQ(chart.historyTop.points[1], (CurvePoint { 1000, c.hazure ? 25.0 : 26.0 }));
        EXPECT_EQ(chart.historyHigh4.points[2], (CurvePoint { 1500, c.hazure ? 75.0 : 72.0 }));
    }
}

} // namespace
