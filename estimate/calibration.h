#pragma once

#include "estimate/model_generation.h"
#include "estimate/setting_estimate.h"
#include "estimate/setting_model.h"
#include "runs/runs_request.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Where the held-out runs of the calibration test and of the benchmark start in the stream of
// kModelSeed: far from the model's runs (from 0) and the accuracy curve's (kCurveFirstRun).
inline constexpr std::int64_t kCalibrationTestFirstRun = 4'000'000;
inline constexpr std::int64_t kCalibrationBenchFirstRun = 6'000'000;

inline constexpr std::size_t kReliabilityBins = 10;

// Stated probabilities binned by tenths ([0, 0.1), ..., [0.9, 1]): how many, their sum, and
// how many of the events they stated happened.
struct ReliabilityBin
{
    std::int64_t count = 0;
    double statedSum = 0;
    std::int64_t happened = 0;
};

struct Reliability
{
    std::array<ReliabilityBin, kReliabilityBins> bins {};
    // The same probabilities against events drawn from the probabilities themselves: what a
    // perfectly calibrated estimate shows on this many runs (the sampling noise of the figure).
    std::array<ReliabilityBin, kReliabilityBins> reference {};

    void Add(double stated, bool happened, bool referenceHappened);
};

// Expected calibration error: sum over bins of |statedSum - happened| / all counted, that is
// the bins' gaps between mean stated probability and frequency, weighted by their counts.
double ExpectedCalibrationError(const std::array<ReliabilityBin, kReliabilityBins>& bins);

// The figures of one estimator on the held-out runs at one number of games.
struct CalibrationFigures
{
    std::int64_t runs = 0;
    double logLoss = 0; // mean of -ln P(setting played | counts)
    double accuracy = 0; // share of runs whose most probable setting was played
    double high4Accuracy = 0; // share of runs whose P(設定4以上) >= 0.5 agrees with the setting
    Reliability pooled; // all six P(setting = s) of every run, against "s was played"
    Reliability top; // the most probable setting's probability, against "it was played"
    Reliability high4; // P(設定4以上), against a setting of 4 or more
    Reliability high5; // P(設定5以上)
};

// The estimate and the naive baseline, each with and without the 純ハズレ count, and the
// product of the model of BIG and REG with an independent 純ハズレ factor (what the estimate would
// be if it ignored that 純ハズレ starts bonuses).
struct CalibrationResult
{
    std::int32_t games = 0;
    CalibrationFigures withHazure;
    CalibrationFigures withoutHazure;
    CalibrationFigures baselineWithHazure;
    CalibrationFigures baselineWithoutHazure;
    CalibrationFigures productWithHazure;
};

// Held-out runs firstRun.. of seed's stream, each with its setting drawn from the prior (the
// analysis's 設定配分 plan), judged at every number of `games` (ascending).
struct CalibrationRequest
{
    std::vector<std::int32_t> games;
    std::int32_t runs = 0;
    std::int64_t firstRun = kCalibrationTestFirstRun;
    std::uint32_t seed = kModelSeed;
    SettingPrior prior = kEqualPrior;
    std::int32_t threads = 1;
};

// Counts one run's posterior `p` into the figures: the setting played, and the setting drawn
// from p (for the reference diagrams). logLoss, accuracy and high4Accuracy hold sums until
// divided by runs.
void AddJudgement(CalibrationFigures& figures, const std::array<double, kSettingCount>& p,
    std::int32_t played, std::int32_t drawn);

// Turns the sums of AddJudgement into means.
void FinishFigures(CalibrationFigures& figures);

// A setting drawn from p with the uniform number u in [0, 1).
std::int32_t DrawSetting(const std::array<double, kSettingCount>& p, double u);

// The naive model of a tool that multiplies independent laws: BIG and REG Poisson with the
// machine's long-run rates per game, and, with the count known, 純ハズレ binomial over the
// games that won no bonus.
std::array<double, kSettingCount> NaiveLogLikelihoods(
    const SettingModel& model, const ObservedCounts& counts);

// The model of BIG and REG alone times the binomial 純ハズレ factor over the games that won no
// bonus, as if the two were independent (counts.hazureKnown must be set).
std::array<double, kSettingCount> ProductLogLikelihoods(
    const SettingModel& model, const ObservedCounts& counts);

// Plays and judges the runs (the result is the same for every thread count); nullopt when
// cancelled. The request's prior is also the estimator's.
std::optional<std::vector<CalibrationResult>> RunCalibration(const SettingModel& model,
    const CalibrationRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting = {});
