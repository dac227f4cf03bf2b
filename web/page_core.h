#pragma once

#include "estimate/estimate_input.h"
#include "estimate/setting_estimate.h"
#include "exact/exact_figures.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the phone page asks of the core, in plain C++: the same functions compiled natively
// (tested here) and to WebAssembly (bound for the page's script in page_bindings.cpp). The page
// draws what these return and computes nothing of the machine or the estimate itself.

// The page's 設定判別 for the texts as typed: the estimate with its display rows, or the
// message that refuses the input (the tool's, from ParseEstimateTexts), with `ok` false.
struct PageEstimate
{
    bool ok = false;
    std::string message;
    SettingEstimate estimate;
    ObservedCounts counts;
    // "設定1" .. "設定6", "設定4以上", "設定5以上", "期待機械割" with their texts ("12.34%").
    std::array<std::array<std::string, 2>, kSettingCount + 3> rows;
};
PageEstimate EstimateForPage(const EstimateTexts& texts);

// A 設定配分 the page offers as a prior: its name and its weights as the prior's text
// ("50,25,12,7,4,2"), the analysis window's presets in their order.
struct PagePriorPreset
{
    std::string name;
    std::string weights;
};
std::vector<PagePriorPreset> PagePriorPresets();

// 解析値 of one setting: the long-run figures and the zone tables after a bonus (通常) and
// from a reset (朝一).
struct PageExactSetting
{
    ExactFigures figures;
    ZoneCurve afterBonus;
    ZoneCurve fromReset;
};
// Settings 1 to 6 in order, from the machine's own tables.
std::vector<PageExactSetting> PageExactSettings();

// Where a run of the machine stands after its games: what the tool's summary counts.
struct PagePlayResult
{
    std::int32_t setting = 0;
    std::int32_t normalGames = 0;
    std::int32_t medals = 0; // 差枚
};
// A run as the tool plays it (`run --games games --setting setting --seed seed`): the machine
// seeded, set and reset, then the bare game loop to `games` normal games. The page times it to
// compare the WebAssembly machine with the native one; the tests compare its end with the tool's.
PagePlayResult PlayGamesForPage(std::int32_t setting, std::int32_t games, std::uint32_t seed);
