/*
 * Checks, formats, orders and tabulates the figures of analysis runs. CheckRunRow tests a row
 * against the machine's rules in a fixed order and returns the first reason that fails.
 * RunRowFields gives the one column order that RunRowCells, RunRowOrder and RunRowsTable all read
 * through, so a column index means the same field in each. RunRowOrder returns positions rather
 * than moving rows, and RunRowsTable pairs such positions with shared rows to build each row's
 * cells when asked for them.
 */
#include "runs/run_row.h"

#include "runs/stream_layout.h"
#include "machine/codes.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace {

// Wide enough for any sum or product of a few 64-bit fields.
__extension__ typedef __int128 Wide;

} // namespace

std::optional<std::string> CheckRunRow(const RunRow& row)
{
    // Negatives are refused first, so every later bound works on counts of zero or more.
    const bool negative = row.run < 0 || row.allGames < 0 || row.medalsIn < 0 || row.medalsOut < 0
        || row.big < 0 || row.reg < 0 || row.bigFirst < 0 || row.chain < 0 || row.maxDrought < 0
        || std::any_of(row.koyaku.begin(), row.koyaku.end(), [](std::int32_t n) { return n < 0; });
    if (negative)
        return std::string("負の値があります");
    if (row.run > kMaxRunIndex)
        return "回の番号 (run) が0～" + std::to_string(kMaxRunIndex) + "ではありません";
    if (!IsValidSetting(row.setting))
        return std::string("設定 (setting) が1～6ではありません");
    if (row.games < 1)
        return std::string("ゲーム数 (games) が1以上ではありません");
    // The comparison is done in 128 bits, where out - in cannot overflow however far apart the two
    // 64-bit values are.
    if (Wide { row.medals } != Wide { row.medalsOut } - row.medalsIn)
        return std::string("medals が out - in と一致しません");
    if (row.allGames < row.games)
        return std::string("all_games が games より少なくなっています");

    const Wide wins = Wide { row.big } + row.reg;
    Wide smallRoles = 0;
    for (const std::int32_t count : row.koyaku)
        smallRoles += count;
    if (wins + smallRoles > row.games)
        return std::string("big、reg と小役の回数の合計が games を超えています");
    if (row.bigFirst > row.big || Wide { row.bigFirst } + row.chain > wins)
        return std::string("big_first と chain が big、reg と合いません");
    if (row.maxDrought > row.games)
        return std::string("max_drought が games を超えています");

    const Wide bonusGames = Wide { row.allGames } - row.games;
    // Every bonus but one won on the last normal game has been played to its end.
    const Wide leastBonusGames = Wide { kBigFirstStageGames } * row.big
        + Wide { kRegGames } * row.reg - kBigFirstStageGames;
    // With no bonus the upper bound is 0, so a run without BIG or REG must have all_games equal to
    // games.
    if (bonusGames > Wide { kBigLastGame } * row.big + Wide { kRegGames } * row.reg
        || bonusGames < leastBonusGames)
        return std::string("all_games が big、reg の回数と合いません");

    // The small-role payouts are looked up by kOutcomeCherry + i, which relies on those outcome
    // codes following one another in koyaku's column order.
    Wide normalPayout = Wide { NormalGamePayout(kOutcomeBigWon) } * row.big
        + Wide { NormalGamePayout(kOutcomeRegWon) } * row.reg;
    for (std::size_t i = 0; i < row.koyaku.size(); ++i)
        normalPayout += Wide { NormalGamePayout(kOutcomeCherry + static_cast<std::int32_t>(i)) }
            * row.koyaku[i];
    // Whatever out exceeds the normal games' payouts came from bonus games; it may be zero when no
    // bonus game paid.
    const Wide bonusPayout = Wide { row.medalsOut } - normalPayout;
    if (bonusPayout < 0 || bonusPayout > Wide { kBonusPayout } * bonusGames)
        return std::string("out が回数から決まる範囲にありません");

    // This is the index of the replay count in koyaku. A normal game after a replay bets nothing,
    // so at most that many normal games go without a full bet.
    constexpr std::size_t kReplay = kOutcomeReplay - kOutcomeCherry;
    const Wide leastBet = Wide { kBet } * (Wide { row.games } - row.koyaku[kReplay])
        + Wide { kJacBet } * bonusGames;
    if (row.medalsIn > Wide { kBet } * row.allGames || row.medalsIn < leastBet)
        return std::string("in が回数から決まる範囲にありません");
    return std::nullopt;
}

