/*
 * Computes, for each setting, the exact log-likelihood of a bonus history counted from a reset or
 * from the middle of a day, and turns it into a posterior. ComputeHistorySettingLaws derives, once
 * per setting, the next-start laws and the suffix sums needed for the middle case. HistoryForward
 * starts from the reset start or the stationary law and folds each bonus into a normalised start
 * law, keeping its log in logScale; LogLikelihoods adds the trailing games.
 * EstimateSettingFromHistory picks this pass or the 純ハズレ pass and hands the result to
 * HistoryPosterior.
 */
#include "estimate/history_likelihood.h"

#include "estimate/history_hazure.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

const StretchLaw& LawOf(const SettingLaws& laws, std::size_t index)
{
    // Indices below kModeCount pick that mode's drawn law; kModeCount, which StretchLawIndex gives
    // for a start with stock, picks the stocked law.
    return index < static_cast<std::size_t>(kModeCount) ? laws.stretches.drawn[index]
                                                        : laws.stretches.stocked;
}

HistorySettingLaws ComputeHistorySettingLaws(const ExactMachine& machine, std::int32_t setting)
{
    HistorySettingLaws h;
    h.laws = ComputeSettingLaws(machine, setting);
    for (std::size_t x = 0; x < kStartCount; ++x)
        for (std::size_t end = 0; end < kEndCount; ++end)
            h.next[x][end] = NextStartLaw(machine, setting, h.laws.bonuses, StartOfIndex(x), end);
    for (std::size_t i = 0; i < h.atLeast.size(); ++i) {
        const StretchLaw& law = LawOf(h.laws, i);
        const std::size_t longest = law.chance.size();
        // Both sums from the longest stretch down, so that the small tails keep their digits.
        std::vector<std::array<double, kEndCount>>& atLeast = h.atLeast[i];
        atLeast.assign(longest, {});
        for (std::size_t g = longest; g-- > 0;)
            for (std::size_t end = 0; end < kEndCount; ++end)
                atLeast[g][end] = law.chance[g][end] + (g + 1 < longest ? atLeast[g + 1][end] : 0);
        std::vector<double>& beyond = h.beyond[i];
        beyond.assign(longest + 1, 0.0);
        for (std::size_t g = longest + 1; g-- > 0;)
            beyond[g] = law.survival[g] + (g < longest ? beyond[g + 1] : 0);
    }
    for (std::size_t x = 0; x < kStartCount; ++x)
        h.meanGames += h.laws.stationary[x] * LawOf(h.laws, StretchLawIndex(x)).meanGames;
    return h;
}

} // namespace

HistoryLaws::HistoryLaws(const ExactMachine& machine)
{
    for (std::size_t s = 0; s < kSettingCount; ++s)
        settings[s] = ComputeHistorySettingLaws(machine, static_cast<std::int32_t>(s + 1));
}

const HistorySettingLaws& HistoryLaws::Of(std::int32_t setting) const
{
    assert(IsValidSetting(setting));
    return settings[static_cast<std::size_t>(setting - 1)];
}

const HistoryLaws& ShippedHistoryLaws()
{
    static const HistoryLaws laws(ShippedExactMachine());
    return laws;
}

HistoryForward::HistoryForward(const HistoryLaws& historyLaws, HistoryStart from)
    : laws(&historyLaws)
    , start(from)
{
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        const HistorySettingLaws& h = laws->Of(static_cast<std::int32_t>(s + 1));
        if (start == HistoryStart::Reset) {
            // SetSetting and Reset: the first countdown from mode 0's table, no stock.
            alpha[s][StartIndex({ 0, 0 })] = 1;
        } else {
            // A normal game of a stationary machine: its stretch started in X with chance
            // proportional to pi(X) E[length | X] (longer stretches hold more games), and it
            // is at any of that stretch's games alike. The first stretch's law is built from
            // pi and the tables atLeast and beyond, over E_pi[length].
            alpha[s] = h.laws.stationary;
            // The 1 / E_pi[length] of the residual law goes into the scale, so alpha stays the
            // stationary law.
            logScale[s] = -std::log(h.meanGames);
        }
    }
}

