#pragma once

#include "expected/expected_sums.h"
#include "runs/statistics.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// The figures of a 期待値 pass, from its sums alone (docs/EXPECTED_VALUE.md gives every formula).
// A figure that the runs do not define (no entries, an interval from fewer than two runs) is NaN.

// The level of every interval.
inline constexpr double kExpectedLevel = 0.95;

// 狙い目 reads only entry points with at least this many entries.
inline constexpr std::int64_t kMinAimEntries = 100;

// The group of all settings played together (全体).
inline constexpr std::int32_t kAllSettingsGroup = 0;

// One quit rule at one entry point g.
struct ExpectedPoint
{
    static constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

    std::int64_t entries = 0;
    // 期待値: Σ net / Σ entries, the ratio estimator over the runs, in medals per entry.
    double medals = kUndefined;
    // Its interval by the delta method over the runs (RatioInterval), with the residual squares
    // Σ (e - R n)² = ee - 2 R en + R² nn.
    Interval interval { kUndefined, kUndefined };
    double games = kUndefined; // games played per entry
};

// The figures of quit rule `quit` (an index into the quit list) at entry point g.
ExpectedPoint ExpectedAt(const SettingSums& sums, std::size_t quit, std::size_t g);

// Medals worth in yen at `exchange` medals per 100 yen.
inline double YenOf(double medals, double exchange) { return medals * 100 / exchange; }

// The zone table at g = 1..kMaxCountdown: counted stretches that reached normal game g (those of
// length g or more), the BIGs and REGs won at g, and the hazard (big + reg) / reached with its
// Wilson interval.
struct ZonePoint
{
    std::int32_t g = 0;
    std::int64_t reached = 0;
    std::int64_t big = 0;
    std::int64_t reg = 0;
    double hazard = ExpectedPoint::kUndefined;
    Interval interval { ExpectedPoint::kUndefined, ExpectedPoint::kUndefined };
};
std::vector<ZonePoint> ZoneTable(const SettingSums& sums);

// 狙い目 of one quit rule: the smallest g, among the entry points with at least kMinAimEntries
// entries, whose 期待値's lower bound is above 0 there and at every larger such g; none when the
// largest such g (or no g) has it.
struct AimPoint
{
    std::optional<std::int32_t> g;
    double medals = ExpectedPoint::kUndefined;
    double low = ExpectedPoint::kUndefined;
};
AimPoint FindAim(const SettingSums& sums, std::size_t quit);
// The same rule over a curve of figures by g = 0..kMaxEntryGames (kEntryPoints of them).
AimPoint FindAim(std::span<const ExpectedPoint> curve);

// The groups every table shows: each played setting (ascending), then kAllSettingsGroup when
// more than one was played.
class ExpectedGroups
{
public:
    explicit ExpectedGroups(const ExpectedValueSums& sums);

    std::size_t size() const { return settings.size(); }
    std::int32_t Setting(std::size_t i) const { return settings[i]; }
    const SettingSums& Sums(std::size_t i) const;

private:
    const ExpectedValueSums* all;
    std::vector<std::int32_t> settings;
    SettingSums overall;
};
