/*
 * Plays the requested runs and keeps, for every row, its BIG, REG and 純ハズレ at each checkpoint and
 * over the whole run, in the flat arrays that CountedRuns lays out. A request must pass
 * CheckCountRunsRequest before CountRuns plays it, and that check compares CountRunsMemoryBytes
 * with the memory allowed. The arrays are sized before play, and two visitor callbacks that
 * PlayPlannedRuns calls write into them by row index.
 */
#include "estimate/count_runs.h"

#include "machine/codes.h"
#include "runs/planned_runs.h"
#include "runs/run_tally.h"
#include "simulation/start_check.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::uint64_t kFixedBytes = 1u << 20;
} // namespace

std::uint64_t CountRunsMemoryBytes(const CountRunsRequest& request)
{
    // A negative run count is taken as zero, so the product cannot wrap to a huge unsigned size.
    const auto rows = static_cast<std::uint64_t>(std::max(request.runs, 0))
        * static_cast<std::uint64_t>(RowsPerRun(request.plan));
    // Each row holds its setting (one int32) plus one RunCounts per checkpoint and one for the
    // whole-run totals, hence size() + 1: three checkpoints give four RunCounts per row.
    const std::uint64_t perRow
        = sizeof(std::int32_t) + (request.checkpoints.size() + 1) * sizeof(RunCounts);
    return kFixedBytes + rows * perRow;
}

std::optional<std::string> CheckCountRunsRequest(
    const CountRunsRequest& request, std::uint64_t availableBytes)
{
    if (auto refusal = CheckRunsRequest(request))
        return refusal;
    std::int32_t previous = 0;
    for (std::int32_t checkpoint : request.checkpoints) {
        // previous starts at 0, so the first checkpoint must be at least 1; a repeated or falling
        // value, or one beyond games, is refused.
        if (checkpoint <= previous || checkpoint > request.games)
            return std::string("集計するゲーム数は、1～Play数の昇順にしてください。");
        previous = checkpoint;
    }
    if (CountRunsMemoryBytes(request) > availableBytes)
        return std::string("試行回数が多すぎて、集計がメモリに収まりません。");
    return std::nullopt;
}

std::optional<CountedRuns> CountRuns(const CountRunsRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting)
{
    // With the largest possible byte limit the memory test always passes, so the assert checks
    // only the request's shape.
    assert(!CheckCountRunsRequest(request, ~std::uint64_t { 0 }));
    const std::int32_t perRun = RowsPerRun(request.plan);
    const auto rows = static_cast<std::size_t>(request.runs) * static_cast<std::size_t>(perRun);
    const std::size_t width = request.checkpoints.size();
    CountedRuns counted;
    counted.checkpoints = request.checkpoints;
    counted.games = request.games;
    counted.totals.resize(rows);
    counted.settings.resize(rows);
    counted.counts.resize(rows * width);

    PlannedRunVisitor visitor;
    // Counts at checkpoint j go to row * width + j, the layout that CountedRuns::At reads back.
    visitor.atCheckpoint = [&](std::size_t row, std::size_t j, const Slot&, const RunTally& t) {
        counted.counts[row * width + j]
            = { static_cast<std::int32_t>(t.NormalOutcomeCount(kOutcomeBigWon)),
                  static_cast<std::int32_t>(t.NormalOutcomeCount(kOutcomeRegWon)),
                  static_cast<std::int32_t>(t.NormalOutcomeCount(kOutcomeHazure)) };
    };
    visitor.finished = [&](std::size_t row, std::int64_t run, std::int32_t setting,
                           const Slot& played, const RunTally& tally) {
        const RunRow whole = tally.Row(played, run);
        counted.settings[row] = setting;
        counted.totals[row] = { whole.big, whole.reg, whole.koyaku[SmallRoleIndex(kRoleHazure)] };
    };
    const std::int64_t complete
        = PlayPlannedRuns(request, request.checkpoints, visitor, control, whileWaiting);
    // Fewer complete runs than requested means play stopped early, and the partial counts are
    // dropped.
    if (complete < request.runs)
        return std::nullopt;
    return counted;
}
