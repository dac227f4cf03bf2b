/*
 * Turns the grid of fitted count models into the model at any game count. CountModelAt finds the
 * first grid point at or beyond the games. It returns that point when it matches or is the first
 * point, blends it with the point before otherwise, and scales the last point when the games pass
 * the grid. Interpolate and Extrapolate act field by field on both the with- and without-純ハズレ
 * models.
 */
#include "estimate/setting_model.h"

#include "machine/codes.h"

#include <algorithm>
#include <cassert>

namespace {

// Each field moves linearly from a at t = 0 to b at t = 1. At 1500 games between points at 1000
// and 3000, t = 0.25, so a field going from 300 to 310 gives 302.5.
CountModel Interpolate(const CountModel& a, const CountModel& b, double t)
{
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {
        mix(a.bonusMean, b.bonusMean),
        mix(a.bonusMeanPerHazure, b.bonusMeanPerHazure),
        mix(a.bonusVariance, b.bonusVariance),
        mix(a.bonusVariancePerHazure, b.bonusVariancePerHazure),
        mix(a.bigShare, b.bigShare),
        mix(a.bigSharePerBonus, b.bigSharePerBonus),
        mix(a.bigSharePerHazure, b.bigSharePerHazure),
        mix(a.bigShareCorrelation, b.bigShareCorrelation),
    };
}

// The model at `scale` times the games of `m`, for scale >= 1 (see CountModelAt).
CountModel Extrapolate(const CountModel& m, double scale)
{
    return {
        m.bonusMean * scale,
        m.bonusMeanPerHazure,
        m.bonusVariance * scale,
        m.bonusVariancePerHazure,
        m.bigShare,
        m.bigSharePerBonus / scale,
        m.bigSharePerHazure / scale,
        m.bigShareCorrelation / scale,
    };
}

} // namespace

SettingCountModel CountModelAt(const SettingModel& model, std::int32_t setting, std::int32_t games)
{
    assert(IsValidSetting(setting) && games >= 0 && !model.grid.empty());
    const auto s = static_cast<std::size_t>(setting - 1);
    const std::vector<SettingModel::GridPoint>& grid = model.grid;
    // lower_bound needs the grid ascending in games; it yields the first point with at least
    // `games`.
    const auto upper = std::lower_bound(grid.begin(), grid.end(), games,
        [](const SettingModel::GridPoint& point, std::int32_t g) { return point.games < g; });
    if (upper == grid.end()) {
        const SettingModel::GridPoint& last = grid.back();
        // For example, 6000 games past a last point at 3000 gives scale 2: means and variances
        // doubled, slopes and correlation halved.
        const double scale = static_cast<double>(games) / last.games;
        const SettingCountModel& m = last.settings[s];
        return { Extrapolate(m.withHazure, scale), Extrapolate(m.withoutHazure, scale) };
    }
    // Below the first point, the first point is returned unchanged, e.g. 500 games against a grid
    // starting at 1000.
    if (upper->games == games || upper == grid.begin())
        return upper->settings[s];
    const SettingModel::GridPoint& lower = *(upper - 1);
    // Here upper is past begin and strictly above games, and lower is strictly below it, so t lies
    // in (0, 1).
    const double t = static_cast<double>(games - lower.games) / (upper->games - lower.games);
    const SettingCountModel& a = lower.settings[s];
    const SettingCountModel& b = upper->settings[s];
    return { Interpolate(a.withHazure, b.withHazure, t),
        Interpolate(a.withoutHazure, b.withoutHazure, t) };
}
