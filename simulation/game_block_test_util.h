#pragma once

#include "simulation/game_history.h"

#include <cassert>
#include <cstdint>
#include <vector>

// For tests: a history's games as records, one game's ten values side by side, the layout the
// game loop hands to a file.
inline std::vector<std::int32_t> RecordsOf(const GameHistory& history)
{
    std::vector<std::int32_t> records;
    records.reserve(history.size() * GameHistory::kListCount);
    for (std::size_t k = 0; k < history.size(); ++k)
        for (std::size_t j = 0; j < GameHistory::kListCount; ++j)
            records.push_back(history.List(j)[k]);
    return records;
}

// Games [first, last) of `records` as a block of records (stride 10).
inline GameBlock RecordBlock(
    const std::vector<std::int32_t>& records, std::size_t first, std::size_t last)
{
    assert(first <= last && last * GameBlock::kListCount <= records.size());
    GameBlock block;
    block.stride = GameBlock::kListCount;
    for (std::size_t j = 0; j < GameBlock::kListCount; ++j)
        block.lists[j] = records.data() + first * GameBlock::kListCount + j;
    block.size = last - first;
    return block;
}
