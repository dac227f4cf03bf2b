/*
 * Turns a RunRow into its fields in the row file's column order, into the decimal text of those
 * fields, and into an order of rows sorted by any one column. RunRowFields alone fixes the column
 * order; the cells and the sort both read through it.
 */
#include "analysis/run_row.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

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

// Returns positions into rows, sorted by the field at column, with ties kept in their original
// order.
std::vector<std::uint32_t> RunRowOrder(
    std::span<const RunRow> rows, std::size_t column, bool descending)
{
    assert(column < kRunRowFieldCount);
    assert(rows.size() <= std::numeric_limits<std::uint32_t>::max());
    // Sorting (key, position) pairs reads each row once, and the position breaks ties, so the
    // order is stable without a stable sort.
    std::vector<std::pair<std::int64_t, std::uint32_t>> keyed(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t value = RunRowFields(rows[i])[column];
        // ~value equals -value - 1, which reverses the order without the overflow that negating
        // INT64_MIN would cause. For example, 5 becomes -6 and 7 becomes -8, so 7 sorts first.
        keyed[i] = { descending ? ~value : value, static_cast<std::uint32_t>(i) };
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::uint32_t> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
    return order;
}
