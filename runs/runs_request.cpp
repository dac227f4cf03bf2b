/*
 * Validates a RunsRequest and derives its default thread count and its row count. CheckRunsRequest
 * tests the fields in a fixed order: games, runs, plan, firstRun, the index range, then threads.
 * It returns only the first message, so a request with several faults reports just the earliest.
 */
#include "runs/runs_request.h"

#include "results/number_text.h"
#include "runs/setting_weights.h"
#include "simulation/start_check.h"

#include <algorithm>
#include <thread>

namespace {

// Hidden and All plans need no check; a Mix is checked as a draw, so its total is capped at
// kMaxDrawnWeightTotal.
std::optional<std::string> CheckPlan(const SettingPlan& plan)
{
    if (plan.kind == SettingPlan::Kind::Fixed && !IsValidSetting(plan.setting))
        return std::string(kSettingInvalidMessage);
    if (plan.kind == SettingPlan::Kind::Mix)
        return CheckSettingWeights(plan.weights, WeightUse::Draw);
    return std::nullopt;
}

} // namespace

std::int32_t RunThreadsFor(unsigned cores)
{
    // An unknown core count of 0 becomes 1, and anything above kMaxRunThreads is cut down to it:
    // 1024 gives 256.
    return static_cast<std::int32_t>(
        std::clamp<unsigned>(cores, 1, static_cast<unsigned>(kMaxRunThreads)));
}

std::int32_t DefaultRunThreads() { return RunThreadsFor(std::thread::hardware_concurrency()); }

std::int64_t RunsRowCount(const RunsRequest& request)
{
    // Widened to 64 bits before multiplying, so a runs count near the int32 limit times six does
    // not overflow.
    return std::int64_t { request.runs } * RowsPerRun(request.plan);
}

std::optional<std::string> CheckRunsRequest(const RunsRequest& request)
{
    if (request.games < 1)
        return std::string(kPlayNumBelowOneMessage);
    if (request.runs < 1)
        return std::string("試行回数は、1以上にしてください。");
    if (auto planError = CheckPlan(request.plan))
        return planError;
    if (request.firstRun < 0)
        return std::string("開始番号は、0以上にしてください。");
    // firstRun is 64-bit and already known to be at least 0, so the sum cannot overflow. With
    // firstRun 5 and runs kMaxRunIndex, the last index is kMaxRunIndex + 4, which is refused.
    if (request.firstRun + request.runs - 1 > kMaxRunIndex) {
        // A window that starts at run 0 has no 開始番号 to speak of.
        if (request.firstRun == 0) {
            return "試行回数は、" + GroupedIntegerText(kMaxRunIndex + 1) + "以下にしてください。";
        }
        return "開始番号 + 試行回数 - 1 は、" + GroupedIntegerText(kMaxRunIndex)
            + "以下にしてください。";
    }
    if (request.threads < 1 || request.threads > kMaxRunThreads) {
        return "スレッド数は、1～" + std::to_string(kMaxRunThreads) + "にしてください。";
    }
    return std::nullopt;
}
