#pragma once

#include "expected/expected_request.h"
#include "expected/expected_sums.h"
#include "machine/codes.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// Gathers runs' entries for every quit rule at once, game by game, into the sums of their
// settings. Its memory does not depend on the Play数 or the number of runs.
//
// What it counts. Stretch 0 starts at Reset, stretch k + 1 right after the last game of the
// bonus that ends stretch k. A counted stretch (by EntryStretches) that starts at normal-game
// count N below the Play数 G and has length L offers the entries g = 0..E - 1, E = min(L, G - N).
// Quit rule Y takes every entry of stretch k to the first later stretch j whose length exceeds
// Y, and leaves right after its normal game Y (Y = 0: as the bonus before it ends); net and
// games are the balance and all games played there less those at the entry. The run is played
// on past G until every counted entry has quit.
//
// How. A quit point depends on the stretch and Y only, so a stretch's quit balance applies to
// its whole range g < E: it is kept once, by E - 1, while the entries' own balances are added up
// as their games are played, once for every Y together. Stretches waiting for the same quit
// point share it, so they wait as counts by E. Within a stretch every game is a normal game, so
// its game g is game g after its start and the games played need no record per game.
//
// At the end of a run, with n(g) its entries at g, Q(g) the sum of their quit balances and B(g)
// of their entry balances, e = Q - B. n and Q change only at the run's values of E - 1, so n²,
// Q² and Q n are added as differences there; only Q B needs every g for each Y, and B², B n and
// B every g once for all Y. TakeSums sums the differences over g and puts the moments together:
// Σ e² = Σ Q² - 2 Σ Q B + Σ B², Σ e n = Σ Q n - Σ B n. The parts are summed modulo 2^128, so each
// figure is exact whenever it fits in 128 bits, however large its parts grow. A run's own sums
// are 64-bit: with a Play数 of at most 10^9 (CheckExpectedValueRequest) a run has fewer than
// 2^31 games and stretches, and balances below 2^31, so they stay below 2^62.
class StretchGatherer
{
public:
    StretchGatherer(std::span<const std::int32_t> quitGames, EntryStretches stretches);

    // A run starts on a machine (with GetSetting(), normalGames and medals) just Reset, to
    // Play数 `games`. Abandons any run begun before and not finished.
    template <class Machine>
    void BeginRun(const Machine& machine, std::int32_t games)
    {
        Clear(runOpen);
        runOpen = true;
        setting = machine.GetSetting();
        playNum = games;
        bonusGames = 0;
        laterStretchesCount = stretches == EntryStretches::AfterBonus;
        StartStretch(machine.normalGames, machine.medals, stretches == EntryStretches::FromReset);
    }

    // Counts the game the machine has just played (after every Play).
    template <class Machine>
    void Observe(const Machine& machine)
    {
        if (machine.bonusGame == 0) {
            const std::int32_t g = machine.gamesSinceBonus;
            assert(g >= 1 && g <= table_weights::kMaxCountdown);
            if (machine.bonusKind != kBonusNone) [[unlikely]] {
                EndStretch(g, machine.bonusKind);
                return;
            }
            // An entry at g while the stretch counts and the run is below the Play数.
            if (machine.normalGames < entryBelow)
                entryBalance[static_cast<std::size_t>(g)] += machine.medals;
            if (g >= nextQuitGames) [[unlikely]]
                ReachQuitPoints(g, machine.medals);
        } else {
            ++bonusGames;
            if (machine.bonusEnded != 0) [[unlikely]]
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

    // Adds the finished run (Settled) to its setting's figures.
    void FinishRun();

    // The sums of the runs finished since the gatherer was made or last emptied; empties it.
    ExpectedValueSums TakeSums();

private:
    struct QuitState
    {
        // Stretches waiting for their quit point, by E - 1, and the E - 1 present.
        std::vector<std::int64_t> waiting;
        std::vector<std::int32_t> waitingAt;
        // The run's stretches by E - 1: Σ balance and Σ games played since Reset at their quit
        // points (non-zero only at the run's entryEndsAt).
        std::vector<std::int64_t> quitBalance;
        std::vector<std::int64_t> quitPlayed;
    };

    // A setting's runs in parts that add up over runs (TakeSums turns them into the sums). By
    // E - 1, with differences from the entry point above: counts, n², and per quit rule Q, Q²,
    // Q n and the games played at the quit points; the games at the stretches' starts. By g:
    // B, B², B n, and per quit rule Q B. Zone counts by length.
    struct Parts
    {
        std::int64_t runs = 0;
        std::vector<std::int64_t> ends;
        std::vector<UInt128> nn;
        std::vector<UInt128> startPlayed;
        std::vector<UInt128> entryBalance;
        std::vector<UInt128> bb;
        std::vector<UInt128> bn;
        std::vector<UInt128> quitBalance; // [y * kEntryPoints + index], and so on
        std::vector<UInt128> quitPlayed;
        std::vector<UInt128> qq;
        std::vector<UInt128> qn;
        std::vector<UInt128> qb;
        std::vector<std::int64_t> big;
        std::vector<std::int64_t> reg;
    };

    void StartStretch(std::int32_t normalGames, std::int32_t medals, bool counts);
    void EndStretch(std::int32_t length, std::int32_t bonusKind);
    // Normal game g of the current stretch did not win a bonus (g = 0: the stretch starts) and
    // left `medals`: every waiting quit rule Y <= g leaves here.
    void ReachQuitPoints(std::int32_t g, std::int32_t medals);
    void UpdateSettled();
    // Zeroes the run's figures: those it reached, or (`abandoned`) all of them.
    void Clear(bool abandoned);

    std::vector<std::int32_t> quits;
    EntryStretches stretches;

    std::int32_t setting = kMinSetting;
    std::int32_t playNum = 0;
    std::int64_t bonusGames = 0; // bonus games played since Reset
    bool laterStretchesCount = false; // whether a stretch that starts now counts
    bool noMoreStretches = false;
    bool runOpen = false; // begun and not finished

    // The current stretch: where it started (normal games and all games since Reset) and
    // whether it counts; while it does, its entries are those below entryBelow normal games
    // (the Play数), else entryBelow is below any count.
    std::int32_t stretchStart = 0;
    std::int64_t stretchPlayed = 0;
    bool stretchCounts = false;
    std::int32_t entryBelow = std::numeric_limits<std::int32_t>::min();

    // Quit rules from firstWaiting on have stretches waiting (always a tail of the ascending
    // list); nextQuitGames is the first of them, or beyond any g.
    std::size_t firstWaiting = 0;
    std::int32_t nextQuitGames = std::numeric_limits<std::int32_t>::max();
    bool settled = false;

    // The run: Σ balance at entry over its stretches offering g (64-bit, so that adding to it
    // in the game loop cannot alias the machine's 32-bit fields); its stretches by E - 1 (count
    // and Σ games played at their starts) and the E - 1 present; the entry points it reached,
    // 0..entryLimit - 1.
    std::vector<std::int64_t> entryBalance;
    std::vector<std::int64_t> entryEnds;
    std::vector<std::int64_t> entryStartPlayed;
    std::vector<std::int32_t> entryEndsAt;
    std::int32_t entryLimit = 0;
    std::vector<QuitState> quitStates;
    // The run's counted stretches by length, up to zoneLimit.
    std::vector<std::int64_t> runBig;
    std::vector<std::int64_t> runReg;
    std::int32_t zoneLimit = 0;

    std::array<Parts, kMaxSetting> parts;
};
