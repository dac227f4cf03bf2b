/*
 * Turns the start window's three texts into a StartRequest or the first StartRejection.
 * CheckStartTexts checks the Play数, then the simulation count, then the setting. CheckStartInputs
 * adds the memory limit only once all three texts have passed.
 */
#include "simulation/start_check.h"

#include "machine/codes.h"
#include "simulation/integer_conversion.h"

#include <string>

// Only the exact text "?" means a hidden setting, so " ?" goes on to conversion and is rejected. A
// text that is not an integer and an integer outside the valid settings give the same rejection.
std::variant<SettingChoice, StartRejection> ParseSetting(std::string_view text)
{
    if (text == "?")
        return SettingChoice { true, 0 };
    const std::optional<std::int32_t> value = ConvertInteger(text);
    if (!value || !IsValidSetting(*value))
        return StartRejection { StartRejection::Kind::SettingInvalid, kSettingInvalidMessage };
    return SettingChoice { false, *value };
}

std::variant<StartRequest, StartRejection> CheckStartInputs(std::string_view playNumText,
    std::string_view settingText, std::string_view simNumText, const MemoryBudget& budget)
{
    auto checked = CheckStartTexts(playNumText, settingText, simNumText);
    if (std::holds_alternative<StartRejection>(checked))
        return checked;
    const StartRequest& request = std::get<StartRequest>(checked);
    // A hidden setting becomes nullopt, so the budget uses its largest bonus share over all
    // settings.
    const std::optional<std::int32_t> fixedSetting = request.setting.hidden
        ? std::nullopt
        : std::optional<std::int32_t>(request.setting.setting);
    // A single run is shown, so it must fit the history and the display. Several runs count only
    // one history at a time.
    const std::int32_t maxGames = request.runs == 1 ? budget.MaxShownGames(fixedSetting)
                                                    : budget.MaxBatchGames(fixedSetting);
    // A Play数 equal to the limit is accepted.
    if (request.games > maxGames)
        return StartRejection { StartRejection::Kind::TooLargeForMemory,
            TooLargeMessage(maxGames) };
    return checked;
}

std::variant<StartRequest, StartRejection> CheckStartTexts(
    std::string_view playNumText, std::string_view settingText, std::string_view simNumText)
{
    using Kind = StartRejection::Kind;
    StartRequest request;

    // Non-integer texts report ConversionErrorText, which names the limit when the text is only
    // out of range. Zero or negative counts get their own fixed messages.
    const std::optional<std::int32_t> games = ConvertInteger(playNumText);
    if (!games)
        return StartRejection { Kind::PlayNumNotInteger, ConversionErrorText(playNumText) };
    if (*games < 1)
        return StartRejection { Kind::PlayNumBelowOne, kPlayNumBelowOneMessage };
    request.games = *games;

    const std::optional<std::int32_t> runs = ConvertInteger(simNumText);
    if (!runs)
        return StartRejection { Kind::SimNumNotInteger, ConversionErrorText(simNumText) };
    if (*runs < 1)
        return StartRejection { Kind::SimNumBelowOne, kSimNumBelowOneMessage };
    request.runs = *runs;

    auto setting = ParseSetting(settingText);
    if (auto* rejection = std::get_if<StartRejection>(&setting))
        return std::move(*rejection);
    request.setting = std::get<SettingChoice>(setting);
    return request;
}

// The limit is written without thousands separators; for example, 1000 gives
// "...Play数は、1000以下にしてください。".
std::string TooLargeMessage(std::int32_t maxGames)
{
    return "Play数が大きすぎて、記録がメモリに収まりません。Play数は、" + std::to_string(maxGames)
        + "以下にしてください。";
}
