#pragma once

#include "analysis/run_row.h"
#include "analysis/stream_layout.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The most threads an analysis may ask for: far more than any machine it runs on has cores,
// and few enough that each can have its own stack.
inline constexpr std::int32_t kMaxAnalysisThreads = 256;

// The band of 差枚 against games uses the balance at this many game counts at most.
inline constexpr std::int32_t kMaxBandPoints = 200;

// An analysis: runs firstRun .. firstRun + runs - 1 of the stream layout, each of `games`
// normal games, on `threads` threads.
struct AnalysisRequest
{
    std::int32_t games = 1; // Play数
    std::int32_t runs = 1; // 試行回数 (run indices; six rows each with SettingPlan::Kind::All)
    SettingPlan plan;
    std::uint32_t seed = 0;
    std::int64_t firstRun = 0;
    std::int32_t threads = 1;
    std::int32_t bandPoints = kMaxBandPoints; // 0 keeps no band samples

    bool operator==(const AnalysisRequest&) const = default;
};

// The band's game counts: min(points, games + 1) counts from 0 to games, evenly spaced
// (count j is games * j / (count - 1), rounded down). Empty when points is 0.
std::vector<std::int32_t> BandGameCounts(std::int32_t games, std::int32_t points);

// Rows the request produces: runs, times six for all settings.
std::int64_t AnalysisRowCount(const AnalysisRequest& request);

// Bytes the analysis and its summary hold: per row the row, its band samples and the
// summary's working copies. Does not grow with Play数.
std::uint64_t AnalysisMemoryBytes(const AnalysisRequest& request);

// Why the request cannot run, as the Japanese message for the user, or nullopt when it can:
// games and runs at least 1, threads from 1 to kMaxAnalysisThreads, a valid plan, run indices
// from 0 to kMaxRunIndex, and AnalysisMemoryBytes within `availableBytes` (the caller's figure,
// e.g. SystemAvailableMemory).
std::optional<std::string> CheckAnalysisRequest(
    const AnalysisRequest& request, std::uint64_t availableBytes);

// Shared by the caller and the workers of one analysis. The caller may set `cancel` at any
// time and read the counters at any time (for example from a timer).
struct AnalysisControl
{
    std::atomic<bool> cancel { false };
    std::atomic<std::int64_t> runsDone { 0 }; // rows completed
    std::atomic<std::int64_t> gamesDone { 0 }; // normal games played, updated every few thousand
};

// The balance of every row at the band's game counts.
struct BandSamples
{
    std::vector<std::int32_t> games; // BandGameCounts of the request
    std::vector<std::int32_t> medals; // row k's balances at medals[k * games.size() + j]

    bool operator==(const BandSamples&) const = default;
};

struct AnalysisResult
{
    AnalysisRequest request;
    // In run order; with all settings, the six rows of a run index in setting order.
    std::vector<RunRow> rows;
    BandSamples band;
    // Set when the analysis was cancelled. The rows are then those of the longest complete
    // prefix of run indices, exactly what a request for that many runs would have given.
    bool partial = false;
};

// Plays the analysis (the request must pass CheckAnalysisRequest). Results are identical for
// every thread count. `whileWaiting` is called on the calling thread about every 100 ms while
// the workers play.
AnalysisResult RunAnalysis(const AnalysisRequest& request, AnalysisControl& control,
    const std::function<void()>& whileWaiting = {});
