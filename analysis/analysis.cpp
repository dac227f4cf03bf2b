/*
 * Checks an analysis request, estimates the memory it needs, and plays it into per-row results and
 * band samples. CheckAnalysisRequest tests the boxes in a fixed order and compares
 * AnalysisMemoryBytes with the caller's figure last. BytesPerRow and kFixedBytes feed both that
 * estimate and the largest run count the memory refusal suggests. RunAnalysis sizes the rows and
 * the flat band array before playing, passes the band's game counts to PlayPlannedRuns as
 * checkpoints, and has the visitor's callbacks only assign into those slots by row index. After a
 * cancel, both arrays are cut back to the complete prefix of runs.
 */
#include "analysis/analysis.h"

#include "analysis/planned_runs.h"
#include "analysis/run_tally.h"
#include "machine/codes.h"
#include "simulation/start_check.h"

#include <algorithm>
#include <cassert>

namespace {

// What the summary copies per row besides the rows themselves: the balances and the droughts
// of a group (8 + 8 bytes), the order of the rows and of a group's members (8 + 8), a block of
// 16 band columns (64), the per-run done flag (1); rounded up.
constexpr std::uint64_t kSummaryBytesPerRow = 100;
// A flat 1 MiB added to every estimate; the memory refusal takes it off availableBytes before
// dividing by the bytes per run.
constexpr std::uint64_t kFixedBytes = 1u << 20;

// Negative bandPoints count as zero. This uses bandPoints itself, not the min with games + 1 that
// BandGameCounts takes, so for short runs it is an upper bound. For example, 200 points give
// sizeof(RunRow) + 800 + 100 bytes.
std::uint64_t BytesPerRow(std::int32_t bandPoints)
{
    const auto bandGames = static_cast<std::uint64_t>(bandPoints > 0 ? bandPoints : 0);
    return sizeof(RunRow) + bandGames * sizeof(std::int32_t) + kSummaryBytesPerRow;
}

// Only Fixed and Mix plans have anything to check here; other kinds pass. The weights are summed
// in int64, so six large weights cannot overflow. For example, all six weights 0 give a total of 0
// and are refused.
std::optional<std::string> CheckPlan(const SettingPlan& plan)
{
    if (plan.kind == SettingPlan::Kind::Fixed && !IsValidSetting(plan.setting))
        return std::string(kSettingInvalidMessage);
    if (plan.kind == SettingPlan::Kind::Mix) {
        std::int64_t total = 0;
        for (std::int32_t weight : plan.weights) {
            if (weight < 0)
                return std::string("設定配分の重みは、0以上にしてください。");
            total += weight;
        }
        if (total <= 0)
            return std::string("設定配分の重みの合計は、1以上にしてください。");
    }
    return std::nullopt;
}

} // namespace

// With games 300 and points 7, n is 7 and the counts are 0, 50, …, 300. With games 3 and points
// 200, n is min(200, 4) = 4 and the counts are 0, 1, 2, 3. The step is at least 1, so no count
// repeats. j is int64, so games * j cannot overflow.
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

// The product is taken in int64, so runs times six rows cannot overflow int32.
std::int64_t AnalysisRowCount(const AnalysisRequest& request)
{
    return std::int64_t { request.runs } * RowsPerRun(request.plan);
}

std::uint64_t AnalysisMemoryBytes(const AnalysisRequest& request)
{
    // A negative count, which only an unchecked request can give, is clamped to 0 before the
    // unsigned conversion.
    const auto rows
        = static_cast<std::uint64_t>(std::max<std::int64_t>(AnalysisRowCount(request), 0));
    return kFixedBytes + rows * BytesPerRow(request.bandPoints);
}

