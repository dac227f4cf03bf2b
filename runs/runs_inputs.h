#pragma once

#include "runs/runs_request.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The boxes a window asks a set of runs with (Play数, 試行回数, 設定 with its 設定配分, シード,
// スレッド数): the texts as typed, read into a request.

// The setting box's choices besides "1" to "6" and "?".
inline constexpr std::string_view kAllSettingsText = "全設定";
inline constexpr std::string_view kSettingMixText = "設定配分";

struct RunsInputTexts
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
struct RunsInputRejection
{
    enum class Kind { NotInteger, Invalid };
    Kind kind;
    std::string message;

    bool operator==(const RunsInputRejection&) const = default;
};

// Reads the texts into `request` in the order of the window's boxes, each integer through the
// program's integer conversion, and after Play数, 試行回数, 設定 and スレッド数 asks `check` (the
// feature's own rules, or nullopt) about the request as read so far: the boxes not yet read keep
// the values `request` came with, so each box's refusal comes before anything about later boxes.
// A blank seed (empty or spaces) takes `clockSeed`; otherwise the seed is a decimal integer from
// 0 to 4294967295. The first refusal, or nullopt with the request filled in.
std::optional<RunsInputRejection> ReadRunsInputs(const RunsInputTexts& texts,
    std::uint32_t clockSeed, RunsRequest& request,
    const std::function<std::optional<std::string>()>& check);

// The 設定配分 presets that the windows offer.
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
