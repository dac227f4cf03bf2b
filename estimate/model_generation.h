#pragma once

#include "estimate/setting_model.h"
#include "runs/runs_request.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The game counts where the count models are fitted: dense where the counts are small and
// change shape fastest, then ever wider apart. Between two points the model interpolates.
inline constexpr std::array<std::int32_t, 54> kModelGridGames { 25, 50, 75, 100, 150, 200, 250, 300,
    400, 500, 600, 700, 800, 900, 1000, 1200, 1400, 1600, 1800, 2000, 2250, 2500, 2750, 3000, 3500,
    4000, 4500, 5000, 5500, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000, 14000, 16000, 18000,
    20000, 22500, 25000, 27500, 30000, 35000, 40000, 45000, 50000, 60000, 70000, 80000, 90000,
    100000 };

// The one master seed of the shipped model. Its stream indices are shared out so that no run
// serves twice: the model's runs from 0, the accuracy curve's from kCurveFirstRun, the
// calibration test's and the benchmark's further on (estimate/calibration.h).
inline constexpr std::uint32_t kModelSeed = 20240610;
inline constexpr std::int64_t kCurveFirstRun = 2'000'000;

// What the model generation plays. Every run plays all six settings on its stream index
// (common random numbers). Runs 0..longRuns-1 play longGames games, the others shortGames;
// a grid point beyond shortGames is fitted to the long runs alone.
struct ModelRequest
{
    std::uint32_t seed = kModelSeed;
    std::int32_t runs = 20000;
    std::int32_t longRuns = 4000;
    std::int32_t shortGames = 30000;
    std::int32_t longGames = 100000;
    // The accuracy curve: curveRuns runs to curveGames, judged every curveStep games.
    std::int32_t curveRuns = 4000;
    std::int32_t curveGames = 30000;
    std::int32_t curveStep = 500;
    std::int32_t threads = 1;
};

// Normal games the request plays in all (for progress).
std::int64_t ModelRequestGames(const ModelRequest& request);

// Why the request cannot run (the Japanese message), or nullopt.
std::optional<std::string> CheckModelRequest(
    const ModelRequest& request, std::uint64_t availableBytes);

// Plays the model's runs, fits the count models at every grid point up to longGames, measures
// each setting's 機械割 and bonus rates, then plays the curve's runs and judges them with the
// new model, and again by their bonus histories. The result is the same for every thread count;
// nullopt when cancelled.
std::optional<SettingModel> GenerateSettingModel(const ModelRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting = {});