// The first failing rule decides the message. The memory test comes last, so a box the user
// mistyped is reported before the size.
std::optional<std::string> CheckAnalysisRequest(
    const AnalysisRequest& request, std::uint64_t availableBytes)
{
    if (request.games < 1)
        return std::string(kPlayNumBelowOneMessage);
    if (request.runs < 1)
        return std::string("試行回数は、1以上にしてください。");
    if (auto planError = CheckPlan(request.plan))
        return planError;
    if (request.firstRun < 0)
        return std::string("開始番号は、0以上にしてください。");
    // The sum is taken in int64 because firstRun is int64. The earlier checks already guarantee
    // firstRun >= 0 and runs >= 1.
    if (request.firstRun + request.runs - 1 > kMaxRunIndex)
        return "開始番号 + 試行回数 - 1 は、" + std::to_string(kMaxRunIndex)
            + "以下にしてください。";
    if (request.threads < 1)
        return std::string("スレッド数は、1以上にしてください。");
    if (request.threads > kMaxAnalysisThreads)
        return "スレッド数は、" + std::to_string(kMaxAnalysisThreads) + "以下にしてください。";
    if (request.bandPoints < 0 || request.bandPoints > kMaxBandPoints)
        return "帯グラフの点数は、0～" + std::to_string(kMaxBandPoints) + "にしてください。";
    if (AnalysisMemoryBytes(request) > availableBytes) {
        const std::uint64_t perRun = BytesPerRow(request.bandPoints)
            * static_cast<std::uint64_t>(RowsPerRun(request.plan));
        // For example, availableBytes = kFixedBytes + 10 * perRun + 5 suggests 10 runs. At or
        // below kFixedBytes, the suggestion is 0.
        const std::uint64_t maxRuns
            = availableBytes > kFixedBytes ? (availableBytes - kFixedBytes) / perRun : 0;
        return "試行回数が多すぎて、結果がメモリに収まりません。試行回数は、"
            + std::to_string(maxRuns) + "以下にしてください。";
    }
    return std::nullopt;
}

AnalysisResult RunAnalysis(const AnalysisRequest& request, AnalysisControl& control,
    const std::function<void()>& whileWaiting)
{
    // Passing the largest uint64 skips only the memory rule; every other rule must already hold.
    // Fitting in memory is left to the caller.
    assert(!CheckAnalysisRequest(request, ~std::uint64_t { 0 }));
    AnalysisResult result;
    result.request = request;
    const std::int32_t perRun = RowsPerRun(request.plan);
    const auto rowCount = static_cast<std::size_t>(AnalysisRowCount(request));
    result.band.games = BandGameCounts(request.games, request.bandPoints);
    const std::size_t bandWidth = result.band.games.size();
    // Both arrays are sized before any run plays, so the callbacks only assign by index. Row k's
    // balance at checkpoint j sits at k * bandWidth + j.
    result.rows.resize(rowCount);
    result.band.medals.resize(rowCount * bandWidth);

    PlannedRuns runs;
    runs.seed = request.seed;
    runs.firstRun = request.firstRun;
    runs.runs = request.runs;
    runs.plan = request.plan;
    runs.games = request.games;
    runs.threads = request.threads;
    runs.checkpoints = result.band.games;
    PlannedRunVisitor visitor;
    visitor.atCheckpoint
        = [&](std::size_t row, std::size_t j, const Slot& played, const RunTally&) {
              // Records the running balance of this row as it passes the band's game count j.
              result.band.medals[row * bandWidth + j] = played.medals;
          };
    visitor.finished = [&](std::size_t row, std::int64_t run, std::int32_t, const Slot& played,
                           const RunTally& tally) { result.rows[row] = tally.Row(played, run); };
    const std::int64_t complete = PlayPlannedRuns(
        runs, visitor, control.cancel, control.gamesDone, control.runsDone, whileWaiting);
    // complete counts the run indices finished as an unbroken prefix. For example, 10 runs of all
    // settings (perRun 6) cancelled with complete 4 keep 24 rows and 24 * bandWidth balances.
    if (complete < request.runs) {
        result.partial = true;
        const auto kept = static_cast<std::size_t>(complete * perRun);
        result.rows.resize(kept);
        result.band.medals.resize(kept * bandWidth);
    }
    return result;
}
