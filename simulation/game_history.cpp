/*
 * Implements GameHistory's operations on all ten lists by walking them through List, whose index
 * order is the file's record order. Append copies a GameBlock in, either contiguously or by
 * gathering one column out of interleaved records. Block hands out the lists as a stride-1 view
 * that lasts until the history changes.
 */
#include "simulation/game_history.h"

#include <cassert>
#include <utility>

void GameHistory::clear()
{
    for (std::size_t i = 0; i < kListCount; ++i)
        List(i).clear();
}

void GameHistory::reserve(std::size_t games)
{
    for (std::size_t i = 0; i < kListCount; ++i)
        List(i).reserve(games);
}

void GameHistory::shrink_to_fit()
{
    for (std::size_t i = 0; i < kListCount; ++i)
        List(i).shrink_to_fit();
}

void GameHistory::Append(const GameBlock& block)
{
    for (std::size_t j = 0; j < kListCount; ++j) {
        std::vector<std::int32_t>& list = List(j);
        const std::int32_t* const in = block.lists[j];
        // Stride 1 means the values lie side by side, so one range insert copies them.
        if (block.stride == 1) {
            list.insert(list.end(), in, in + block.size);
            continue;
        }
        const std::size_t old = list.size();
        list.resize(old + block.size);
        std::int32_t* const out = list.data() + old;
        const std::size_t stride = block.stride;
        // Example with stride 10: the list j pointer starts at records + j, so this reads in[0],
        // in[10] and so on, one value per game.
        for (std::size_t k = 0; k < block.size; ++k)
            out[k] = in[k * stride];
    }
}

GameBlock GameHistory::Block(std::size_t first, std::size_t last) const
{
    assert(first <= last && last <= size());
    GameBlock block;
    for (std::size_t j = 0; j < kListCount; ++j)
        block.lists[j] = List(j).data() + first;
    block.size = last - first;
    return block;
}

std::vector<std::int32_t>& GameHistory::List(std::size_t index)
{
    // Reuses the const switch and casts the constness away, which the language allows because this
    // overload is only called on a non-const object.
    return const_cast<std::vector<std::int32_t>&>(std::as_const(*this).List(index));
}

const std::vector<std::int32_t>& GameHistory::List(std::size_t index) const
{
    switch (index) {
    case 0:
        return PlayNumHist;
    case 1:
        return MedalHist;
    case 2:
        return TotalPlayHist;
    case 3:
        return ModeHist;
    case 4:
        return BonusHist;
    case 5:
        return YakuHist;
    case 6:
        return ControlHist;
    case 7:
        return BonusPlayHist;
    case 8:
        return NoteHist;
    default:
        // Every index above 8 reaches this case, and without assert it returns RTHist.
        assert(index == 9);
        return RTHist;
    }
}
