#pragma once

#include "estimate/bonus_history.h"
#include "estimate/count_model.h"
#include "estimate/setting_estimate.h"
#include "results/result_stats.h"
#include "results/results.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

// What a recorded run gives the estimate: its counts, and its bonus history from the reset it
// starts at (BonusesOfRun).
struct RunEvidence
{
    ObservedCounts counts;
    std::vector<HistoryBonus> bonuses;

    bool operator==(const RunEvidence&) const = default;
};

// A run's evidence from its results: the counts of their statistics and the bonuses of their
// bonus list, without reading every game again.
RunEvidence EvidenceOfResults(const Results& results, const GameHistory& history);

// The bonus history as the user types it: the bonuses in the text form ParseHistoryText reads
// ("B123,R45"), the games since the last bonus (empty: what the bonuses leave of `games`), the
// games of the counting (ゲーム数, read only when `trailing` is empty), where the counting began,
// 設定配分 (empty: equal weights), and the 純ハズレ counted over the same games (blank: not
// counted). The 純ハズレ count is taken only when the counting began at a reset: from the middle
// of a day no exact pass takes it, and the posterior is the history's alone (the history made
// says which, by its `hazure`).
struct HistoryTexts
{
    std::string bonuses;
    std::string trailing;
    std::string games;
    std::string prior;
    HistoryStart start = HistoryStart::Middle;
    std::string hazure;
};

struct HistoryEstimate
{
    BonusHistory history;
    SettingEstimate estimate;
};

// The posterior from the history (EstimateSettingFromHistory), or the message that says what
// is wrong: each number through the program's integer conversion, the history as
// MakeBonusHistory checks it, the prior as for counts; the message of a history that no
// setting the prior allows can give. No bonus and no games after one: nothing to estimate
// (monostate).
std::variant<std::monostate, HistoryEstimate, std::string> EstimateFromHistoryTexts(
    const HistoryTexts& texts);
