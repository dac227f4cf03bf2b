#pragma once

#include "estimate/count_model.h"
#include "estimate/setting_model.h"
#include "runs/setting_weights.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// 設定配分 as a prior: a weight per setting; non-negative, with a positive total.
using SettingPrior = SettingWeights;

inline constexpr SettingPrior kEqualPrior { 1, 1, 1, 1, 1, 1 };

// What the estimate says about the setting of a machine whose counts were observed.
struct SettingEstimate
{
    std::array<double, kSettingCount> probability {}; // P(setting = s | counts), summing to 1
    double high4 = 0; // P(設定4以上)
    double high5 = 0; // P(設定5以上)
    double expectedPayout = 0; // long-run 機械割 averaged over the posterior

    bool operator==(const SettingEstimate&) const = default;
};

// Why the counts or the prior cannot be estimated, as the Japanese message for the user, or
// nullopt: counts not negative, BIG + REG within the games, 純ハズレ within the games that won
// no bonus, weights not negative with a positive total.
std::optional<std::string> CheckEstimateInput(
    const ObservedCounts& counts, const SettingPrior& prior);

// The posterior over the six settings (the input must pass CheckEstimateInput). Bayes' rule on
// the model's likelihoods, in logarithms so that long runs lose no setting to underflow; the
// expected 機械割 with LongRunPayouts.
SettingEstimate EstimateSetting(
    const SettingModel& model, const ObservedCounts& counts, const SettingPrior& prior);

// Each setting's long-run 機械割, exact from the machine's tables; computed on the first call.
const std::array<double, kSettingCount>& LongRunPayouts();

// The six settings' log-likelihoods of the counts (for the calibration's baseline and tests).
std::array<double, kSettingCount> SettingLogLikelihoods(
    const SettingModel& model, const ObservedCounts& counts);

// The posterior from six log-likelihoods and a prior; the summary figures with `payout`.
SettingEstimate PosteriorFromLogLikelihoods(const std::array<double, kSettingCount>& logLikelihoods,
    const SettingPrior& prior, const std::array<double, kSettingCount>& payout);
