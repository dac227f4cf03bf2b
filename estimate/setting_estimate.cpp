/*
 * Turns observed game, BIG, REG and optional 純ハズレ counts into a posterior over the settings. It
 * validates the counts, scores each setting by its count model at the game count, weights the
 * scores by the prior and normalises them. The expected payout mixes each setting's exact long-run
 * payout, which is computed once and cached.
 */
#include "estimate/setting_estimate.h"

#include "exact/exact_figures.h"
#include "machine/table_weights.h"
#include "results/number_text.h"
#include "runs/setting_weights.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

std::optional<std::string> CheckEstimateInput(
    const ObservedCounts& counts, const SettingPrior& prior)
{
    if (counts.games < 0)
        return std::string("ゲーム数は、0以上にしてください。");
    if (counts.big < 0)
        return std::string("BIG回数は、0以上にしてください。");
    if (counts.reg < 0)
        return std::string("REG回数は、0以上にしてください。");
    if (counts.hazureKnown && counts.hazure < 0)
        return std::string("純ハズレ回数は、0以上にしてください。");
    // Summed in 64 bits so that two large int32 counts cannot overflow.
    const std::int64_t bonuses = std::int64_t { counts.big } + counts.reg;
    if (bonuses > counts.games)
        return std::string("BIG回数とREG回数の合計は、ゲーム数以下にしてください。");
    // No countdown is longer than kMaxCountdown games, so however the counting began (at a
    // reset, or inside a stretch), the games span at most one stretch more than the bonuses.
    constexpr std::int64_t kLongest = table_weights::kMaxCountdown;
    // With L = kLongest and 2L + 1 games, one bonus allows at most 2L games, so the check fails
    // and least is ceil((2L + 1) / L) - 1 = 2.
    if (counts.games > (bonuses + 1) * kLongest) {
        const std::int64_t least = (counts.games + kLongest - 1) / kLongest - 1;
        return "ボーナスなしで続くのは最長" + GroupedIntegerText(kLongest) + "ゲームです。ゲーム数"
            + GroupedIntegerText(counts.games) + "なら、BIG回数とREG回数の合計は"
            + GroupedIntegerText(least) + "以上です。";
    }
    if (counts.hazureKnown && counts.hazure > counts.games - bonuses)
        return std::string(
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。");
    return CheckSettingWeights(prior, WeightUse::Prior);
}

const std::array<double, kSettingCount>& LongRunPayouts()
{
    // Computed on first use and kept; C++ initialises a function-local static only once, even when
    // several threads call at the same time.
    static const std::array<double, kSettingCount> payouts = [] {
        const ExactMachine machine = ShippedExactMachine();
        std::array<double, kSettingCount> payout {};
        for (std::size_t s = 0; s < kSettingCount; ++s) {
            const auto setting = static_cast<std::int32_t>(s + 1);
            payout[s] = ComputeExactFigures(ComputeSettingLaws(machine, setting)).payout;
        }
        return payout;
    }();
    return payouts;
}

std::array<double, kSettingCount> SettingLogLikelihoods(
    const SettingModel& model, const ObservedCounts& counts)
{
    std::array<double, kSettingCount> log {};
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        const auto setting = static_cast<std::int32_t>(s + 1);
        log[s] = CountLogLikelihood(CountModelAt(model, setting, counts.games), setting, counts);
    }
    return log;
}

SettingEstimate PosteriorFromLogLikelihoods(const std::array<double, kSettingCount>& logLikelihoods,
    const SettingPrior& prior, const std::array<double, kSettingCount>& payout)
{
    std::array<double, kSettingCount> log {};
    double top = -kInfinity;
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        // A setting with prior 0 gets -infinity, so it ends with probability 0.
        log[s] = prior[s] > 0 ? logLikelihoods[s] + std::log(static_cast<double>(prior[s]))
                              : -kInfinity;
        top = std::max(top, log[s]);
    }
    SettingEstimate estimate;
    double total = 0;
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        // Counts that no setting of the prior can give (only far outside the machine's range)
        // leave the prior as it is.
        const double weight = std::isfinite(top) ? (prior[s] > 0 ? std::exp(log[s] - top) : 0.0)
                                                 : static_cast<double>(prior[s]);
        estimate.probability[s] = weight;
        total += weight;
    }
    assert(total > 0);
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        estimate.probability[s] /= total;
        estimate.expectedPayout += estimate.probability[s] * payout[s];
    }
    // Indices 3 to 5 are settings 4 to 6, so high4 is 設定4以上 and high5 is 設定5以上.
    estimate.high4 = estimate.probability[3] + estimate.probability[4] + estimate.probability[5];
    estimate.high5 = estimate.probability[4] + estimate.probability[5];
    return estimate;
}

SettingEstimate EstimateSetting(
    const SettingModel& model, const ObservedCounts& counts, const SettingPrior& prior)
{
    assert(!CheckEstimateInput(counts, prior));
    return PosteriorFromLogLikelihoods(
        SettingLogLikelihoods(model, counts), prior, LongRunPayouts());
}
