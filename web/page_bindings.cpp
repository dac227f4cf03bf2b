// The page's script sees the core through these functions; each returns plain JavaScript
// objects (numbers, texts, arrays, Float64Array) so that the script keeps no C++ object alive.
#include "web/page_core.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

using emscripten::val;

val Float64ArrayOf(const std::vector<double>& values)
{
    // A copy: a view into the module's memory would go stale when the memory grows.
    return val::global("Float64Array")
        .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

template <class Container>
val NumberArrayOf(const Container& values)
{
    val array = val::array();
    for (const auto value : values)
        array.call<void>("push", value);
    return array;
}

val Estimate(const std::string& games, const std::string& big, const std::string& reg,
    const std::string& hazure, const std::string& prior)
{
    const PageEstimate page = EstimateForPage({ games, big, reg, hazure, prior });
    val result = val::object();
    result.set("ok", page.ok);
    result.set("message", page.message);
    if (!page.ok)
        return result;
    result.set("probability", NumberArrayOf(page.estimate.probability));
    result.set("high4", page.estimate.high4);
    result.set("high5", page.estimate.high5);
    result.set("expectedPayout", page.estimate.expectedPayout);
    result.set("hazureKnown", page.counts.hazureKnown);
    val rows = val::array();
    for (const auto& [label, text] : page.rows) {
        val row = val::array();
        row.call<void>("push", label);
        row.call<void>("push", text);
        rows.call<void>("push", row);
    }
    result.set("rows", rows);
    return result;
}

val PriorPresets()
{
    val presets = val::array();
    for (const PagePriorPreset& preset : PagePriorPresets()) {
        val item = val::object();
        item.set("name", preset.name);
        item.set("weights", preset.weights);
        presets.call<void>("push", item);
    }
    return presets;
}

val ZonesOf(const ZoneCurve& curve)
{
    val zones = val::object();
    zones.set("reached", Float64ArrayOf(curve.reached));
    zones.set("hazard", Float64ArrayOf(curve.hazard));
    return zones;
}

val ExactSettings()
{
    val settings = val::array();
    for (const PageExactSetting& s : PageExactSettings()) {
        const ExactFigures& f = s.figures;
        val item = val::object();
        item.set("setting", f.setting);
        item.set("payout", f.payout);
        item.set("bigGames", f.bigGames);
        item.set("regGames", f.regGames);
        item.set("bonusGames", f.bonusGames);
        item.set("medalsPer1000", f.medalsPer1000);
        item.set("bigMedals", f.bigMedals);
        item.set("regMedals", f.regMedals);
        item.set("chainRate", f.chainRate);
        item.set("modeShare", NumberArrayOf(f.modeShare));
        item.set("afterBonus", ZonesOf(s.afterBonus));
        item.set("fromReset", ZonesOf(s.fromReset));
        settings.call<void>("push", item);
    }
    return settings;
}

val PlayGames(std::int32_t setting, std::int32_t games, std::uint32_t seed)
{
    const PagePlayResult played = PlayGamesForPage(setting, games, seed);
    val result = val::object();
    result.set("setting", played.setting);
    result.set("normalGames", played.normalGames);
    result.set("medals", played.medals);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(zoruravuv_page)
{
    emscripten::function("estimate", &Estimate);
    emscripten::function("priorPresets", &PriorPresets);
    emscripten::function("exactSettings", &ExactSettings);
    emscripten::function("playGames", &PlayGames);
}
