#pragma once

#include "estimate/bonus_history.h"
#include "estimate/calibration.h"
#include "estimate/history_likelihood.h"
#include "estimate/model_fit.h"
#include "estimate/model_generation.h"
#include "estimate/setting_model.h"
#include "runs/runs_request.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Where the held-out runs of the history's calibration start in the stream of kModelSeed: past
// the count model's runs (from 0), its accuracy curve's (kCurveFirstRun) and the count
// calibration's (kCalibrationTestFirstRun, kCalibrationBenchFirstRun), none of them used to
// build anything.
inline constexpr std::int64_t kHistoryCalibrationTestFirstRun = 8'000'000;
inline constexpr std::int64_t kHistoryCalibrationBenchFirstRun = 10'000'000;

// What a data counter would show of a run at one of its checkpoints: the forward passes of its
// bonuses so far, the games since the last one, and the counts over the same games.
struct HistoryCheckpoint
{
    std::int32_t games = 0; // counted so far
    std::size_t bonuses = 0; // counted so far
    const HistoryForward* history = nullptr; // from where the counting began
    // The same bonuses judged as counted from the other start (from the middle when the
    // counting began at the reset, and the other way round).
    const HistoryForward* otherStart = nullptr;
    std::int32_t trailingGames = 0;
    RunCounts counts; // BIG, REG, 純ハズレ over the counted games
};

// Plays `slot` (started with StartRun) for `skipGames` normal games unseen, then counts from
// there: every bonus goes into the forward passes (over `laws`, counted from `start` and from
// the other start), and at each counted game count of `checkpoints` (ascending, from 1) `at` is
// called right after that normal game. Returns the bonuses counted, in order.
std::vector<HistoryBonus> PlayHistoryRun(Slot& slot, const HistoryLaws& laws, HistoryStart start,
    std::int32_t skipGames, std::span<const std::int32_t> checkpoints,
    const std::function<void(std::size_t, const HistoryCheckpoint&)>& at);

// Held-out runs firstRun.. of seed's stream, each with its setting drawn from the prior (the
// analysis's 設定配分 plan), judged at every number of counted `games` (ascending) by the
// history and by counts. From the middle, each run first plays skipGames plus a draw below
// skipSpread normal games (the draw from a generator seeded with the run's row, not the
// machine's) before the counting begins.
struct HistoryCalibrationRequest
{
    std::vector<std::int32_t> games;
    std::int32_t runs = 0;
    std::int64_t firstRun = kHistoryCalibrationTestFirstRun;
    std::uint32_t seed = kModelSeed;
    SettingPrior prior = kEqualPrior;
    HistoryStart start = HistoryStart::Reset;
    std::int32_t skipGames = 3000;
    std::int32_t skipSpread = 2000;
    std::int32_t threads = 1;
};

// The estimators on the same runs, each with the request's prior: the history's exact
// likelihood (counted from where the runs were), the same with the 純ハズレ count (from a reset
// only: no runs from the middle), the same bonuses taken as counted from the other start (what a
// wrong --from costs), the count model with and without 純ハズレ, and the naive
// independent-Poisson model with and without.
struct HistoryCalibrationResult
{
    std::int32_t games = 0;
    CalibrationFigures history;
    CalibrationFigures historyWithHazure;
    CalibrationFigures historyOtherStart;
    CalibrationFigures countsWithHazure;
    CalibrationFigures countsWithoutHazure;
    CalibrationFigures naiveWithHazure;
    CalibrationFigures naiveWithoutHazure;
};

// Plays and judges the runs (the same for every thread count); nullopt when cancelled.
std::optional<std::vector<HistoryCalibrationResult>> RunHistoryCalibration(
    const SettingModel& model, const HistoryCalibrationRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting = {});
