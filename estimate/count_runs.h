#pragma once

#include "analysis/analysis.h"
#include "analysis/stream_layout.h"
#include "estimate/model_fit.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Runs firstRun .. firstRun + runs - 1 of the analysis stream layout (seed, plan), each played
// to `games` normal games on `threads` threads, with BIG, REG and 純ハズレ taken at the
// checkpoints (ascending, each from 1 to games).
struct CountRunsRequest
{
    std::uint32_t seed = 0;
    std::int64_t firstRun = 0;
    std::int32_t runs = 0;
    SettingPlan plan;
    std::int32_t games = 0;
    std::vector<std::int32_t> checkpoints;
    std::int32_t threads = 1;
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

// Why the request cannot run (the Japanese message), or nullopt: runs and threads at least 1,
// run indices within the layout, checkpoints ascending within 1..games, a valid plan, and the
// counts within `availableBytes`.
std::optional<std::string> CheckCountRunsRequest(
    const CountRunsRequest& request, std::uint64_t availableBytes);

// Plays the runs (the request must pass CheckCountRunsRequest). The same for every thread count.
// nullopt when `control.cancel` stopped it. Progress goes to control.runsDone and gamesDone.
std::optional<CountedRuns> CountRuns(const CountRunsRequest& request, AnalysisControl& control,
    const std::function<void()>& whileWaiting = {});
