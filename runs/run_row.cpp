#include "runs/run_row.h"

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

std::vector<std::uint32_t> RunRowOrder(
    std::span<const RunRow> rows, std::size_t column, bool descending)
{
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
    const auto key = [&](std::int64_t value) {
        return descending ? static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(value)
                          : static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(min);
    };
    const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);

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
    table.rowTexts = [rows = std::move(rows), order = std::move(order)](
                         std::size_t row, std::vector<std::string>& cells) {
        const auto texts = RunRowCells((*rows)[order[row]]);
        std::copy(texts.begin(), texts.end(), cells.begin());
    };
    return table;
}
