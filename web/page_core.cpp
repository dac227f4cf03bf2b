/*
 * Implements the page's calls by handing its texts to the estimate, history, exact and simulation
 * code, then flattening each variant result into a struct with `ok` and `message`. A string
 * alternative always becomes a refusal message, and only an accepted result fills the estimate
 * fields and display rows. History texts from the box first pass through PastedHistoryText, so
 * typed and pasted histories are read the same way.
 */
#include "web/page_core.h"

#include "analysis/analysis_inputs.h"
#include "estimate/bonus_history.h"
#include "estimate/estimate_texts.h"
#include "estimate/shipped_model.h"
#include "machine/slot.h"
#include "simulation/integer_conversion.h"
#include "simulation/simulation_run.h"

#include <cassert>
#include <variant>

PageEstimate EstimateForPage(const EstimateTexts& texts)
{
    PageEstimate page;
    const auto parsed = ParseEstimateTexts(texts);
    // A string alternative is the parser's refusal; `ok` stays false and the other fields keep
    // their defaults.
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

PageHistoryEstimate EstimateHistoryForPage(const HistoryTexts& texts)
{
    PageHistoryEstimate page;
    HistoryTexts read = texts;
    // Only the bonuses are normalised. The other texts go to EstimateFromHistoryTexts unchanged.
    read.bonuses = PastedHistoryText(texts.bonuses);
    const auto estimated = EstimateFromHistoryTexts(read);
    if (const auto* message = std::get_if<std::string>(&estimated)) {
        page.message = *message;
        return page;
    }
    // monostate means no history was given, which is reported as `empty` rather than as a refusal.
    if (std::holds_alternative<std::monostate>(estimated)) {
        page.empty = true;
        page.message = "データカウンターのボーナス履歴を入れると、履歴からの判別を表示します。";
        return page;
    }
    const auto& result = std::get<HistoryEstimate>(estimated);
    page.ok = true;
    page.estimate = result.estimate;
    page.countsText = HistoryCountsText(result.history);
    page.rows = EstimateRows(result.estimate);
    return page;
}

PageHistoryEdit AddHistoryBonus(std::string_view pasted, std::int32_t kind, std::string_view games)
{
    assert(kind == kBonusBig || kind == kBonusReg);
    PageHistoryEdit edit;
    auto parsed = ParseHistoryText(PastedHistoryText(pasted));
    if (auto* message = std::get_if<std::string>(&parsed)) {
        edit.message = std::move(*message);
        return edit;
    }
    // An empty text or one of only spaces and tabs gets its own message before conversion, so
    // ConversionErrorText is never shown for a blank box.
    if (games.find_first_not_of(" \t") == std::string_view::npos) {
        edit.message = "ボーナス間のゲーム数を入れてください。";
        return edit;
    }
    const std::optional<std::int32_t> count = ConvertInteger(games);
    if (!count) {
        edit.message = "ボーナス間のゲーム数: " + ConversionErrorText(games);
        return edit;
    }
    auto& bonuses = std::get<std::vector<HistoryBonus>>(parsed);
    // The new bonus is appended after the history parsed successfully. A broken history is refused
    // before the count is converted.
    bonuses.push_back({ kind, *count });
    // Read back as typed text is read: the new item is checked, and named by its place, as the
    // parser names an item typed into the box.
    const std::string text = HistoryItemsText(bonuses);
    auto added = ParseHistoryText(text);
    if (auto* message = std::get_if<std::string>(&added)) {
        edit.message = std::move(*message);
        return edit;
    }
    edit.ok = true;
    edit.text = text;
    return edit;
}

std::string RemoveLastHistoryItem(std::string_view pasted)
{
    std::string text = PastedHistoryText(pasted);
    const std::size_t comma = text.rfind(',');
    // Cuts from the last comma, so "B123,R45" becomes "B123". With no comma the whole text is
    // erased, so "B123" becomes "".
    text.erase(comma == std::string::npos ? 0 : comma);
    return text;
}

std::vector<PagePriorPreset> PagePriorPresets()
{
    std::vector<PagePriorPreset> presets;
    for (const SettingMixPreset& preset : kSettingMixPresets) {
        std::string weights;
        // Weights are joined with commas and no spaces, e.g. {50, 25, 12} becomes "50,25,12".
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
        // Each setting's laws are computed once and shared by its figures and both zone curves.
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
    // The loop stops on slot.normalGames, not on the number of Play calls. With `games` 0, the run
    // is begun but no game is played.
    while (slot.normalGames < games)
        slot.Play();
    return { slot.GetSetting(), slot.normalGames, slot.medals };
}
