/*
 * Turns one pass's figures into what three charts draw: the 期待値 curve for one quit rule, the ゾーン
 * hazard chart of one group, and the bars that compare quit rules at g = 0. Each public function
 * reads only the ExpectedValueFigures it is given, fills the axes, series, rules and note of a new
 * feed, and returns it. Every group keeps its setting's colour through ColourOf. The curve chart
 * hands each drawn group to AddCurve, which appends one band and one line per call, so bands[i]
 * and lines[i] belong to the same group.
 */
#include "expected/expected_feeds.h"

#include "exact/exact_feeds.h"
#include "expected/expected_lists.h"
#include "expected/expected_texts.h"
#include "machine/table_weights.h"
#include "results/number_text.h"
#include "results/setting_colour.h"

#include <algorithm>
#include <cmath>

namespace {

std::string EntryAxisTitle(EntryStretches stretches)
{
    // The axis title follows whether stretches are counted from a Reset or from a bonus's end.
    return stretches == EntryStretches::FromReset ? "座った時点のG数 (リセット後)"
                                                  : "座った時点のG数 (ボーナス後)";
}

std::uint32_t ColourOf(const ExpectedGroupFigures& group) { return SettingColour(group.setting); }

std::string AimText(const AimPoint& aim)
{
    // An empty aim.g means no g qualified; otherwise the g is written with digit grouping, so 1000
    // becomes "狙い目 1,000G".
    return aim.g ? "狙い目 " + GroupedIntegerText(*aim.g) + "G" : std::string("狙い目なし");
}

// One group's curve, band and 狙い目. Among several groups the 狙い目 lie close together, so
// their texts go into the legend beside each group's name rather than beside the marks.
void AddCurve(
    CurveChartFeed& feed, const ExpectedGroupFigures& group, std::size_t quit, bool several)
{
    const AimPoint& aim = group.aims[quit];
    std::string name = ExpectedGroupLabel(group.setting);
    if (several)
        name += " (" + AimText(aim) + ")";
    CurveFeed line { std::move(name), ColourOf(group), {} };
    CurveBandFeed band { {}, ColourOf(group), {}, {} };
    const std::vector<ExpectedPoint>& points = group.points[quit];
    for (std::size_t g = 0; g < points.size(); ++g) {
        const ExpectedPoint& p = points[g];
        // A g with too few entries or a non-finite mean gets neither a line point nor a band
        // point; in the tests, g = 500 with 99 entries is left out.
        if (p.entries < kMinAimEntries || !std::isfinite(p.medals))
            continue;
        const auto x = static_cast<double>(g);
        line.points.push_back({ x, p.medals });
        // The band takes a point only where both ends are finite, so it may hold fewer points than
        // the line.
        if (std::isfinite(p.interval.low) && std::isfinite(p.interval.high)) {
            band.lower.push_back({ x, p.interval.low });
            band.upper.push_back({ x, p.interval.high });
        }
    }
    // With several groups the mark carries no text, because the group's name already holds it.
    if (aim.g)
        feed.marks.push_back({ { static_cast<double>(*aim.g), aim.medals }, ColourOf(group),
            several ? std::string() : AimText(aim) });
    feed.bands.push_back(std::move(band));
    feed.lines.push_back(std::move(line));
}

} // namespace

CurveChartFeed ExpectedCurveChart(
    const ExpectedValueFigures& figures, std::size_t quit, std::optional<std::size_t> group)
{
    CurveChartFeed feed;
    feed.x = { EntryAxisTitle(figures.stretches), 0, static_cast<double>(kMaxEntryGames), "%d",
        false };
    feed.y = { "期待値 (枚)", CurveAxisFeed::kFit, CurveAxisFeed::kFit, "%d", false };
    feed.rules.push_back({ CurveRuleFeed::Direction::kHorizontal, 0, "" });
    feed.note = QuitRuleLabel(figures.quitGames[quit]) + "、帯は95%区間。座った回数が"
        + std::to_string(kMinAimEntries) + "回に満たないGは描きません。";
    for (std::size_t i = 0; i < figures.groups.size(); ++i) {
        // With nullopt every group is drawn; the 狙い目 goes into the name only when all groups are
        // drawn and there is more than one.
        if (!group || *group == i)
            AddCurve(feed, figures.groups[i], quit, !group && figures.groups.size() > 1);
    }
    return feed;
}

CurveChartFeed ZoneHazardChart(const ExpectedValueFigures& figures, std::size_t groupIndex)
{
    const ExpectedGroupFigures& group = figures.groups[groupIndex];
    CurveChartFeed feed;
    feed.x
        = { figures.stretches == EntryStretches::FromReset ? "リセット後のG数" : "ボーナス後のG数",
              1, static_cast<double>(table_weights::kMaxCountdown), "%d", false };
    feed.y = { "当選率 (%)", kHazardChartFloorPercent, 100, "%g", true };
    const std::string label = ExpectedGroupLabel(group.setting);
    CurveFeed simulated { label + " 実戦値", ColourOf(group), {} };
    CurveBandFeed band { label + " 95%区間", ColourOf(group), {}, {} };
    CurveFeed exact { "解析値", 0x000000, {} };
    // Band ends are raised to the floor so that they stay drawable on the logarithmic axis: a low
    // end of 0 becomes kHazardChartFloorPercent.
    const auto percent
        = [](double chance) { return std::max(chance * 100, kHazardChartFloorPercent); };
    for (std::size_t i = 0; i < group.zones.size(); ++i) {
        const ZonePoint& z = group.zones[i];
        const auto x = static_cast<double>(z.g);
        // Zero hazards are skipped because the logarithmic axis cannot show them; 4 wins out of 8
        // stretches at g = 1 gives a dot at 50.
        if (z.hazard > 0)
            simulated.points.push_back({ x, z.hazard * 100 });
        if (std::isfinite(z.interval.low) && std::isfinite(z.interval.high)) {
            band.lower.push_back({ x, percent(z.interval.low) });
            band.upper.push_back({ x, percent(z.interval.high) });
        }
        // exactHazard is read at the same index as zones, one entry per zone point.
        const double hazard = group.exactHazard[i];
        if (std::isfinite(hazard) && hazard > 0)
            exact.points.push_back({ x, hazard * 100 });
    }
    feed.bands.push_back(std::move(band));
    feed.dots.push_back(std::move(simulated));
    feed.lines.push_back(std::move(exact));
    for (CurveRuleFeed& rule : ZoneEdgeRules())
        feed.rules.push_back(std::move(rule));
    feed.note
        = "点は実戦値 (到達したうち、そのGで当たった割合)、線は台の抽選表から計算した解析値。";
    return feed;
}

GroupedBarsFeed QuitComparisonBars(const ExpectedValueFigures& figures)
{
    GroupedBarsFeed feed;
    feed.valueTitle = "0Gから打った期待値 (枚)";
    for (const std::int32_t quit : figures.quitGames)
        feed.categories.push_back(QuitRuleLabel(quit));
    for (const ExpectedGroupFigures& group : figures.groups) {
        GroupedBarSeriesFeed series { ExpectedGroupLabel(group.setting), ColourOf(group), {}, {},
            {} };
        for (const std::vector<ExpectedPoint>& points : group.points) {
            // points[0] is the entry at g = 0, so each series gets one value per quit rule, in the
            // order of figures.quitGames; a group without entries passes NaN through.
            series.values.push_back(points[0].medals);
            series.low.push_back(points[0].interval.low);
            series.high.push_back(points[0].interval.high);
        }
        feed.series.push_back(std::move(series));
    }
    return feed;
}
