#pragma once

#include "analysis/run_tally.h"
#include "analysis/stream_layout.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Runs firstRun .. firstRun + runs - 1 of the stream layout (seed, plan), each played from its
// start to `games` normal games on `threads` threads: the loop that every many-run feature
// shares. Row `index * RowsPerRun(plan) + s` is run index firstRun + index at the plan's s-th
// setting (six rows a run with SettingPlan::Kind::All).
struct PlannedRuns
{
    std::uint32_t seed = 0;
    std::int64_t firstRun = 0;
    std::int32_t runs = 0;
    SettingPlan plan;
    std::int32_t games = 0;
    std::int32_t threads = 1;
    // Normal-game counts, ascending, each from 0 to games, at which a row reports its tally.
    std::span<const std::int32_t> checkpoints;
};

// What a row reports, from the worker that plays it. Rows of different run indices are played
// at the same time; each callback must write only what belongs to its own row.
struct PlannedRunVisitor
{
    // Checkpoint j of the row, right after that normal game.
    std::function<void(std::size_t row, std::size_t j, const Slot& slot, const RunTally& tally)>
        atCheckpoint;
    // The row has played all its games: its run index, the setting it played, the machine and
    // the tally at the end.
    std::function<void(std::size_t row, std::int64_t run, std::int32_t setting, const Slot& slot,
        const RunTally& tally)>
        finished;
};

// Plays every row. The cancel flag is read every few thousand games; `gamesDone` and `rowsDone`
// count progress. Returns how many leading run indices completed (all of them unless
// cancelled): a cancelled call reports exactly the rows of a shorter one. `whileWaiting` runs on
// the calling thread about every 100 ms.
std::int64_t PlayPlannedRuns(const PlannedRuns& runs, const PlannedRunVisitor& visitor,
    const std::atomic<bool>& cancel, std::atomic<std::int64_t>& gamesDone,
    std::atomic<std::int64_t>& rowsDone, const std::function<void()>& whileWaiting = {});
