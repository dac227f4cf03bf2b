#pragma once

#include "estimate/model_fit.h"
#include "runs/runs_request.h"
#include "runs/stream_layout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The runs, with BIG, REG and 純ハズレ taken at the checkpoints (ascending, each from 1 to
// games).
struct CountRunsRequest : RunsRequest
{
    std::vector<std::int32_t> checkpoints;
};

// The counts of every row (one per run, six with SettingPlan::Kind::All) in run order.
struct CountedRuns
{
    std::vector<std::int32_t> checkpoints;
    std::vector<std::int32_t> settings; // the setting each row played
    std::vector<RunCounts> counts; // row k at checkpoint j: counts[k * checkpoints.size() + j]
    std::int32_t games = 0; // every row's normal games
    std::vector<RunCounts> totals; // per row, over the whole run

    std::size_t Rows() const { return settings.size(); }
    const RunCounts& At(std::size_t row, std::size_t checkpoint) const
    {
        return counts[row * checkpoints.size() + checkpoint];
    }
};

// The bytes CountRuns holds for the request.
std::uint64_t CountRunsMemoryBytes(const CountRunsRequest& request);

// Why the request cannot run (the Japanese message), or nullopt: runs that CheckRunsRequest
// accepts, checkpoints ascending within 1..games, and the counts within `availableBytes`.
std::optional<std::string> CheckCountRunsRequest(
    const CountRunsRequest& request, std::uint64_t availableBytes);

// Plays the runs (the request must pass CheckCountRunsRequest). The same for every thread count.
// nullopt when `control.cancel` stopped it. Progress goes to control.runsDone and gamesDone.
std::optional<CountedRuns> CountRuns(const CountRunsRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting = {});
