#include "analysis/run_row.h"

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
