#include "estimate/setting_estimate.h"

#include "exact/exact_figures.h"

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
    const std::int64_t bonuses = std::int64_t { counts.big } + counts.reg;
    if (bonuses > counts.games)
        return std::string("BIG回数とREG回数の合計は、ゲーム数以下にしてください。");
    if (counts.hazureKnown && counts.hazure > counts.games - bonuses)
        return std::string(
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。");
    std::int64_t total = 0;
    for (std::int32_t weight : prior) {
        if (weight < 0)
            return std::string("設定配分の重みは、0以上にしてください。");
        total += weight;
    }
    if (total <= 0)
        return std::string("設定配分の重みの合計は、1以上にしてください。");
    return std::nullopt;
}

const std::array<double, kSettingCount>& LongRunPayouts()
{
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
