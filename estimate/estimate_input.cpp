#include "estimate/estimate_input.h"

#include "runs/stream_layout.h"
#include "simulation/integer_conversion.h"

#include <optional>

namespace {

// The number of a labelled input, or its message ("BIG回数: 'x' は整数ではありません").
std::optional<std::int32_t> Number(
    std::string_view label, std::string_view text, std::string& error)
{
    const std::optional<std::int32_t> value = ConvertInteger(text);
    if (!value)
        error = std::string(label) + ": " + ConversionErrorText(text);
    return value;
}

} // namespace

std::variant<SettingPrior, std::string> ParseSettingPrior(std::string_view text)
{
    return ParseWeights(text, "設定配分");
}

std::variant<EstimateInput, std::string> ParseEstimateTexts(const EstimateTexts& texts)
{
    EstimateInput input;
    std::string error;
    const auto games = Number("ゲーム数", texts.games, error);
    if (!games)
        return error;
    const auto big = Number("BIG回数", texts.big, error);
    if (!big)
        return error;
    const auto reg = Number("REG回数", texts.reg, error);
    if (!reg)
        return error;
    input.counts = { *games, *big, *reg, false, 0 };
    if (!texts.hazure.empty()) {
        const auto hazure = Number("純ハズレ回数", texts.hazure, error);
        if (!hazure)
            return error;
        input.counts.hazureKnown = true;
        input.counts.hazure = *hazure;
    }
    if (!texts.prior.empty()) {
        auto prior = ParseSettingPrior(texts.prior);
        if (auto* message = std::get_if<std::string>(&prior))
            return std::move(*message);
        input.prior = std::get<SettingPrior>(prior);
    }
    if (auto message = CheckEstimateInput(input.counts, input.prior))
        return std::move(*message);
    return input;
}

ObservedCounts CountsOfResults(const ResultStats& stats)
{
    return { stats.gameCount, stats.bigCount, stats.regCount, true,
        stats.koyakuCount[SmallRoleIndex(kRoleHazure)] };
}
