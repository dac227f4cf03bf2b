/*
 * Mixes the per-setting figures at one entry point into one by weights normalized to their total,
 * skipping settings of weight 0.
 */
#include "expected/expected_mixture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

ExpectedPoint MixExpected(
    std::span<const ExpectedPoint, kMaxSetting> points, const SettingChances& weights)
{
    double total = 0;
    for (const double weight : weights) {
        assert(weight >= 0);
        total += weight;
    }
    assert(total > 0);
    // Computed once. z turns each setting's interval half-width back into a standard error, and
    // turns the summed error back into a half-width.
    static const double z = TwoSidedNormalQuantile(kExpectedLevel);
    ExpectedPoint mixed;
    // Starts at the largest value so that the first weighted setting's count replaces it through
    // min.
    mixed.entries = std::numeric_limits<std::int64_t>::max();
    double medals = 0;
    double games = 0;
    double variance = 0;
    for (std::size_t s = 0; s < points.size(); ++s) {
        if (weights[s] == 0)
            continue;
        const double weight = weights[s] / total;
        const ExpectedPoint& point = points[s];
        mixed.entries = std::min(mixed.entries, point.entries);
        medals += weight * point.medals;
        games += weight * point.games;
        // An interval from 15 to 25 has half-width 5, so its standard error is 5 / z.
        const double standardError = (point.interval.high - point.interval.low) / (2 * z);
        variance += weight * weight * standardError * standardError;
    }
    mixed.medals = medals;
    mixed.games = games;
    const double halfWidth = z * std::sqrt(variance);
    mixed.interval = { medals - halfWidth, medals + halfWidth };
    return mixed;
}