void HistoryForward::Add(HistoryBonus bonus)
{
    assert(bonus.kind == kBonusBig || bonus.kind == kBonusReg);
    // From the middle of a day, the first bonus's games count from an unknown game of its
    // stretch: P(observed games = g, end | X) = P(length >= g, end | X) / E_pi[length].
    const bool residual = start == HistoryStart::Middle && !any;
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        if (logScale[s] == -kInfinity)
            continue;
        const HistorySettingLaws& h = laws->Of(static_cast<std::int32_t>(s + 1));
        StartLaw next {};
        for (std::size_t x = 0; x < kStartCount; ++x) {
            const double weight = alpha[s][x];
            if (weight == 0)
                continue;
            const std::size_t law = StretchLawIndex(x);
            const std::vector<std::array<double, kEndCount>>& table
                = residual ? h.atLeast[law] : LawOf(h.laws, law).chance;
            // A length below 1 or past the table cannot come from this start and adds nothing; if
            // no start gives it, the setting becomes impossible.
            if (bonus.games < 1 || static_cast<std::size_t>(bonus.games) > table.size())
                continue;
            const std::array<double, kEndCount>& row
                = table[static_cast<std::size_t>(bonus.games - 1)];
            // The history records only the kind, so both ends of that kind, sent or not, are
            // summed.
            for (const bool sent : { false, true }) {
                const std::size_t end = EndIndex(bonus.kind, sent);
                const double p = weight * row[end];
                if (p == 0)
                    continue;
                const StartLaw& after = h.next[x][end];
                for (std::size_t to = 0; to < kStartCount; ++to)
                    next[to] += p * after[to];
            }
        }
        double total = 0;
        for (double p : next)
            total += p;
        // !(total > 0) also catches NaN; the setting stays at -infinity and is skipped from then
        // on.
        if (!(total > 0)) {
            logScale[s] = -kInfinity;
            alpha[s] = {};
            continue;
        }
        // Dividing by total after each bonus keeps alpha a law and avoids underflow over long
        // histories; the factor is kept in logScale.
        for (std::size_t to = 0; to < kStartCount; ++to)
            alpha[s][to] = next[to] / total;
        logScale[s] += std::log(total);
    }
    // Set after every setting is updated, so the residual tables apply to the whole first bonus.
    any = true;
}

std::array<double, kSettingCount> HistoryForward::LogLikelihoods(std::int32_t trailingGames) const
{
    assert(trailingGames >= 0);
    const auto g = static_cast<std::size_t>(trailingGames);
    const bool residual = start == HistoryStart::Middle && !any;
    std::array<double, kSettingCount> log {};
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        if (logScale[s] == -kInfinity) {
            log[s] = -kInfinity;
            continue;
        }
        const HistorySettingLaws& h = laws->Of(static_cast<std::int32_t>(s + 1));
        double longer = 0;
        for (std::size_t x = 0; x < kStartCount; ++x) {
            const double weight = alpha[s][x];
            if (weight == 0)
                continue;
            const std::size_t law = StretchLawIndex(x);
            // With no bonus yet from the middle: P(observed > g | X) is the sum over the games
            // of the stretch of P(length > age + g), E[max(length - g, 0)] over E_pi[length].
            const std::vector<double>& tail
                = residual ? h.beyond[law] : LawOf(h.laws, law).survival;
            // A tail without index g means no stretch from that start outlasts g games. Example:
            // after a reset with no bonus this is survival[g] of mode 0's law.
            if (g < tail.size())
                longer += weight * tail[g];
        }
        log[s] = longer > 0 ? logScale[s] + std::log(longer) : -kInfinity;
    }
    return log;
}

std::array<double, kSettingCount> HistoryLogLikelihoods(
    const HistoryLaws& laws, const BonusHistory& history)
{
    HistoryForward forward(laws, history.start);
    for (const HistoryBonus& bonus : history.bonuses)
        forward.Add(bonus);
    return forward.LogLikelihoods(history.trailingGames);
}

std::optional<std::string> CheckHistoryInput(const BonusHistory& history, const SettingPrior& prior)
{
    // The history's message comes first; the prior is checked only when the history passes.
    if (auto message = CheckBonusHistory(history))
        return message;
    return CheckSettingWeights(prior, WeightUse::Prior);
}

std::optional<SettingEstimate> HistoryPosterior(
    const std::array<double, kSettingCount>& logLikelihoods, const SettingPrior& prior)
{
    bool possible = false;
    for (std::size_t s = 0; s < kSettingCount; ++s)
        possible = possible || (prior[s] > 0 && logLikelihoods[s] > -kInfinity);
    if (!possible)
        return std::nullopt;
    return PosteriorFromLogLikelihoods(logLikelihoods, prior, LongRunPayouts());
}

std::optional<SettingEstimate> EstimateSettingFromHistory(
    const BonusHistory& history, const SettingPrior& prior)
{
    assert(!CheckHistoryInput(history, prior));
    // A known 純ハズレ total takes the 純ハズレ pass, which asserts a reset start; otherwise the plain
    // pass handles either start.
    if (history.hazure)
        return HistoryPosterior(
            HistoryHazureLogLikelihoods(ShippedHistoryLaws(), ShippedHistoryHazureLaws(), history),
            prior);
    return HistoryPosterior(HistoryLogLikelihoods(ShippedHistoryLaws(), history), prior);
}
