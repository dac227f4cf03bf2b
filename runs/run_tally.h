#pragma once

#include "machine/codes.h"
#include "machine/slot.h"
#include "results/result_stats.h"
#include "runs/run_row.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <span>

// The running figures of one run, kept without a history: one counter per outcome code of a
// normal and of a bonus game, and the bonus wins' causes. Count() after every Play(); the
// counts are those of ComputeResultStats over the history the same games would record.
class RunTally
{
public:
    static constexpr std::size_t kOutcomeCount = kOutcomeJacIn + 1;

    // Counts the game the machine has just played.
    void Count(const Slot& slot)
    {
        const std::int32_t outcome = slot.outcome;
        assert(outcome >= 0 && outcome < static_cast<std::int32_t>(kOutcomeCount));
        const std::size_t kind = slot.bonusGame != 0 ? 1 : 0;
        ++outcomes[kind][static_cast<std::size_t>(outcome)];
        // A bonus is won on a normal game only; its PLAY数2 is the largest of the stretch
        // before it, so the run's largest PLAY数2 is one of these or the current one.
        if (outcome == kOutcomeBigWon || outcome == kOutcomeRegWon) [[unlikely]]
            CountWin(slot);
    }

    // The run's row after the games counted so far; `slot` is the machine that played them.
    RunRow Row(const Slot& slot, std::int64_t run) const;

    // Normal games of one outcome code so far (kOutcomeBigWon: BIG回数), without building a row.
    std::int64_t NormalOutcomeCount(std::int32_t outcome) const
    {
        return outcomes[0][static_cast<std::size_t>(outcome)];
    }

private:
    void CountWin(const Slot& slot)
    {
        const BonusCause cause = BonusCauseOf(slot.specialControl, slot.gamesSinceBonus);
        if (cause == kCauseChain)
            ++chain;
        if (slot.outcome == kOutcomeBigWon && IsFirstHit(cause))
            ++bigFirst;
        maxDrought = std::max(maxDrought, slot.gamesSinceBonus);
    }

    // [0] normal games, [1] bonus games, by outcome code.
    std::array<std::array<std::int64_t, kOutcomeCount>, 2> outcomes {};
    std::int32_t bigFirst = 0;
    std::int32_t chain = 0;
    std::int32_t maxDrought = 0;
};

// Where a long run looks at its cancel flag and reports its games: every kPollGames normal
// games, never per game.
struct RunPoll
{
    static constexpr std::int32_t kPollGames = 4096;

    const std::atomic<bool>* cancel = nullptr;
    std::atomic<std::int64_t>* gamesDone = nullptr; // normal games, added as they are played
};

// Plays a started machine (see StartRun) until its normalGames reaches `games`, counting every
// game into `tally`. At each game count of `checkpoints` (ascending, each at most `games`;
// 0 = before the first game) calls at(index, slot, tally) right after that normal game, before
// any bonus game that follows it. Returns false when the cancel flag stopped the run early.
template <class AtCheckpoint>
bool PlayRun(Slot& slot, std::int32_t games, RunTally& tally,
    std::span<const std::int32_t> checkpoints, AtCheckpoint&& at, const RunPoll& poll = {})
{
    std::size_t next = 0;
    std::int64_t reported = slot.normalGames;
    while (true) {
        while (next < checkpoints.size() && checkpoints[next] <= slot.normalGames) {
            assert(checkpoints[next] == slot.normalGames);
            at(next, static_cast<const Slot&>(slot), static_cast<const RunTally&>(tally));
            ++next;
        }
        if (slot.normalGames >= games)
            break;
        if (poll.gamesDone && slot.normalGames - reported >= RunPoll::kPollGames) {
            poll.gamesDone->fetch_add(slot.normalGames - reported, std::memory_order_relaxed);
            reported = slot.normalGames;
        }
        if (poll.cancel && poll.cancel->load(std::memory_order_relaxed))
            return false;
        // The inner loop runs to the next checkpoint or poll without any other test per game.
        std::int64_t limit = std::min<std::int64_t>(
            games, std::int64_t { slot.normalGames } + RunPoll::kPollGames);
        if (next < checkpoints.size())
            limit = std::min<std::int64_t>(limit, checkpoints[next]);
        const auto stop = static_cast<std::int32_t>(limit);
        while (slot.normalGames < stop) {
            slot.Play();
            tally.Count(slot);
        }
    }
    if (poll.gamesDone)
        poll.gamesDone->fetch_add(slot.normalGames - reported, std::memory_order_relaxed);
    return true;
}

// PlayRun without checkpoints.
inline bool PlayRun(Slot& slot, std::int32_t games, RunTally& tally, const RunPoll& poll = {})
{
    return PlayRun(
        slot, games, tally, {}, [](std::size_t, const Slot&, const RunTally&) {}, poll);
}
