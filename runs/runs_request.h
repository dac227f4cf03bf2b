#pragma once

#include "runs/stream_layout.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// A set of runs of the stream layout: run indices firstRun .. firstRun + runs - 1 of seed's
// stream at the plan's settings, each played from its start to `games` normal games, on
// `threads` threads. Every many-run feature (analysis, counts, 期待値) plays one.
struct RunsRequest
{
    std::int32_t games = 1; // Play数
    std::int32_t runs = 1; // 試行回数: run indices (six rows each with SettingPlan::Kind::All)
    SettingPlan plan;
    std::uint32_t seed = 0;
    std::int64_t firstRun = 0;
    std::int32_t threads = 1;

    bool operator==(const RunsRequest&) const = default;
};

// The most threads a request may ask for: far more than any machine it runs on has cores, and
// few enough that each can have its own stack.
inline constexpr std::int32_t kMaxRunThreads = 256;

// The threads a request uses unless told otherwise: one per core of a machine with `cores`
// cores (0: not known, one), at most kMaxRunThreads.
std::int32_t RunThreadsFor(unsigned cores);
// RunThreadsFor this machine's cores.
std::int32_t DefaultRunThreads();

// Rows the request plays: runs, times six for all settings.
std::int64_t RunsRowCount(const RunsRequest& request);

// Why the runs cannot be played, as the Japanese message for the user, or nullopt: games and
// runs at least 1, threads from 1 to kMaxRunThreads, a valid plan (a 設定配分 as a draw), and
// run indices from 0 to kMaxRunIndex.
std::optional<std::string> CheckRunsRequest(const RunsRequest& request);

// Shared by the caller and the workers of one set of runs. The caller may set `cancel` at any
// time and read the counters at any time (for example from a timer).
struct RunsControl
{
    std::atomic<bool> cancel { false };
    // A cancel at a known point: the workers set `cancel` themselves once this many rows are
    // complete, so that a test stops the runs there instead of racing them. With one thread the
    // runs then keep exactly that many rows (whole run indices of them).
    std::atomic<std::int64_t> cancelAtRows { std::numeric_limits<std::int64_t>::max() };
    std::atomic<std::int64_t> runsDone { 0 }; // rows completed
    std::atomic<std::int64_t> gamesDone { 0 }; // normal games played, updated every few thousand
};
