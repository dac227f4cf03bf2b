/*
 * Turns a setting's run sums into the figures the tables show. ExpectedAt derives, for one quit
 * rule at one entry point, the ratio estimate of net per entry, games per entry and a delta-method
 * interval from the per-run sums. ZoneTable accumulates BIG and REG counts from the deepest game
 * down into reached counts and hazards. FindAim scans ExpectedAt figures, or a ready curve, from
 * the deepest entry point down. ExpectedGroups keeps a pointer to the sums it was built from, so
 * those sums must outlive it.
 */
#include "expected/expected_statistics.h"

#include <algorithm>
#include <cassert>

ExpectedPoint ExpectedAt(const SettingSums& sums, std::size_t quit, std::size_t g)
{
    assert(sums.Allocated() && quit < sums.quits.size() && g < kEntryPoints);
    ExpectedPoint point;
    point.entries = sums.entries[g];
    // With no entries the point keeps its NaN defaults, so the ratios below never divide by zero.
    if (point.entries <= 0)
        return point;
    const QuitSums& q = sums.quits[quit];
    const auto entries = static_cast<long double>(point.entries);
    const long double ratio = static_cast<long double>(q.net[g]) / entries;
    point.medals = static_cast<double>(ratio);
    point.games = static_cast<double>(static_cast<long double>(q.games[g]) / entries);
    // Σ (e_r - R n_r)² expanded; long double keeps the cancellation between its terms small.
    const long double residual = static_cast<long double>(q.ee[g])
        - ratio
            * (2 * static_cast<long double>(q.en[g])
                - ratio * static_cast<long double>(sums.nn[g]));
    // This is the mean entries per run that RatioInterval uses to scale the residual; for example,
    // 31 entries over 8 runs gives 3.875.
    const auto meanEntries = static_cast<double>(entries / static_cast<long double>(sums.runs));
    // Rounding can leave a tiny negative residual when every run has the same net per entry, so
    // the residual is clamped at 0.
    point.interval = RatioInterval(point.medals, static_cast<double>(std::max(residual, 0.0L)),
        sums.runs, meanEntries, kExpectedLevel);
    return point;
}

std::vector<ZonePoint> ZoneTable(const SettingSums& sums)
{
    assert(sums.Allocated());
    std::vector<ZonePoint> table(static_cast<std::size_t>(table_weights::kMaxCountdown));
    std::int64_t reached = 0;
    // Counting down makes reached a suffix sum. With big[1]=3, reg[2]=1, big[193]=2 and
    // reg[1921]=1, reached is 1 at 1921, 3 at 193, 4 at 2 and 7 at 1.
    for (std::int32_t g = table_weights::kMaxCountdown; g >= 1; --g) {
        const auto at = static_cast<std::size_t>(g);
        reached += sums.big[at] + sums.reg[at];
        ZonePoint& point = table[at - 1];
        point.g = g;
        point.reached = reached;
        point.big = sums.big[at];
        point.reg = sums.reg[at];
        // A g that no stretch reached keeps its NaN hazard and interval.
        if (reached > 0) {
            const std::int64_t won = point.big + point.reg;
            point.hazard = static_cast<double>(won) / static_cast<double>(reached);
            point.interval = WilsonInterval(won, reached, kExpectedLevel);
        }
    }
    return table;
}

namespace {

// 狙い目 over the entry points that `pointAt(g)` gives, read from the deepest g down: the scan
// stops at the first well-covered point whose lower bound is not above 0.
template <class PointAt>
AimPoint AimOf(const PointAt& pointAt)
{
    AimPoint aim;
    // The post-decrement runs g from kEntryPoints - 1 down to 0 without unsigned wrap-around.
    for (std::size_t g = kEntryPoints; g-- > 0;) {
        const ExpectedPoint point = pointAt(g);
        if (point.entries < kMinAimEntries)
            continue;
        // A lower bound of exactly 0 stops the scan, and so does a NaN one.
        if (!(point.interval.low > 0))
            break;
        // Each later, smaller g overwrites the aim, so the last point accepted before the stop
        // wins.
        aim = { static_cast<std::int32_t>(g), point.medals, point.interval.low };
    }
    return aim;
}

} // namespace

AimPoint FindAim(const SettingSums& sums, std::size_t quit)
{
    return AimOf([&](std::size_t g) { return ExpectedAt(sums, quit, g); });
}

AimPoint FindAim(std::span<const ExpectedPoint> curve)
{
    assert(curve.size() == kEntryPoints);
    return AimOf([&](std::size_t g) { return curve[g]; });
}

ExpectedGroups::ExpectedGroups(const ExpectedValueSums& sums)
    : all(&sums)
    , settings(sums.PlayedSettings())
{
    // The combined group is built only when two or more settings were played; otherwise overall
    // stays unallocated and no index reaches it.
    if (settings.size() > 1) {
        overall = sums.Overall();
        settings.push_back(kAllSettingsGroup);
    }
}

const SettingSums& ExpectedGroups::Sums(std::size_t i) const
{
    const std::int32_t setting = settings[i];
    // The group key 0 lies outside the settings 1..6, so it never collides with a played setting.
    return setting == kAllSettingsGroup ? overall : all->OfSetting(setting);
}
