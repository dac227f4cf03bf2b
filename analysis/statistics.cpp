/*
 * Numeric helpers for summaries: two-sided normal quantiles, percentiles that interpolate between
 * neighbouring order statistics (from sorted data, or by selecting in place), confidence intervals
 * for a ratio and for a proportion (Wilson), and Freedman–Diaconis histogram edges with a bin
 * lookup. Percentile and SelectPercentiles use the same position h = (n - 1)·p and the same Lerp,
 * so on the same data they give the same value.
 */
#include "analysis/statistics.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NumPy's interpolation between neighbouring order statistics: from below for t < 0.5, from
// above otherwise, which keeps the result monotonic and exact at both ends.
double Lerp(double a, double b, double t)
{
    const double difference = b - a;
    return t >= 0.5 ? b - difference * (1 - t) : a + difference * t;
}

} // namespace

double TwoSidedNormalQuantile(double level)
{
    // A level of 0.95 asks for the 0.975 quantile, about 1.96.
    return boost::math::quantile(boost::math::normal_distribution<double>(), (1 + level) / 2);
}

double Percentile(std::span<const double> sorted, double p)
{
    assert(!sorted.empty());
    const std::size_t n = sorted.size();
    // For n = 5 and p = 0.3, h = 1.2, lo = 1 and t = 0.2, so the result is sorted[1] +
    // 0.2·(sorted[2] - sorted[1]).
    const double h = static_cast<double>(n - 1) * p;
    if (h >= static_cast<double>(n - 1))
        return sorted[n - 1];
    if (h <= 0)
        return sorted[0];
    const double below = std::floor(h);
    const auto lo = static_cast<std::size_t>(below);
    return Lerp(sorted[lo], sorted[lo + 1], h - below);
}

void SelectPercentiles(std::span<double> values, std::span<const double> ps, std::span<double> out)
{
    assert(!values.empty() && ps.size() == out.size());
    const std::size_t n = values.size();
    const auto begin = values.begin();
    std::size_t settled = 0; // values before this position are at most every value after it
    // ps must ascend: each selection then starts at settled, and the range to search shrinks from
    // one p to the next.
    for (std::size_t k = 0; k < ps.size(); ++k) {
        assert(k == 0 || ps[k - 1] <= ps[k]);
        const double h = static_cast<double>(n - 1) * ps[k];
        if (h >= static_cast<double>(n - 1)) {
            // The maximum of the part not yet settled is the maximum of all values, since
            // everything before settled is at most what follows it.
            out[k] = *std::max_element(begin + static_cast<std::ptrdiff_t>(settled), values.end());
            continue;
        }
        const double below = h <= 0 ? 0 : std::floor(h);
        const auto lo = static_cast<std::size_t>(below);
        // Afterwards values[lo] is the lo-th smallest value and nothing after it is smaller, so
        // the next order statistic is the minimum of what follows.
        std::nth_element(begin + static_cast<std::ptrdiff_t>(settled),
            begin + static_cast<std::ptrdiff_t>(lo), values.end());
        settled = lo;
        const double a = values[lo];
        const double b
            = *std::min_element(begin + static_cast<std::ptrdiff_t>(lo + 1), values.end());
        out[k] = h <= 0 ? a : Lerp(a, b, h - below);
    }
}

Interval RatioInterval(
    double ratio, double residualSquares, std::int64_t n, double meanX, double level)
{
    if (n < 2)
        return { kNaN, kNaN };
    const double count = static_cast<double>(n);
    // n < 2 is excluded above because n(n - 1) would then be zero.
    const double standardError = std::sqrt(residualSquares / (count * (count - 1))) / meanX;
    const double z = TwoSidedNormalQuantile(level);
    return { ratio - z * standardError, ratio + z * standardError };
}

Interval WilsonInterval(std::int64_t successes, std::int64_t n, double level)
{
    if (n <= 0)
        return { kNaN, kNaN };
    const double count = static_cast<double>(n);
    const double p = static_cast<double>(successes) / count;
    const double z = TwoSidedNormalQuantile(level);
    const double z2 = z * z;
    const double denominator = 1 + z2 / count;
    const double center = (p + z2 / (2 * count)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / count + z2 / (4 * count * count)) / denominator;
    // At k = 0 and k = n a bound is exactly 0 or 1; rounding must not move it outside.
    return { std::max(0.0, center - half), std::min(1.0, center + half) };
}

std::vector<double> FreedmanDiaconisEdges(std::span<const double> sorted, std::int32_t maxBins)
{
    assert(!sorted.empty() && maxBins >= 1);
    double first = sorted.front();
    double last = sorted.back();
    // A single distinct value is widened to a range of one, so the edges span something.
    if (first == last) {
        first -= 0.5;
        last += 0.5;
    }
    const double iqr = Percentile(sorted, 0.75) - Percentile(sorted, 0.25);
    // For example, n = 1000 and IQR 50 give 2·50/10 = 10. A range of 300 then gives 30 bins,
    // before the clamp to maxBins. An IQR of zero leaves one bin.
    double width = 2.0 * iqr * std::pow(static_cast<double>(sorted.size()), -1.0 / 3.0);
    std::int64_t bins = 1;
    if (width != 0) {
        width = std::max(width, 1.0); // integer data: no bin narrower than one medal
        bins = static_cast<std::int64_t>(std::ceil((last - first) / width));
    }
    bins = std::clamp<std::int64_t>(bins, 1, maxBins);
    std::vector<double> edges(static_cast<std::size_t>(bins + 1));
    const double step = (last - first) / static_cast<double>(bins);
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i] = static_cast<double>(i) * step + first;
    // i·step can round short of last, so the last edge is set exactly and the maximum stays
    // inside.
    edges.back() = last;
    return edges;
}

std::int64_t HistogramBin(std::span<const double> edges, double x)
{
    assert(edges.size() >= 2);
    // Written as a negation so that NaN also gives -1.
    if (!(x >= edges.front() && x <= edges.back()))
        return -1;
    const auto above = std::upper_bound(edges.begin(), edges.end(), x);
    const std::int64_t bin = (above - edges.begin()) - 1;
    // x equal to the last edge makes upper_bound return end, giving edges.size() - 1; the clamp
    // puts it in the last bin, which is closed at both ends.
    return std::min<std::int64_t>(bin, static_cast<std::int64_t>(edges.size()) - 2);
}
