#include "analysis/analysis.h"

#include "machine/codes.h"
#include "runs/planned_runs.h"
#include "runs/run_tally.h"
#include "simulation/start_check.h"

#include <algorithm>
#include <cassert>

namespace {

// What the summary copies per row besides the rows themselves: the balances and the droughts
// of a group (8 + 8 bytes), the order of the rows and of a group's members (8 + 8), a block of
// 16 band columns (64), the per-run done flag (1); rounded up.
constexpr std::uint64_t kSummaryBytesPerRow = 100;
constexpr std::uint64_t kFixedBytes = 1u << 20;

std::uint64_t BytesPerRow(std::int32_t bandPoints)
{
    const auto bandGames = static_cast<std::uint64_t>(bandPoints > 0 ? bandPoints : 0);
    return sizeof(RunRow) + bandGames * sizeof(std::int32_t) + kSummaryBytesPerRow;
}

} // namespace

std::vector<std::int32_t> BandGameCounts(std::int32_t games, std::int32_t points)
{
    std::vector<std::int32_t> counts;
    if (points <= 0 || games < 0)
        return counts;
    const std::int64_t n = std::min<std::int64_t>(points, std::int64_t { games } + 1);
    counts.reserve(static_cast<std::size_t>(n));
    for (std::int64_t j = 0; j < n; ++j)
        counts.push_back(n == 1 ? games : static_cast<std::int32_t>(games * j / (n - 1)));
    return counts;
}

std::int64_t AnalysisRowCount(const AnalysisRequest& request) { return RunsRowCount(request); }

std::uint64_t AnalysisMemoryBytes(const AnalysisRequest& request)
{
    const auto rows
        = static_cast<std::uint64_t>(std::max<std::int64_t>(AnalysisRowCount(request), 0));
    return kFixedBytes + rows * BytesPerRow(request.bandPoints);
}

std::optional<std::string> CheckAnalysisRequest(
    const AnalysisRequest& request, std::uint64_t availableBytes)
{
    if (auto refusal = CheckRunsRequest(request))
        return refusal;
    if (request.bandPoints < 0 || request.bandPoints > kMaxBandPoints)
        return "帯グラフの点数は、0～" + std::to_string(kMaxBandPoints) + "にしてください。";
    if (AnalysisMemoryBytes(request) > availableBytes) {
        const std::uint64_t perRun = BytesPerRow(request.bandPoints)
            * static_cast<std::uint64_t>(RowsPerRun(request.plan));
        const std::uint64_t maxRuns
            = availableBytes > kFixedBytes ? (availableBytes - kFixedBytes) / perRun : 0;
        return "試行回数が多すぎて、結果がメモリに収まりません。試行回数は、"
            + std::to_string(maxRuns) + "以下にしてください。";
    }
    return std::nullopt;
}

AnalysisResult RunAnalysis(
    const AnalysisRequest& request, RunsControl& control, const std::function<void()>& whileWaiting)
{
    assert(!CheckAnalysisRequest(request, ~std::uint64_t { 0 }));
    AnalysisResult result;
    result.request = request;
    const std::int32_t perRun = RowsPerRun(request.plan);
    const auto rowCount = static_cast<std::size_t>(AnalysisRowCount(request));
    result.band.games = BandGameCounts(request.games, request.bandPoints);
    const std::size_t bandWidth = result.band.games.size();
    result.rows.resize(rowCount);
    result.band.medals.resize(rowCount * bandWidth);

    PlannedRunVisitor visitor;
    visitor.atCheckpoint
        = [&](std::size_t row, std::size_t j, const Slot& played, const RunTally&) {
              result.band.medals[row * bandWidth + j] = played.medals;
          };
    visitor.finished = [&](std::size_t row, std::int64_t run, std::int32_t, const Slot& played,
                           const RunTally& tally) { result.rows[row] = tally.Row(played, run); };
    const std::int64_t complete
        = PlayPlannedRuns(request, result.band.games, visitor, control, whileWaiting);
    if (complete < request.runs) {
        result.partial = true;
        const auto kept = static_cast<std::size_t>(complete * perRun);
        result.rows.resize(kept);
        result.band.medals.resize(kept * bandWidth);
    }
    return result;
}
