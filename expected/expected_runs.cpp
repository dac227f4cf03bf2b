#include "expected/expected_runs.h"

#include "runs/parallel_runs.h"
#include "runs/stream_layout.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A worker's machine on cache lines of its own (the generator state is written at every draw)
// and its gatherer, which holds the sums of the runs it played. `openIndex` is the run index it
// was playing when it stopped, with `openRows` rows of it already gathered.
struct alignas(128) Worker
{
    Worker(Slot fresh, const ExpectedValueRequest& request)
        : slot(std::move(fresh))
        , gatherer(request.quitGames, request.stretches)
    {
    }

    Slot slot;
    StretchGatherer gatherer;
    std::int64_t openIndex = -1;
    std::int32_t openRows = 0;
};

// Run indices completed, one bit each, set by the worker that completed them.
class CompletedRuns
{
public:
    explicit CompletedRuns(std::int64_t count)
        : words(static_cast<std::size_t>((count + 63) / 64))
    {
    }
    void Set(std::int64_t index)
    {
        words[static_cast<std::size_t>(index / 64)].fetch_or(
            std::uint64_t { 1 } << (index % 64), std::memory_order_relaxed);
    }
    bool Contains(std::int64_t index) const
    {
        const std::uint64_t word
            = words[static_cast<std::size_t>(index / 64)].load(std::memory_order_relaxed);
        return (word >> (index % 64) & 1) != 0;
    }

private:
    std::vector<std::atomic<std::uint64_t>> words;
};

// Plays rows [0, rows) of run index `index` into the worker's gatherer; false when cancelled.
// With a `control`, counts the rows done there and sets its cancel once its cancelAtRows are.
bool PlayRows(Worker& worker, const Slot& fresh, const ExpectedValueRequest& request,
    std::int64_t index, std::int32_t rows, const RunPoll& poll, RunsControl* control = nullptr,
    const std::function<void(std::int64_t row)>& atRowStart = {})
{
    const std::int64_t run = request.firstRun + index;
    worker.openIndex = index;
    worker.openRows = 0;
    for (std::int32_t s = 0; s < rows; ++s) {
        if (atRowStart)
            atRowStart(index * RowsPerRun(request.plan) + s);
        RestartRun(worker.slot, fresh, request.seed, run);
        StartRun(worker.slot, request.plan, s + 1);
        if (!PlayExpectedRun(worker.slot, request.games, worker.gatherer, poll))
            return false;
        ++worker.openRows;
        if (control == nullptr)
            continue;
        const std::int64_t done = control->runsDone.fetch_add(1, std::memory_order_relaxed) + 1;
        if (done >= control->cancelAtRows.load(std::memory_order_relaxed))
            control->cancel.store(true, std::memory_order_relaxed);
    }
    worker.openIndex = -1;
    worker.openRows = 0;
    return true;
}

} // namespace

bool PlayExpectedRun(Slot& slot, std::int32_t games, StretchGatherer& gatherer, const RunPoll& poll)
{
    gatherer.BeginRun(slot, games);
    std::int64_t reported = slot.normalGames;
    while (!gatherer.Settled()) {
        if (poll.gamesDone && slot.normalGames - reported >= RunPoll::kPollGames) {
            poll.gamesDone->fetch_add(slot.normalGames - reported, std::memory_order_relaxed);
            reported = slot.normalGames;
        }
        if (poll.cancel && poll.cancel->load(std::memory_order_relaxed))
            return false;
        // To the next poll, or to the Play数, with no other test per game than the gatherer's.
        std::int64_t limit = std::int64_t { slot.normalGames } + RunPoll::kPollGames;
        if (slot.normalGames < games)
            limit = std::min<std::int64_t>(limit, games);
        const auto stop = static_cast<std::int32_t>(
            std::min<std::int64_t>(limit, std::numeric_limits<std::int32_t>::max()));
        while (!gatherer.Settled() && slot.normalGames < stop) {
            slot.Play();
            gatherer.Observe(slot);
        }
        if (slot.normalGames >= games)
            gatherer.PassPlayNum();
    }
    if (poll.gamesDone)
        poll.gamesDone->fetch_add(slot.normalGames - reported, std::memory_order_relaxed);
    gatherer.FinishRun();
    return true;
}

ExpectedValueResult RunExpectedValue(const ExpectedValueRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting,
    const std::function<void(std::int64_t row)>& atRowStart)
{
    assert(!CheckExpectedValueRequest(request, ~std::uint64_t { 0 }));
    const std::int32_t perRun = RowsPerRun(request.plan);
    // Each worker copies its machine from one built here, so no run rebuilds the tables.
    const Slot fresh { RandomSource(0) };
    const auto workerCount
        = static_cast<std::size_t>(std::clamp<std::int64_t>(request.threads, 1, request.runs));
    std::vector<std::unique_ptr<Worker>> workers;
    for (std::size_t w = 0; w < workerCount; ++w)
        workers.push_back(std::make_unique<Worker>(fresh, request));
    CompletedRuns completed(request.runs);
    const RunPoll poll { &control.cancel, &control.gamesDone };

    const std::int64_t complete = RunInOrder(
        request.runs, request.threads, control.cancel,
        [&](std::int64_t index, std::int32_t w) {
            Worker& worker = *workers[static_cast<std::size_t>(w)];
            if (!PlayRows(worker, fresh, request, index, perRun, poll, &control, atRowStart))
                return false;
            completed.Set(index);
            return true;
        },
        whileWaiting);

    ExpectedValueResult result { request, ExpectedValueSums(request.quitGames), complete,
        complete < request.runs };
    for (const auto& worker : workers)
        result.sums.Add(worker->gatherer.TakeSums());
    if (!result.partial)
        return result;

    // Runs past the first missing one, and the rows of runs left unfinished, went into the
    // workers' sums too. Runs are replayable, so playing them again gives exactly the sums to
    // take away: what is left is a pass of `complete` runs.
    Worker replay(fresh, request);
    for (const auto& worker : workers) {
        if (worker->openIndex >= 0 && worker->openRows > 0)
            PlayRows(replay, fresh, request, worker->openIndex, worker->openRows, {});
    }
    for (std::int64_t index = complete; index < request.runs; ++index) {
        if (completed.Contains(index))
            PlayRows(replay, fresh, request, index, perRun, {});
    }
    result.sums.Subtract(replay.gatherer.TakeSums());
    return result;
}
