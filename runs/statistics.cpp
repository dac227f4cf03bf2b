#include "runs/statistics.h"

#include <algorithm>
#include <array>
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

// The order statistics that Percentile() reads for p: floor(h) and the one above it, or the
// last one alone when h reaches it.
struct Positions
{
    std::size_t lo = 0;
    double fraction = 0; // h - floor(h); 0 when only `lo` is read
};

Positions PositionsOf(std::size_t n, double p)
{
    const double h = static_cast<double>(n - 1) * p;
    if (h >= static_cast<double>(n - 1))
        return { n - 1, 0 };
    if (h <= 0)
        return { 0, 0 };
    const double below = std::floor(h);
    return { static_cast<std::size_t>(below), h - below };
}

double FromPositions(double a, double b, const Positions& at)
{
    return at.fraction == 0 ? a : Lerp(a, b, at.fraction);
}

template <class T>
void SelectInPlace(std::span<T> values, std::span<const double> ps, std::span<double> out)
{
    assert(!values.empty() && ps.size() == out.size());
    const std::size_t n = values.size();
    const auto at = [&](std::size_t i) { return values.begin() + static_cast<std::ptrdiff_t>(i); };
    std::size_t settled = 0; // values before this position are at most every value after it
    for (std::size_t k = 0; k < ps.size(); ++k) {
        assert(k == 0 || ps[k - 1] <= ps[k]);
        const Positions positions = PositionsOf(n, ps[k]);
        std::nth_element(at(settled), at(positions.lo), values.end());
        settled = positions.lo;
        const auto a = static_cast<double>(values[positions.lo]);
        const double b = positions.lo + 1 < n
            ? static_cast<double>(*std::min_element(at(positions.lo + 1), values.end()))
            : a;
        out[k] = FromPositions(a, b, positions);
    }
}

} // namespace

double TwoSidedNormalQuantile(double level)
{
    return boost::math::quantile(boost::math::normal_distribution<double>(), (1 + level) / 2);
}

double Percentile(std::span<const double> sorted, double p)
{
    assert(!sorted.empty());
    const Positions at = PositionsOf(sorted.size(), p);
    return FromPositions(sorted[at.lo], sorted[std::min(at.lo + 1, sorted.size() - 1)], at);
}

void SelectPercentiles(std::span<double> values, std::span<const double> ps, std::span<double> out)
{
    SelectInPlace(values, ps, out);
}

void IntegerPercentiles::Compute(
    std::span<std::int32_t> values, std::span<const double> ps, std::span<double> out)
{
    assert(!values.empty() && ps.size() == out.size());
    const std::size_t n = values.size();
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const std::int64_t first = *low;
    const auto range = static_cast<std::size_t>(std::int64_t { *high } - first + 1);
    if (range > 4 * n + 4096) {
        SelectInPlace(values, ps, out);
        return;
    }
    counts.assign(range, 0);
    for (std::int32_t v : values)
        ++counts[static_cast<std::size_t>(v - first)];

    // The order statistics wanted, ascending: lo and lo + 1 of each p.
    constexpr std::size_t kMaxPs = 16;
    assert(ps.size() <= kMaxPs);
    const std::size_t slots = 2 * ps.size();
    std::array<Positions, kMaxPs> positions {};
    std::array<std::size_t, 2 * kMaxPs> wanted {};
    std::array<std::size_t, 2 * kMaxPs> order {};
    std::array<double, 2 * kMaxPs> found {};
    for (std::size_t k = 0; k < ps.size(); ++k) {
        positions[k] = PositionsOf(n, ps[k]);
        wanted[2 * k] = positions[k].lo;
        wanted[2 * k + 1] = std::min(positions[k].lo + 1, n - 1);
    }
    for (std::size_t i = 0; i < slots; ++i)
        order[i] = i;
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(slots),
        [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
    // One scan of the counts: `below` values are smaller than first + value + 1.
    std::size_t next = 0;
    std::size_t below = 0;
    for (std::size_t value = 0; value < range && next < slots; ++value) {
        below += static_cast<std::size_t>(counts[value]);
        while (next < slots && wanted[order[next]] < below)
            found[order[next++]] = static_cast<double>(first + static_cast<std::int64_t>(value));
    }
    for (std::size_t k = 0; k < ps.size(); ++k)
        out[k] = FromPositions(found[2 * k], found[2 * k + 1], positions[k]);
}

Interval RatioInterval(
    double ratio, double residualSquares, std::int64_t n, double meanX, double level)
{
    if (n < 2)
        return { kNaN, kNaN };
    const auto count = static_cast<double>(n);
    const double standardError = std::sqrt(residualSquares / (count * (count - 1))) / meanX;
    const double z = TwoSidedNormalQuantile(level);
    return { ratio - z * standardError, ratio + z * standardError };
}

Interval WilsonInterval(std::int64_t successes, std::int64_t n, double level)
{
    if (n <= 0)
        return { kNaN, kNaN };
    const auto count = static_cast<double>(n);
    const double p = static_cast<double>(successes) / count;
    const double z = TwoSidedNormalQuantile(level);
    const double z2 = z * z;
    const double denominator = 1 + z2 / count;
    const double center = (p + z2 / (2 * count)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / count + z2 / (4 * count * count)) / denominator;
    // At k = 0 and k = n a bound is exactly 0 or 1; rounding must neither move it outside nor
    // leave a residue such as 2.8e-17 for a bound that is 0.
    const double low = successes <= 0 ? 0.0 : std::max(0.0, center - half);
    const double high = successes >= n ? 1.0 : std::min(1.0, center + half);
    return { low, high };
}

std::vector<double> FreedmanDiaconisEdges(std::span<const double> sorted, std::int32_t maxBins)
{
    assert(!sorted.empty() && maxBins >= 1);
    double first = sorted.front();
    double last = sorted.back();
    if (first == last) {
        first -= 0.5;
        last += 0.5;
    }
    const double iqr = Percentile(sorted, 0.75) - Percentile(sorted, 0.25);
    double width = 2.0 * iqr * std::pow(static_cast<double>(sorted.size()), -1.0 / 3.0);
    std::int64_t bins = 1;
    if (width != 0) {
        width = std::max(width, 1.0); // integer data: no bin narrower than one medal
        // Limited before the conversion: a range of 64-bit values may need more bins than
        // 64 bits count.
        bins = static_cast<std::int64_t>(
            std::min(std::ceil((last - first) / width), static_cast<double>(maxBins)));
    }
    bins = std::clamp<std::int64_t>(bins, 1, maxBins);
    std::vector<double> edges(static_cast<std::size_t>(bins + 1));
    const double step = (last - first) / static_cast<double>(bins);
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i] = static_cast<double>(i) * step + first;
    edges.back() = last;
    return edges;
}

std::int64_t HistogramBin(std::span<const double> edges, double x)
{
    assert(edges.size() >= 2);
    if (!(x >= edges.front() && x <= edges.back()))
        return -1;
    const auto above = std::upper_bound(edges.begin(), edges.end(), x);
    const std::int64_t bin = (above - edges.begin()) - 1;
    return std::min<std::int64_t>(bin, static_cast<std::int64_t>(edges.size()) - 2);
}
