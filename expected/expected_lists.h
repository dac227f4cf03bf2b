#pragma once

#include "expected/expected_figures.h"
#include "results/list_column.h"
#include "results/table_text.h"

#include <array>
#include <memory>
#include <string>

// The 期待値 window's four lists, as texts built on request from the pass's figures. Medals with
// a sign and one decimal, yen at the pass's exchange rate, chances in percent; "-" where the
// runs do not define a figure.

// ヤメ時: per group and quit rule, the 期待値 of sitting down at g = 0 and playing to the rule.
inline constexpr std::array<ListColumn, 8> kQuitListColumns { {
    { "設定", 60 },
    { "ヤメ時", 70 },
    { "期待値(枚)", 90 },
    { "95%区間(枚)", 150 },
    { "平均G数", 80 },
    { "期待値(円)", 100 },
    { "座った回数", 90 },
    { "試行回数", 80 },
} };
// 狙い目: per group and quit rule, the smallest g from which the lower bound stays above 0.
inline constexpr std::array<ListColumn, 5> kAimListColumns { {
    { "設定", 60 },
    { "ヤメ時", 70 },
    { "狙い目", 90 },
    { "期待値(枚)", 90 },
    { "95%下限(枚)", 100 },
} };
// 期待値: per group, quit rule and g = 0..1920.
inline constexpr std::array<ListColumn, 8> kExpectedListColumns { {
    { "設定", 60 },
    { "ヤメ時", 70 },
    { "座ったG数", 80 },
    { "座った回数", 90 },
    { "期待値(枚)", 90 },
    { "95%区間(枚)", 150 },
    { "平均G数", 80 },
    { "期待値(円)", 100 },
} };
// ゾーン: per group and g = 1..1921, the simulated hazard and the exact one.
inline constexpr std::array<ListColumn, 8> kZoneListColumns { {
    { "設定", 60 },
    { "G数", 60 },
    { "到達数", 90 },
    { "BIG", 70 },
    { "REG", 70 },
    { "当選率", 80 },
    { "95%区間", 150 },
    { "解析値", 80 },
} };

TextTable QuitListTable(std::shared_ptr<const ExpectedValueFigures> figures);
TextTable AimListTable(std::shared_ptr<const ExpectedValueFigures> figures);
TextTable ExpectedListTable(std::shared_ptr<const ExpectedValueFigures> figures);
TextTable ZoneListTable(std::shared_ptr<const ExpectedValueFigures> figures);

// "ヤメ時32G": a quit rule as the lists and the charts name it.
std::string QuitRuleLabel(std::int32_t quitGames);

// What the figures hold for, as the window says it beside its results: "座る台: 通常 (ボーナス
// 後)、交換率: 5.6枚/100円 (1枚 17.86円)".
std::string ExpectedConditionsText(const ExpectedValueFigures& figures);
