#pragma once

#include "runs/run_tally.h"
#include "runs/runs_request.h"
#include "runs/stream_layout.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// Row `index * RowsPerRun(plan) + s` of a RunsRequest is run index firstRun + index at the
// plan's s-th setting (six rows a run with SettingPlan::Kind::All).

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

// Plays every row to the request's games, each reporting its tally at the normal-game counts
// of `checkpoints` (ascending, each from 0 to games). The cancel flag is read every few
// thousand games; control.gamesDone and control.runsDone count progress. Returns how many
// leading run indices completed (all of them unless cancelled): a cancelled call reports
// exactly the rows of a shorter one. `whileWaiting` runs on the calling thread about every
// 100 ms.
std::int64_t PlayPlannedRuns(const RunsRequest& runs, std::span<const std::int32_t> checkpoints,
    const PlannedRunVisitor& visitor, RunsControl& control,
    const std::function<void()>& whileWaiting = {});
