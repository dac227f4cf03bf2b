#include "runs/planned_runs.h"

#include "runs/parallel_runs.h"

#include <algorithm>
#include <vector>

namespace {

// A worker's machine on cache lines of its own: the generator state that one worker writes at
// every draw must not share a line with fields that another worker reads at every game.
struct alignas(128) WorkerMachine
{
    Slot slot;
};

} // namespace

std::int64_t PlayPlannedRuns(const RunsRequest& runs, std::span<const std::int32_t> checkpoints,
    const PlannedRunVisitor& visitor, RunsControl& control,
    const std::function<void()>& whileWaiting)
{
    const std::int32_t perRun = RowsPerRun(runs.plan);
    // Each worker copies its machine from one built here, so no run rebuilds the tables.
    const Slot fresh { RandomSource(0) };
    const std::int64_t workers = std::min<std::int64_t>(runs.threads, runs.runs);
    std::vector<WorkerMachine> machines(
        static_cast<std::size_t>(std::max<std::int64_t>(workers, 1)), WorkerMachine { fresh });
    const RunPoll poll { &control.cancel, &control.gamesDone };

    const auto play = [&](std::int64_t index, std::int32_t worker) {
        Slot& slot = machines[static_cast<std::size_t>(worker)].slot;
        const std::int64_t run = runs.firstRun + index;
        for (std::int32_t s = 0; s < perRun; ++s) {
            const auto row = static_cast<std::size_t>(index * perRun + s);
            RestartRun(slot, fresh, runs.seed, run);
            const std::int32_t setting = StartRun(slot, runs.plan, s + 1);
            RunTally tally;
            const bool complete = PlayRun(
                slot, runs.games, tally, checkpoints,
                [&](std::size_t j, const Slot& played, const RunTally& counted) {
                    if (visitor.atCheckpoint)
                        visitor.atCheckpoint(row, j, played, counted);
                },
                poll);
            if (!complete)
                return false;
            if (visitor.finished)
                visitor.finished(row, run, setting, slot, tally);
            const std::int64_t done = control.runsDone.fetch_add(1, std::memory_order_relaxed) + 1;
            if (done >= control.cancelAtRows.load(std::memory_order_relaxed))
                control.cancel.store(true, std::memory_order_relaxed);
        }
        return true;
    };
    return RunInOrder(runs.runs, runs.threads, control.cancel, play, whileWaiting);
}
