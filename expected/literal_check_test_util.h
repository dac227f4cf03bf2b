#pragma once

#include "expected/expected_request.h"
#include "expected/expected_sums.h"
#include "machine/codes.h"
#include "simulation/game_history.h"

#include <cstdint>
#include <span>
#include <vector>

// The definitions of a 期待値 pass applied literally to a whole history, one entry at a time,
// with nothing shared with the pass's own bookkeeping: tests compare the two.

// One game as the check reads it.
struct PlayedGame
{
    bool bonusGame = false;
    std::int32_t medals = 0; // balance after the game
    std::int32_t normalGames = 0; // normal games played since Reset, this one included
    std::int32_t won = kBonusNone; // a normal game that won a bonus: its kind
};

inline std::vector<PlayedGame> PlayedGamesOf(const GameHistory& history)
{
    std::vector<PlayedGame> games(history.size());
    for (std::size_t k = 0; k < history.size(); ++k) {
        const bool bonus = history.BonusPlayHist[k] != 0;
        const std::int32_t outcome = history.YakuHist[k];
        games[k] = { bonus, history.MedalHist[k], history.TotalPlayHist[k],
            !bonus && outcome == kOutcomeBigWon       ? kBonusBig
                : !bonus && outcome == kOutcomeRegWon ? kBonusReg
                                                      : kBonusNone };
    }
    return games;
}

// Adds one run to `into` (allocated for `quits`) and, for the zone table, the counted stretches
// reaching each g to reached[g] (kMaxCountdown + 1 values). Positions count games played: an
// entry or a quit at position p is right after game p - 1. False when the history ends before
// some counted entry has quit or some counted stretch has ended.
inline bool AddRunLiterally(std::span<const PlayedGame> games, std::int32_t playNum,
    std::span<const std::int32_t> quits, EntryStretches from, SettingSums& into,
    std::vector<std::int64_t>& reached)
{
    const auto size = static_cast<std::int64_t>(games.size());
    const auto at
        = [&](std::int64_t i) -> const PlayedGame& { return games[static_cast<std::size_t>(i)]; };
    const auto balanceAt = [&](std::int64_t p) { return p == 0 ? 0 : at(p - 1).medals; };
    const auto normalAt = [&](std::int64_t p) { return p == 0 ? 0 : at(p - 1).normalGames; };
    // The last game of a bonus is a bonus game that a normal game follows.
    const auto endsBonus
        = [&](std::int64_t i) { return at(i).bonusGame && i + 1 < size && !at(i + 1).bonusGame; };

    std::vector<std::int64_t> starts { 0 };
    for (std::int64_t i = 0; i < size; ++i)
        if (endsBonus(i))
            starts.push_back(i + 1);

    std::vector<std::int64_t> n(kEntryPoints, 0);
    std::vector<std::vector<std::int64_t>> e(quits.size(), std::vector<std::int64_t>(kEntryPoints));
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const bool counted = from == EntryStretches::FromReset ? k == 0 : k > 0;
        const std::int64_t start = starts[k];
        if (!counted || normalAt(start) >= playNum)
            continue;
        // The stretch's length: its normal games up to and including the one that wins.
        std::int64_t length = 0;
        std::int64_t i = start;
        while (true) {
            if (i >= size)
                return false;
            ++length;
            if (at(i).won != kBonusNone)
                break;
            ++i;
        }
        for (std::int64_t g = 1; g <= length; ++g)
            ++reached[static_cast<std::size_t>(g)];
        ++(at(i).won == kBonusBig ? into.big : into.reg)[static_cast<std::size_t>(length)];

        for (std::int64_t g = 0; g < length; ++g) {
            const std::int64_t entry = start + g;
            if (normalAt(entry) >= playNum)
                break;
            ++n[static_cast<std::size_t>(g)];
            into.entries[static_cast<std::size_t>(g)] += 1;
            for (std::size_t y = 0; y < quits.size(); ++y) {
                // Walk from the entry: a bonus must end first; then the first point with Y
                // normal games since the last bonus ended, none of them winning.
                bool bonusDone = false;
                std::int64_t sinceEnd = 0;
                std::int64_t quit = -1;
                for (std::int64_t j = entry; j < size && quit < 0; ++j) {
                    if (!at(j).bonusGame) {
                        if (bonusDone && ++sinceEnd == quits[y] && at(j).won == kBonusNone)
                            quit = j + 1;
                    } else if (endsBonus(j)) {
                        bonusDone = true;
                        sinceEnd = 0;
                        if (quits[y] == 0)
                            quit = j + 1;
                    }
                }
                if (quit < 0)
                    return false;
                const std::int64_t net = balanceAt(quit) - balanceAt(entry);
                e[y][static_cast<std::size_t>(g)] += net;
                into.quits[y].net[static_cast<std::size_t>(g)] += net;
                into.quits[y].games[static_cast<std::size_t>(g)] += quit - entry;
            }
        }
    }
    ++into.runs;
    for (std::size_t g = 0; g < kEntryPoints; ++g) {
        into.nn[g] += static_cast<Int128>(n[g]) * n[g];
        for (std::size_t y = 0; y < quits.size(); ++y) {
            into.quits[y].ee[g] += static_cast<Int128>(e[y][g]) * e[y][g];
            into.quits[y].en[g] += static_cast<Int128>(e[y][g]) * n[g];
        }
    }
    return true;
}