std::array<std::int64_t, kRunRowFieldCount> RunRowFields(const RunRow& row)
{
    return { row.run, row.setting, row.games, row.allGames, row.medalsIn, row.medalsOut, row.medals,
        row.big, row.reg, row.bigFirst, row.chain, row.maxDrought, row.koyaku[0], row.koyaku[1],
        row.koyaku[2], row.koyaku[3], row.koyaku[4] };
}

std::array<std::string, kRunRowFieldCount> RunRowCells(const RunRow& row)
{
    const std::array<std::int64_t, kRunRowFieldCount> fields = RunRowFields(row);
    std::array<std::string, kRunRowFieldCount> cells;
    for (std::size_t i = 0; i < kRunRowFieldCount; ++i)
        cells[i] = std::to_string(fields[i]);
    return cells;
}

std::vector<std::uint32_t> RunRowOrder(
    std::span<const RunRow> rows, std::size_t column, bool descending)
{
    // Callers pass a column below kRunRowFieldCount and at most 2^32 - 1 rows, so positions fit
    // the uint32 entries.
    assert(column < kRunRowFieldCount);
    assert(rows.size() <= std::numeric_limits<std::uint32_t>::max());
    const std::size_t n = rows.size();
    std::vector<std::uint32_t> order(n);
    if (n == 0)
        return order;
    // Sort keys: the value from the smallest up (or from the largest down), never negative.
    std::vector<std::int64_t> values(n);
    for (std::size_t i = 0; i < n; ++i)
        values[i] = RunRowFields(rows[i])[column];
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::int64_t min = *low;
    const std::int64_t max = *high;
    // Keys are computed in uint64, where max - value and value - min stay exact even when the
    // int64 difference would overflow, as with a column holding INT64_MIN / 2 next to positive
    // values.
    const auto key = [&](std::int64_t value) {
        return descending ? static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(value)
                          : static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(min);
    };
    const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);

    // Counting sort is used only when the key range is small next to the row count, which keeps
    // the bucket array within about 4n + 1024 entries. Trace for settings {6,6,1,2,1,3} ascending:
    // min is 1 and the keys are {5,5,0,1,0,2}. The prefix sums give starts {0,2,3,4,4,4,6}, and
    // placing in position order yields {2,4,3,5,0,1}.
    if (range <= 4 * static_cast<std::uint64_t>(n) + 1024) {
        // The usual case (balances, counts, run numbers): a counting sort, one pass to count
        // and one to place; positions in increasing order keep ties in list order.
        std::vector<std::uint32_t> starts(static_cast<std::size_t>(range) + 2, 0);
        for (const std::int64_t value : values)
            ++starts[static_cast<std::size_t>(key(value)) + 1];
        for (std::size_t k = 1; k < starts.size(); ++k)
            starts[k] += starts[k - 1];
        for (std::size_t i = 0; i < n; ++i)
            order[starts[static_cast<std::size_t>(key(values[i]))]++]
                = static_cast<std::uint32_t>(i);
        return order;
    }
    // Values spread wider than the rows: (key, position) pairs, the position breaking ties.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed(n);
    for (std::size_t i = 0; i < n; ++i)
        keyed[i] = { key(values[i]), static_cast<std::uint32_t>(i) };
    // Pairs compare by key first, then by position, which keeps ties in list order without a
    // stable sort.
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < n; ++i)
        order[i] = keyed[i].second;
    return order;
}

TextTable RunRowsTable(
    std::shared_ptr<const std::vector<RunRow>> rows, std::vector<std::uint32_t> order)
{
    TextTable table;
    for (const ListColumn& column : kRunListColumns)
        table.headers.emplace_back(column.header);
    table.rowCount = order.size();
    // The lambda owns the shared rows and the order, so the table stays valid after the caller
    // drops its pointer. `cells` must already hold kRunRowFieldCount entries, since the texts are
    // copied over them.
    table.rowTexts = [rows = std::move(rows), order = std::move(order)](
                         std::size_t row, std::vector<std::string>& cells) {
        const auto texts = RunRowCells((*rows)[order[row]]);
        std::copy(texts.begin(), texts.end(), cells.begin());
    };
    return table;
}
