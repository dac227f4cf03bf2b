#pragma once

#include "estimate/bonus_history.h"
#include "estimate/setting_estimate.h"
#include "estimate/setting_model.h"
#include "exact/exact_machine.h"
#include "exact/start_chain.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The exact likelihood of a bonus history given the setting. The machine is a Markov chain
// whose state at each stretch start is X = (mode, stock); the exact laws give, per setting,
// P(length, end | X) and the next start's law given (X, end). A history's likelihood is then a
// forward pass over its bonuses (docs/ESTIMATION.md, "The history"): exact to rounding, in
// time linear in the bonuses.

// What the forward pass reads of one setting, computed once from its exact laws.
struct HistorySettingLaws
{
    SettingLaws laws;
    // next[X][end]: the law of the next start after a stretch from X that ended as `end`.
    std::array<std::array<StartLaw, kEndCount>, kStartCount> next {};
    // For counting from the middle of a day, by stretch law (drawn in mode 0..2, then stocked):
    // atLeast[law][g - 1][end] = P(length >= g, ends as `end`), and
    // beyond[law][g] = sum over t >= g of P(length > t) = E[max(length - g, 0)].
    std::array<std::vector<std::array<double, kEndCount>>, kModeCount + 1> atLeast;
    std::array<std::vector<double>, kModeCount + 1> beyond;
    double meanGames = 0; // E[length] with the start in the stationary law
};

// The stretch law index of a start for HistorySettingLaws' tables: its mode, or kModeCount
// with stock.
constexpr std::size_t StretchLawIndex(std::size_t start)
{
    const StretchStart s = StartOfIndex(start);
    return s.stock > 0 ? static_cast<std::size_t>(kModeCount) : static_cast<std::size_t>(s.mode);
}

// The laws of all six settings of one machine.
class HistoryLaws
{
public:
    explicit HistoryLaws(const ExactMachine& machine);

    const HistorySettingLaws& Of(std::int32_t setting) const;

private:
    std::array<HistorySettingLaws, kSettingCount> settings;
};

// The laws of the machine's own tables, computed on the first call (a few milliseconds).
const HistoryLaws& ShippedHistoryLaws();

// The forward pass, a bonus at a time, for all six settings at once: after any prefix of a
// history, the log-likelihood of that prefix with any number of games after its last bonus.
// A bonus a setting cannot give leaves that setting at -infinity (lengths beyond the machine's
// longest stretch included); nothing else is refused here.
class HistoryForward
{
public:
    HistoryForward(const HistoryLaws& historyLaws, HistoryStart from);

    void Add(HistoryBonus bonus);

    // log P(the bonuses added so far, then more than `trailingGames` games without a bonus |
    // setting), settings 1..6; -infinity where that is impossible.
    std::array<double, kSettingCount> LogLikelihoods(std::int32_t trailingGames) const;

private:
    const HistoryLaws* laws;
    HistoryStart start;
    bool any = false; // a bonus was added
    // Per setting, the law of the next stretch's start and the bonuses so far, divided by
    // exp(logScale), which keeps it summing to 1.
    std::array<StartLaw, kSettingCount> alpha {};
    std::array<double, kSettingCount> logScale {};
};

// log P(history | setting) for settings 1..6.
std::array<double, kSettingCount> HistoryLogLikelihoods(
    const HistoryLaws& laws, const BonusHistory& history);

// Why the history or the prior cannot be estimated (CheckBonusHistory, then the prior as
// CheckEstimateInput checks it), or nullopt.
std::optional<std::string> CheckHistoryInput(
    const BonusHistory& history, const SettingPrior& prior);

// The posterior over the six settings for a history that passes CheckHistoryInput, with the
// machine's own laws (and its 純ハズレ, when counted); the summary figures as for counts. nullopt
// when the history is one the machine can show but none of the settings the prior allows can give
// (the posterior does not exist).
std::optional<SettingEstimate> EstimateSettingFromHistory(
    const BonusHistory& history, const SettingPrior& prior);

// The same from six log-likelihoods: nullopt when every setting with a positive weight has
// -infinity.
std::optional<SettingEstimate> HistoryPosterior(
    const std::array<double, kSettingCount>& logLikelihoods, const SettingPrior& prior);
