#pragma once

#include "expected/expected_request.h"
#include "expected/expected_sums.h"
#include "expected/stretch_gatherer.h"
#include "machine/slot.h"
#include "runs/run_tally.h"
#include "runs/runs_request.h"

#include <cstdint>
#include <functional>

// The sums of a 期待値 pass over its runs.
struct ExpectedValueResult
{
    ExpectedValueRequest request;
    ExpectedValueSums sums;
    // Leading run indices whose rows are in the sums: all of them unless cancelled. A cancelled
    // pass holds exactly the sums of a pass of that many runs.
    std::int64_t completeRuns = 0;
    bool partial = false;
};

// Plays a started machine (see StartRun) to the Play数 `games` and on until the gatherer has
// every counted entry's quit point, then adds the run to the gatherer's sums. Looks at the cancel
// flag every RunPoll::kPollGames normal games; returns false, adding nothing, when it stopped the
// run.
bool PlayExpectedRun(
    Slot& slot, std::int32_t games, StretchGatherer& gatherer, const RunPoll& poll = {});

// Plays the request (it must pass CheckExpectedValueRequest) in the stream layout, as an analysis
// of the same runs plays them, on its threads; the sums are the same for every thread count.
// `whileWaiting` runs on the calling thread about every 100 ms while the workers play;
// `atRowStart(row)` on a worker before it plays row `row` (numbered as PlayPlannedRuns numbers
// them: tests use it to order the workers).
ExpectedValueResult RunExpectedValue(const ExpectedValueRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting = {},
    const std::function<void(std::int64_t row)>& atRowStart = {});
