#pragma once

#include "analysis/analysis.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The analysis window's inputs: the texts as typed, checked into a request.

// The setting box's choices besides "1" to "6" and "?".
inline constexpr std::string_view kAllSettingsText = "全設定";
inline constexpr std::string_view kSettingMixText = "設定配分";

struct AnalysisInputTexts
{
    std::string games; // Play数
    std::string runs; // 試行回数
    std::string setting; // "1" to "6", "?", kAllSettingsText or kSettingMixText
    std::array<std::string, 6>
        weights; // 設定1 to 設定6 of the 設定配分; read with kSettingMixText only
    std::string seed; // blank: the clock's seed
    std::string threads;
};

// Why the inputs are refused. A text that is not an integer goes to the general error box, as
// in the main window; every other refusal to the "エラー" box.
struct AnalysisInputRejection
{
    enum class Kind { NotInteger, Invalid };
    Kind kind;
    std::string message;

    bool operator==(const AnalysisInputRejection&) const = default;
};

// Checks the texts in the order of the window's boxes: each integer through the program's
// integer conversion and at once through CheckAnalysisRequest's rules for it (the thread limit
// among them), and last whether the analysis fits in `availableBytes` (CheckAnalysisRequest). A
// blank seed (empty or spaces) takes `clockSeed`; otherwise the seed is a decimal integer from 0 to
// 4294967295. The request starts at run 0 with the full band.
std::variant<AnalysisRequest, AnalysisInputRejection> CheckAnalysisInputs(
    const AnalysisInputTexts& texts, std::uint32_t clockSeed, std::uint64_t availableBytes);

// The seed of an analysis whose seed box is blank: the clock's seconds, or, when an earlier
// such analysis of the program got that seed or a later one (two started within a second),
// the seed after the last one given (`previous`), so that no two of them share a seed.
std::uint32_t ClockSeed(std::uint32_t clockSeconds, std::optional<std::uint32_t> previous);

// The 設定配分 presets that the window offers.
struct SettingMixPreset
{
    std::string_view name;
    std::array<std::int32_t, 6> weights;
};
inline constexpr std::array<SettingMixPreset, 4> kSettingMixPresets { {
    { "均等", { 1, 1, 1, 1, 1, 1 } },
    { "低設定中心", { 50, 25, 12, 7, 4, 2 } },
    { "高設定多め", { 10, 10, 15, 20, 20, 25 } },
    { "設定1のみ", { 1, 0, 0, 0, 0, 0 } },
} };
