#pragma once

#include "machine/codes.h"
#include "machine/table_weights.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Consecutive games as ten lists in list order: value k of list j is lists[j][k * stride]. A
// history hands out its lists as they are (stride 1); the game loop may hand out records, one
// game's ten values side by side in list order (stride 10), which is also the order of a record
// of the simulation file. A view: the values belong to whoever handed it out and stay valid
// only for the call it was handed to.
struct GameBlock
{
    static constexpr std::size_t kListCount = 10;

    std::array<const std::int32_t*, kListCount> lists {};
    std::size_t stride = 1;
    std::size_t size = 0;

    std::int32_t Value(std::size_t list, std::size_t k) const { return lists[list][k * stride]; }

    // The games as size * 10 consecutive values, game by game, when they lie so; else null.
    const std::int32_t* Records() const
    {
        if (stride != kListCount)
            return nullptr;
        for (std::size_t j = 1; j < kListCount; ++j)
            if (lists[j] != lists[0] + j)
                return nullptr;
        return lists[0];
    }
};

// The per-game record of one run: ten parallel lists of signed 32-bit values, entry k of each
// describing game k (normal and bonus games alike), 40 bytes a game. The list order is also the
// order of the values in a record of the simulation file.
class GameHistory
{
public:
    static constexpr std::size_t kListCount = GameBlock::kListCount;
    static constexpr std::size_t kBytesPerGame = kListCount * sizeof(std::int32_t);

    // One game's ten values, in list order.
    struct Entry
    {
        std::int32_t playNum;
        std::int32_t medal;
        std::int32_t totalPlay;
        std::int32_t mode;
        std::int32_t bonus;
        std::int32_t yaku;
        std::int32_t control;
        std::int32_t bonusPlay;
        std::int32_t note;
        std::int32_t rt;
    };

    std::size_t size() const { return PlayNumHist.size(); }
    bool empty() const { return PlayNumHist.empty(); }

    void clear();
    void reserve(std::size_t games);
    // Gives back capacity beyond the entries held.
    void shrink_to_fit();

    void push_back(const Entry& e)
    {
        PlayNumHist.push_back(e.playNum);
        MedalHist.push_back(e.medal);
        TotalPlayHist.push_back(e.totalPlay);
        ModeHist.push_back(e.mode);
        BonusHist.push_back(e.bonus);
        YakuHist.push_back(e.yaku);
        ControlHist.push_back(e.control);
        BonusPlayHist.push_back(e.bonusPlay);
        NoteHist.push_back(e.note);
        RTHist.push_back(e.rt);
    }

    Entry at(std::size_t k) const
    {
        return { PlayNumHist[k], MedalHist[k], TotalPlayHist[k], ModeHist[k], BonusHist[k],
            YakuHist[k], ControlHist[k], BonusPlayHist[k], NoteHist[k], RTHist[k] };
    }

    // The values the machine can write into each list, in list order: the ranges of its codes
    // and counters. An entry outside them cannot come from a run.
    struct ValueRange
    {
        std::int32_t min;
        std::int32_t max;

        constexpr bool Contains(std::int32_t value) const { return value >= min && value <= max; }
    };
    static constexpr std::array<ValueRange, kListCount> kValueRanges { {
        { 1, table_weights::kMaxCountdown }, // PlayNumHist: a normal game counts itself
        { std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max() },
        { 1, std::numeric_limits<std::int32_t>::max() }, // TotalPlayHist
        { 0, kModeCount - 1 },
        { kBonusNone, kBonusReg },
        { kOutcomeNone, kOutcomeJacIn },
        { kControlNone, kControlHazure },
        { 0, kBigLastGame }, // BonusPlayHist
        { kEventNone, kEventPan0 },
        { 0, table_weights::kMaxRtGames },
    } };
    // Appends the games of `block` to the ten lists.
    void Append(const GameBlock& block);

    // Games [first, last) as a block; valid until the history changes.
    GameBlock Block(std::size_t first, std::size_t last) const;

    // The list of index 0..9, in list order.
    std::vector<std::int32_t>& List(std::size_t index);
    const std::vector<std::int32_t>& List(std::size_t index) const;

    bool operator==(const GameHistory&) const = default;

    std::vector<std::int32_t> PlayNumHist;
    std::vector<std::int32_t> MedalHist;
    std::vector<std::int32_t> TotalPlayHist;
    std::vector<std::int32_t> ModeHist;
    std::vector<std::int32_t> BonusHist;
    std::vector<std::int32_t> YakuHist;
    std::vector<std::int32_t> ControlHist;
    std::vector<std::int32_t> BonusPlayHist;
    std::vector<std::int32_t> NoteHist;
    std::vector<std::int32_t> RTHist;
};
