/*
 * Sums, checks and parses the six weights of a 設定配分. ParseWeights only turns text into six
 * integers. CheckSettingWeights then applies the sign rule, the total rule and, for draws, the
 * cap.
 */
#include "runs/setting_weights.h"

#include "results/number_text.h"
#include "simulation/integer_conversion.h"

std::int64_t SettingWeightTotal(const SettingWeights& weights)
{
    std::int64_t total = 0;
    for (std::int32_t weight : weights)
        total += weight;
    return total;
}

std::optional<std::string> CheckSettingWeights(const SettingWeights& weights, WeightUse use)
{
    // Negative weights are refused before the total is computed, so {1, -1, 1, 1, 1, 1} reports
    // the sign rule even though its total is positive.
    for (std::int32_t weight : weights) {
        if (weight < 0)
            return std::string("設定配分の重みは、0以上にしてください。");
    }
    const std::int64_t total = SettingWeightTotal(weights);
    // All zeros give a total of 0, which is refused.
    if (total <= 0)
        return std::string("設定配分の重みの合計は、1以上にしてください。");
    if (use == WeightUse::Draw && total > kMaxDrawnWeightTotal) {
        return "設定配分の重みの合計は、" + GroupedIntegerText(kMaxDrawnWeightTotal)
            + "以下にしてください。";
    }
    return std::nullopt;
}

std::variant<SettingWeights, std::string> ParseWeights(
    std::string_view text, std::string_view label)
{
    const std::string countMessage = "設定配分の重みは、6つをカンマ区切りで指定してください。";
    SettingWeights weights {};
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The count is checked before conversion, so a seventh item is refused as an extra weight
        // even if it is not an integer.
        if (count == weights.size())
            return countMessage;
        const std::optional<std::int32_t> weight = ConvertInteger(item);
        if (!weight) {
            // With an empty label the bare conversion error is returned.
            return label.empty() ? ConversionErrorText(item)
                                 : std::string(label) + ": " + ConversionErrorText(item);
        }
        weights[count++] = *weight;
        // An item with no comma after it is the last one; a trailing comma leaves an empty final
        // item, which goes to ConvertInteger.
        if (comma == std::string_view::npos)
            break;
        text = text.substr(comma + 1);
    }
    // Fewer than six items reach this point without any conversion error.
    if (count != weights.size())
        return countMessage;
    return weights;
}
