#pragma once

#include "analysis/analysis.h"
#include "runs/run_row.h"
#include "runs/statistics.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The setting value of the group of all runs ("全体").
inline constexpr std::int32_t kOverallGroup = 0;
// The confidence level of every interval of the summary.
inline constexpr double kIntervalLevel = 0.95;
inline constexpr std::int32_t kMaxHistogramBins = 1000;
// Sample runs drawn in the band, per group: the group's first runs.
inline constexpr std::size_t kBandSampleRuns = 5;
// The percentiles of the 差枚 columns and of the band, as fractions.
inline constexpr std::array<double, 5> kSummaryPercentiles { 0.05, 0.25, 0.5, 0.75, 0.95 };

// The figures of the runs of one setting, or of all runs. NaN marks a figure that the runs do
// not define: an interval or standard deviation of a single run, a rate without that bonus.
struct GroupSummary
{
    std::int32_t setting = kOverallGroup; // 1 to 6, or kOverallGroup
    std::int64_t runs = 0;
    std::int64_t games = 0; // normal games of all its runs
    double payout = 0; // 機械割: sum(out) / sum(in)
    Interval payoutInterval; // 95%, delta method over runs
    double medalsMean = 0; // 差枚
    double medalsSd = 0; // sample standard deviation (n - 1)
    std::array<double, 5> medalsPercentiles {}; // P5, P25, P50, P75, P95 (NumPy linear)
    std::int64_t medalsMin = 0;
    std::int64_t medalsMax = 0;
    double winRate = 0; // 勝率: share of runs with 差枚 > 0
    Interval winInterval; // 95%, Wilson
    double yenMean = 0; // 収支: medalsMean * kYenPerMedal yen
    double bigRate = 0; // the x of 1/x: games / BIG
    double regRate = 0;
    double bonusRate = 0; // 合成: games / (BIG + REG)
    double bigFirstRate = 0; // games / BIG初当り
    double droughtMean = 0; // 最大ハマり (the largest PLAY数2 of a run)
    double droughtP95 = 0;
    std::int64_t droughtMax = 0;
};

// Counts of 差枚 per bin; the edges are common to all groups so that they can be overlaid.
struct MedalHistogram
{
    std::vector<double> edges; // Freedman-Diaconis bins of all runs
    std::vector<std::vector<std::int64_t>> counts; // per group, in the order of `groups`
};

// One run's balance at the band's game counts.
struct BandLine
{
    std::int64_t run = 0;
    std::int32_t setting = 0;
    std::vector<std::int32_t> medals;
};

// The band of 差枚 against games, per group.
struct MedalBand
{
    std::vector<std::int32_t> games; // empty without band samples
    // Per group: one line per kSummaryPercentiles entry, one value per game count.
    std::vector<std::array<std::vector<double>, 5>> percentiles;
    std::vector<std::vector<BandLine>> samples; // per group: its first kBandSampleRuns runs
};

struct AnalysisSummary
{
    // One group per setting played, ascending, then 全体 when more than one was played.
    std::vector<GroupSummary> groups;
    MedalHistogram histogram;
    MedalBand band;
};

// The summary of the rows in any order: the result depends on the set of rows only (they are
// taken in run order, then setting). `band`, when given, holds the rows' band samples in the
// order of `rows`. No rows give no groups.
AnalysisSummary SummarizeRuns(std::span<const RunRow> rows, const BandSamples* band = nullptr);
