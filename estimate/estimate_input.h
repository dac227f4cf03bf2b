#pragma once

#include "estimate/count_model.h"
#include "estimate/setting_estimate.h"
#include "results/result_stats.h"

#include <string>
#include <string_view>
#include <variant>

// The texts of a setting estimate as the user types them (in the window or after the tool's
// options): ゲーム数, BIG回数, REG回数, 純ハズレ回数 (empty: not counted) and 設定配分 (empty:
// equal weights; otherwise six weights separated by ",").
struct EstimateTexts
{
    std::string games;
    std::string big;
    std::string reg;
    std::string hazure;
    std::string prior;
};

struct EstimateInput
{
    ObservedCounts counts;
    SettingPrior prior = kEqualPrior;

    bool operator==(const EstimateInput&) const = default;
};

// The input, or the Japanese message that says what is wrong: each number through the
// program's integer conversion, then CheckEstimateInput.
std::variant<EstimateInput, std::string> ParseEstimateTexts(const EstimateTexts& texts);

// Six weights "w1,w2,w3,w4,w5,w6" through the integer conversion (signs and ranges are
// CheckEstimateInput's), or the message.
std::variant<SettingPrior, std::string> ParseSettingPrior(std::string_view text);

// The counts of a shown run or a file as the results core counts them: its normal games,
// BIG回数, REG回数 and 純ハズレ (always counted).
ObservedCounts CountsOfResults(const ResultStats& stats);
