#pragma once

#include "results/list_column.h"
#include "results/table_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The figures of one run of an analysis (88 bytes). The counts are those the results core
// counts for the same run's history.
struct RunRow
{
    std::int64_t run = 0; // the run index i of the stream layout
    std::int32_t setting = 0; // the setting played
    std::int32_t games = 0; // normal games (the Play数)
    std::int64_t allGames = 0; // normal and bonus games: the entries of the run's history
    std::int64_t medalsIn = 0; // medals bet
    std::int64_t medalsOut = 0; // medals paid by the machine
    std::int64_t medals = 0; // medalsOut - medalsIn: the final balance, 差枚
    std::int32_t big = 0; // BIG回数
    std::int32_t reg = 0; // REG回数
    std::int32_t bigFirst = 0; // BIG初当り回数
    std::int32_t chain = 0; // 1G連 wins
    std::int32_t maxDrought = 0; // the largest PLAY数2 of the run
    std::array<std::int32_t, 5> koyaku {}; // チェリー, 俵, 松, リプレイ, 純ハズレ

    bool operator==(const RunRow&) const = default;
};

inline constexpr std::size_t kRunRowFieldCount = 17;

// The field names of a row file's header, in column order.
inline constexpr std::array<const char*, kRunRowFieldCount> kRunRowFields { "run", "setting",
    "games", "all_games", "in", "out", "medals", "big", "reg", "big_first", "chain", "max_drought",
    "cherry", "tawara", "matsu", "replay", "hazure" };

// The list of runs as the window shows it: Japanese headers in the same column order.
inline constexpr std::array<ListColumn, kRunRowFieldCount> kRunListColumns { {
    { "番号", 60 },
    { "設定", 40 },
    { "Play数", 70 },
    { "総ゲーム数", 80 },
    { "IN", 80 },
    { "OUT", 80 },
    { "差枚", 70 },
    { "BIG", 50 },
    { "REG", 50 },
    { "BIG初当り", 70 },
    { "1G連", 50 },
    { "最大ハマり", 70 },
    { "チェリー", 60 },
    { "俵", 60 },
    { "松", 60 },
    { "リプレイ", 60 },
    { "純ハズレ", 60 },
} };

// Why no run of an analysis can give `row`, as a Japanese reason naming the columns, or nullopt
// when one can. The machine's rules bound every figure: a run index within the stream layout, a
// setting 1 to 6, at least one normal game; counts not negative; medals = out - in; at most one
// bonus or small role per normal game (big + reg + the small roles <= games, big_first + chain
// <= big + reg, big_first <= big, max_drought <= games); between a BIG's first stage and its
// last game per BIG and a REG's games per REG of bonus games, the bonus won on the last normal
// game not yet played; `out` is what the counted normal games pay plus at most a win per bonus
// game; `in` is at most a full bet per game and at least a full bet per normal game not after
// a replay plus a JAC bet per bonus game. Checked in exact arithmetic for any 64-bit values.
std::optional<std::string> CheckRunRow(const RunRow& row);

// The row's fields in column order, as integers.
std::array<std::int64_t, kRunRowFieldCount> RunRowFields(const RunRow& row);

// The row's cells in column order: plain decimal integers.
std::array<std::string, kRunRowFieldCount> RunRowCells(const RunRow& row);

// The rows' positions in the order of one column (0 to kRunRowFieldCount - 1), ascending or
// descending; rows of equal value keep their own order. For a list sorted by any column.
std::vector<std::uint32_t> RunRowOrder(
    std::span<const RunRow> rows, std::size_t column, bool descending);

// The run list as a table to show, copy or export: the rows at the positions of `order`, in that
// order, with kRunListColumns' headers. It shares the rows.
TextTable RunRowsTable(
    std::shared_ptr<const std::vector<RunRow>> rows, std::vector<std::uint32_t> order);
