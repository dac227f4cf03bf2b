#pragma once

#include "estimate/estimate_input.h"
#include "estimate/setting_estimate.h"
#include "exact/exact_figures.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

// The page's 設定判別 from the data counter's bonus history. The texts are the window's
// (HistoryTexts), the bonuses as typed or pasted into the page's box (PastedHistoryText reads
// them). Three states: the posterior with its display rows and the caption of the history it
// was worked out from (`ok`); nothing to estimate yet (`empty`, with `message` saying what to
// enter); or the message that refuses the texts (EstimateFromHistoryTexts's).
struct PageHistoryEstimate
{
    bool ok = false;
    bool empty = false;
    std::string message;
    SettingEstimate estimate;
    std::string countsText; // HistoryCountsText
    std::array<std::array<std::string, 2>, kSettingCount + 3> rows;
};
PageHistoryEstimate EstimateHistoryForPage(const HistoryTexts& texts);

// An edit of the history box by its buttons: the box's new text, or the message that refuses
// the edit with the text left as it was.
struct PageHistoryEdit
{
    bool ok = false;
    std::string text;
    std::string message;
};

// The box's history with one more bonus at its end: `kind` (kBonusBig or kBonusReg) after
// `games` games, typed in the page's small box. The history is read as the estimate reads it
// and written back in the text form ("B123,R45,B1"); a history that does not read, or games
// that are not a bonus's, give the parser's message.
PageHistoryEdit AddHistoryBonus(std::string_view pasted, std::int32_t kind, std::string_view games);

// The box's history without its last item, the items otherwise as they were (joined by
// commas). The items are not read, so a wrong last item can be taken back too.
std::string RemoveLastHistoryItem(std::string_view pasted);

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
