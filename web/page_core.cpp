#include "web/page_core.h"

#include "analysis/analysis_inputs.h"
#include "estimate/estimate_texts.h"
#include "estimate/shipped_model.h"
#include "machine/slot.h"
#include "simulation/simulation_run.h"

#include <cassert>
#include <variant>

PageEstimate EstimateForPage(const EstimateTexts& texts)
{
    PageEstimate page;
    const auto parsed = ParseEstimateTexts(texts);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        page.message = *message;
        return page;
    }
    const auto& input = std::get<EstimateInput>(parsed);
    page.ok = true;
    page.counts = input.counts;
    page.estimate = EstimateSetting(ShippedSettingModel(), input.counts, input.prior);
    page.rows = EstimateRows(page.estimate);
    return page;
}

std::vector<PagePriorPreset> PagePriorPresets()
{
    std::vector<PagePriorPreset> presets;
    for (const SettingMixPreset& preset : kSettingMixPresets) {
        std::string weights;
        for (const std::int32_t w : preset.weights) {
            if (!weights.empty())
                weights += ',';
            weights += std::to_string(w);
        }
        presets.push_back({ std::string(preset.name), weights });
    }
    return presets;
}

std::vector<PageExactSetting> PageExactSettings()
{
    const ExactMachine machine = ShippedExactMachine();
    std::vector<PageExactSetting> settings;
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        const SettingLaws laws = ComputeSettingLaws(machine, s);
        settings.push_back(
            { ComputeExactFigures(laws), ZonesAfterBonus(laws), ZonesFromReset(laws) });
    }
    return settings;
}

PagePlayResult PlayGamesForPage(std::int32_t setting, std::int32_t games, std::uint32_t seed)
{
    assert(IsValidSetting(setting) && games >= 0);
    Slot slot { RandomSource(seed) };
    BeginRun(slot, { false, setting });
    while (slot.normalGames < games)
        slot.Play();
    return { slot.GetSetting(), slot.normalGames, slot.medals };
}
