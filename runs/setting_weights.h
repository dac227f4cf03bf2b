#pragma once

#include "machine/codes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// 設定配分: a weight per setting 1..6. Used as a prior (the estimate weighs its likelihoods with
// it) and as a plan (each run draws its setting with it).
using SettingWeights = std::array<std::int32_t, kMaxSetting>;

// A run draws a 設定配分's setting as Pick(NextRandom mod total). NextRandom gives 31 bits, so
// a total above 2^31 leaves the last settings unreachable, and a total T below it favours the
// first 2^31 mod T numbers by one part in floor(2^31 / T). Totals up to 2^16, the range of the
// machine's own lotteries, are drawn exactly (2^16 divides 2^31).
inline constexpr std::int64_t kMaxDrawnWeightTotal = std::int64_t { 1 } << 16;

// What the weights serve: a prior only, or the draw of each run's setting.
enum class WeightUse { Prior, Draw };

// Why the weights are not a 設定配分, as the Japanese message, or nullopt: every weight at least
// 0, a total at least 1 and, for a draw, at most kMaxDrawnWeightTotal.
std::optional<std::string> CheckSettingWeights(const SettingWeights& weights, WeightUse use);

// The total of the weights, in 64 bits (six 32-bit weights may pass 32 bits).
std::int64_t SettingWeightTotal(const SettingWeights& weights);

// Six weights separated by ",", each through the integer conversion, read from left to right:
// the weights, or the first reason they are not (a seventh weight, a missing one, a text that is
// no integer). A conversion error carries `label` in front ("設定配分: 'x' は整数ではありません")
// unless it is empty. The weights are not checked further: see CheckSettingWeights.
std::variant<SettingWeights, std::string> ParseWeights(
    std::string_view text, std::string_view label = {});
