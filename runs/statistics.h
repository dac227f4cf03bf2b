#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The statistics of an analysis. Every formula names its source here and in docs/ANALYSIS.md;
// distribution quantiles come from Boost.Math. A figure that the data do not define (the
// spread of one run, a rate without events) is NaN.

struct Interval
{
    double low = 0;
    double high = 0;

    bool operator==(const Interval&) const = default;
};

// The two-sided level (0.95) as the standard normal quantile z = Phi^-1((1 + level) / 2).
double TwoSidedNormalQuantile(double level);

// The p-quantile (0 <= p <= 1) of `sorted` (ascending, not empty) by linear interpolation
// between order statistics: position h = (n - 1) p, x[floor h] + (h - floor h) (x[floor h + 1]
// - x[floor h]). This is NumPy's default method ("linear", type 7 of Hyndman and Fan 1996),
// computed as NumPy computes it, so the values agree to the last bit.
double Percentile(std::span<const double> sorted, double p);

// Percentile() for each of `ps` (ascending) over unsorted values, by selection (about O(n) per
// p); reorders `values`. `out` has one element per p.
void SelectPercentiles(std::span<double> values, std::span<const double> ps, std::span<double> out);

// Percentile() for each of `ps` (ascending) over unsorted integers, to the same bits. Values
// whose range is small against their number (balances of many runs) are counted into one
// array and read off in a single scan; others are selected as SelectPercentiles does. Keeps
// its count array between calls.
class IntegerPercentiles
{
public:
    void Compute(std::span<std::int32_t> values, std::span<const double> ps, std::span<double> out);

private:
    std::vector<std::int32_t> counts;
};

// The confidence interval of a ratio of sums R = sum(y) / sum(x) over n independent runs, by
// the delta method (Cochran, Sampling Techniques, 3rd ed. 1977, 6.3 and 6.4, without a finite
// population correction): SE(R)^2 = sum((y_i - R x_i)^2) / (n (n - 1) xbar^2), interval
// R -/+ z SE. `residualSquares` is sum((y_i - R x_i)^2); `meanX` is xbar. NaN for n < 2.
Interval RatioInterval(
    double ratio, double residualSquares, std::int64_t n, double meanX, double level);

// The Wilson score interval of a proportion k / n (Wilson 1927; Agresti and Coull 1998):
// (p + z^2 / 2n -/+ z sqrt(p (1 - p) / n + z^2 / 4n^2)) / (1 + z^2 / n). NaN for n = 0.
Interval WilsonInterval(std::int64_t successes, std::int64_t n, double level);

// Bin edges of a histogram of integer data by the Freedman-Diaconis rule, as NumPy's
// histogram_bin_edges(a, "fd") makes them for integer data: width h = 2 IQR n^(-1/3) with the
// IQR from Percentile(), at least 1; ceil((max - min) / h) equal bins from min to max (one
// bin when h is 0; one bin from min - 0.5 to max + 0.5 when max = min), at most `maxBins`
// (beyond that, `maxBins` equal bins). `sorted` is ascending and not empty.
std::vector<double> FreedmanDiaconisEdges(std::span<const double> sorted, std::int32_t maxBins);

// The bin of x: k with edges[k] <= x < edges[k + 1], the last bin closed on the right as in
// NumPy's histogram; -1 outside the edges.
std::int64_t HistogramBin(std::span<const double> edges, double x);
