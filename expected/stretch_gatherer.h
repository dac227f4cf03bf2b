#pragma once

#include "expected/expected_request.h"
#include "expected/expected_sums.h"
#include "machine/codes.h"

#include <cassert>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// Gathers one run's entries for every quit rule at once, game by game, into the sums of its
// setting; then the next run. Its memory does not depend on the Play数 or the number of runs.
//
// What it counts. Stretch 0 starts at Reset, stretch k + 1 right after the last game of the
// bonus that ends stretch k. A counted stretch (by EntryStretches) that starts at normal-game
// count N below the Play数 G and has length L offers the entries g = 0..E - 1, E = min(L, G - N).
// Quit rule Y takes every entry of stretch k to the first later stretch j whose length exceeds
// Y, and leaves right after its normal game Y (Y = 0: as the bonus before it ends); net and
// games are the balance and all games played there less those at the entry. The run is played
// on past G until every counted entry has quit.
//
// How. A quit point depends on the stretch and Y only, so each stretch adds its quit balances
// to the range g < E with one entry of a difference array per Y, and only its own balances go
// through the range (O(L) a stretch for every Y). Stretches waiting for the same quit point
// share it, so they wait as counts by E. At the end of a run the arrays are summed into e_rg
// and n_rg once, over the entry points the run reached.
class StretchGatherer
{
public:
    StretchGatherer(std::span<const std::int32_t> quitGames, EntryStretches stretches);

    // A run starts on a machine just Reset, to Play数 `games`; its figures go into `into` (sums
    // allocated for the gatherer's quit list) when FinishRun is called. Abandons any run begun
    // before and not finished.
    template <class Machine>
    void BeginRun(const Machine& machine, std::int32_t games, SettingSums& into)
    {
        Clear();
        target = &into;
        playNum = games;
        allGames = 0;
        laterStretchesCount = stretches == EntryStretches::AfterBonus;
        StartStretch(machine.normalGames, machine.medals, stretches == EntryStretches::FromReset);
    }

    // Counts the game the machine has just played (after every Play).
    template <class Machine>
    void Observe(const Machine& machine)
    {
        ++allGames;
        if (machine.bonusGame == 0) {
            const std::int32_t g = machine.gamesSinceBonus;
            assert(g >= 1 && g <= table_weights::kMaxCountdown);
            balance[static_cast<std::size_t>(g)] = machine.medals;
            played[static_cast<std::size_t>(g)] = allGames;
            if (machine.bonusKind != kBonusNone) [[unlikely]]
                EndStretch(g, machine.bonusKind);
            else if (g >= nextQuitGames) [[unlikely]]
                ReachQuitPoints(g);
        } else if (machine.bonusEnded != 0) [[unlikely]] {
            StartStretch(machine.normalGames, machine.medals, laterStretchesCount);
        }
    }

    // The machine has played the Play数: no stretch that starts from now on counts.
    void PassPlayNum()
    {
        laterStretchesCount = false;
        noMoreStretches = true;
        UpdateSettled();
    }

    // True when every counted entry has quit and no later stretch can count: the run's figures
    // are complete.
    bool Settled() const { return settled; }

    // Adds the finished run (Settled) to the sums given at BeginRun.
    void FinishRun();

private:
    struct QuitState
    {
        // Stretches waiting for their quit point, by E - 1, and the E - 1 present.
        std::vector<std::int64_t> waiting;
        std::vector<std::int32_t> waitingAt;
        // Difference arrays of the run: Σ over stretches whose E - 1 is the index of their quit
        // balance and of the games played before their quit point (mod 2^64: see FinishRun).
        std::vector<std::uint64_t> quitBalance;
        std::vector<std::uint64_t> quitPlayed;
    };

    void StartStretch(std::int32_t normalGames, std::int32_t medals, bool counts);
    void EndStretch(std::int32_t length, std::int32_t bonusKind);
    // Normal game g of the current stretch did not win a bonus (g = 0: the stretch starts): every
    // waiting quit rule Y <= g leaves here.
    void ReachQuitPoints(std::int32_t g);
    void UpdateSettled();
    void Clear();

    std::vector<std::int32_t> quits;
    EntryStretches stretches;

    SettingSums* target = nullptr;
    std::int32_t playNum = 0;
    std::int64_t allGames = 0; // games played since Reset
    bool laterStretchesCount = false; // whether a stretch that starts now counts
    bool noMoreStretches = false;

    // The current stretch: where it started, whether it counts, and after each of its normal
    // games g the balance and the games played since Reset (index 0: at its start).
    std::int32_t stretchStart = 0;
    bool stretchCounts = false;
    std::vector<std::int32_t> balance;
    std::vector<std::int64_t> played;

    // Quit rules from firstWaiting on have stretches waiting (always a tail of the ascending
    // list); nextQuitGames is the first of them, or beyond any g.
    std::size_t firstWaiting = 0;
    std::int32_t nextQuitGames = std::numeric_limits<std::int32_t>::max();
    bool settled = false;

    // The run's entries: Σ balance and Σ games played at entry over stretches offering g, and the
    // stretches by E - 1; the entry points reached are 0..entryLimit - 1.
    std::vector<std::uint64_t> entryBalance;
    std::vector<std::uint64_t> entryPlayed;
    std::vector<std::int64_t> entryEnds;
    std::int32_t entryLimit = 0;
    std::vector<QuitState> quitStates;
    // The run's counted stretches by length, up to zoneLimit.
    std::vector<std::int64_t> runBig;
    std::vector<std::int64_t> runReg;
    std::int32_t zoneLimit = 0;
    // FinishRun's n_rg per entry point.
    std::vector<std::int64_t> entryCounts;
};
