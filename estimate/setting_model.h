#pragma once

#include "estimate/count_model.h"
#include "machine/codes.h"

#include <array>
#include <cstdint>
#include <vector>

// The six settings, as array indexes 0..5.
inline constexpr std::size_t kSettingCount = kMaxSetting;

// Everything the estimator knows about the machine, measured from its own runs: the count
// models at a grid of game counts, each setting's 機械割 and bonus rates, and the accuracy curve.
// The program ships one (ShippedSettingModel); the model generation builds new ones.
struct SettingModel
{
    // Count models of the six settings after `games` normal games.
    struct GridPoint
    {
        std::int32_t games = 0;
        std::array<SettingCountModel, kSettingCount> settings {};

        bool operator==(const GridPoint&) const = default;
    };

    // How often the estimate judges right after `games` normal games, for the equal prior:
    // the share of runs whose most probable setting is the one played, and whose P(設定4以上)
    // of at least 0.5 agrees with a setting of 4 or more; with and without the 純ハズレ count,
    // and from the bonus history (counted from the reset), alone and with the 純ハズレ count,
    // on the same runs.
    struct AccuracyPoint
    {
        std::int32_t games = 0;
        double topWithHazure = 0;
        double topWithoutHazure = 0;
        double high4WithHazure = 0;
        double high4WithoutHazure = 0;
        double topWithHistory = 0;
        double high4WithHistory = 0;
        double topWithHistoryHazure = 0;
        double high4WithHistoryHazure = 0;

        bool operator==(const AccuracyPoint&) const = default;
    };

    // Where the data came from: the master seed, the runs per setting that built the count
    // models (the first `longRuns` of them played to the last grid point), and the runs of the
    // accuracy curve.
    std::uint32_t seed = 0;
    std::int32_t runs = 0;
    std::int32_t longRuns = 0;
    std::int32_t curveRuns = 0;
    // The machine the runs were played on (MachineSignature): a model fitted to another machine's
    // runs does not describe this one.
    std::uint64_t machineSignature = 0;

    // Ascending in games; the first point is 0 games (every count 0).
    std::vector<GridPoint> grid;
    // BIG and REG per normal game of each setting over the same runs.
    std::array<double, kSettingCount> bigPerGame {};
    std::array<double, kSettingCount> regPerGame {};
    // Ascending in games.
    std::vector<AccuracyPoint> accuracy;

    bool operator==(const SettingModel&) const = default;
};

// The count model of `setting` (1..6) after `games` (>= 0) normal games: linear interpolation
// in games between the two grid points around it. Beyond the last grid point the model grows
// as renewal theory says counts grow: the means and variances at h = 0 in proportion to the
// games, the per-hazure terms and the share level kept, the share's slopes and correlation in
// inverse proportion.
SettingCountModel CountModelAt(const SettingModel& model, std::int32_t setting, std::int32_t games);
