#pragma once

#include "results/list_column.h"
#include "simulation/game_history.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kBonusListColumnCount = 7;

// The bonus list ("ボーナス情報").
inline constexpr std::array<ListColumn, kBonusListColumnCount> kBonusListColumns { {
    { "PLAY数", 60 },
    { "PLAY数2", 60 },
    { "確定役", 80 },
    { "RT解除契機", 80 },
    { "特殊制御状態", 90 },
    { "終了移行", 60 },
    { "獲得メダル", 70 },
} };

// One bonus: its cells in column order (cells[0] is the caption) and the entry that won it.
// 終了移行 is "" when the win is the last entry; 獲得メダル is "" until the first normal game
// after the bonus is reached, so it stays "" for a history that ends inside the bonus.
struct BonusRow
{
    std::size_t entry = 0;
    std::array<std::string, kBonusListColumnCount> cells;

    bool operator==(const BonusRow&) const = default;
};

// One row per bonus win at a normal game, in history order. A row is completed at the next
// normal game whose PlayNumHist is 1, before that game opens a row of its own (1G連).
std::vector<BonusRow> BuildBonusRows(const GameHistory& history);
