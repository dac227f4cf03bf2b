/*
 * Builds the chart feeds for one setting's zone curves. Both charts go through ZoneChart, which
 * uses a member pointer to pick the curve and lays it over a games axis that runs from 1 to the
 * longest countdown. The after-bonus line takes the setting's own colour and the from-Reset line
 * takes kResetColour. Both charts mark the same zone edges. The caller's predicate decides which
 * points are drawn, so the hazard chart can drop chances its logarithmic axis cannot show.
 */
#include "exact/exact_feeds.h"

#include "machine/table_weights.h"
#include "results/setting_colour.h"

#include <cmath>
#include <string>

namespace {

// 朝一 beside a setting's own colour.
constexpr std::uint32_t kResetColour = 0x8E44AD;

CurveAxisFeed GamesAxis()
{
    return { "ボーナス (朝一はリセット) 後のG数", 1,
        static_cast<double>(table_weights::kMaxCountdown), "%d", false };
}

// A curve in percent of `values` at g = 1.. where `drawn` holds.
template <class Drawn>
CurveFeed PercentCurve(
    std::string name, std::uint32_t colour, const std::vector<double>& values, Drawn drawn)
{
    CurveFeed curve { std::move(name), colour, {} };
    for (std::size_t i = 0; i < values.size(); ++i) {
        // NaN hazards, where no stretch reaches g, are always skipped. Index i is game i + 1, so
        // values[192] becomes the point (193, its percent).
        if (std::isfinite(values[i]) && drawn(values[i]))
            curve.points.push_back({ static_cast<double>(i + 1), values[i] * 100 });
    }
    return curve;
}

template <class Drawn>
CurveChartFeed ZoneChart(
    const SettingZones& zones, CurveAxisFeed y, std::vector<double> ZoneCurve::*values, Drawn drawn)
{
    CurveChartFeed feed;
    feed.x = GamesAxis();
    feed.y = std::move(y);
    feed.lines.push_back(PercentCurve(
        "通常 (ボーナス後)", SettingColour(zones.setting), zones.afterBonus.*values, drawn));
    feed.lines.push_back(
        PercentCurve("朝一 (リセット後)", kResetColour, zones.fromReset.*values, drawn));
    // The same rules as ZoneEdgeRules, so a chart's rules compare equal to a fresh call.
    feed.rules = ZoneEdgeRules();
    return feed;
}

} // namespace

std::vector<CurveRuleFeed> ZoneEdgeRules()
{
    return {
        { CurveRuleFeed::Direction::kVertical, table_weights::kMaxMode2Countdown,
            std::to_string(table_weights::kMaxMode2Countdown) + "G モード3の上限" },
        { CurveRuleFeed::Direction::kVertical, table_weights::kMaxCountdown,
            std::to_string(table_weights::kMaxCountdown) + "G 天井" },
    };
}

CurveChartFeed ExactHazardChart(const SettingZones& zones)
{
    // A zero chance has no place on a logarithmic axis, so only positive chances are drawn, from
    // the floor percent up to 100.
    CurveChartFeed feed
        = ZoneChart(zones, { "当選率 (%)", kHazardChartFloorPercent, 100, "%g", true },
            &ZoneCurve::hazard, [](double chance) { return chance > 0; });
    feed.note = "設定" + std::to_string(zones.setting)
        + ": そのGまで当たらなかった台が、そのGで当たる確率";
    return feed;
}

CurveChartFeed ExactReachedChart(const SettingZones& zones)
{
    // On a linear axis from 0 every finite value is drawn, zeros included.
    CurveChartFeed feed = ZoneChart(zones, { "到達率 (%)", 0, 100, "%d", false },
        &ZoneCurve::reached, [](double) { return true; });
    feed.note = "設定" + std::to_string(zones.setting) + ": 当たりなしでそのGまで届く確率";
    return feed;
}
