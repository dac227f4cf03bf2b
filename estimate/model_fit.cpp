#include "estimate/model_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr std::size_t kMaxRegressors = 2;
// A beta-binomial correlation above this would say that runs split their bonuses almost all one
// way; the likelihood caps it the same.
constexpr double kMaxCorrelation = 0.5;
constexpr double kMinShare = 0.005;

// One observation of a weighted least-squares fit: y on an intercept and up to two regressors.
struct Observation
{
    std::array<double, kMaxRegressors> x {};
    double y = 0;
    double weight = 1;
};

// Coefficients (intercept, b1, b2) minimising sum weight (y - intercept - b.x)^2 over the first
// `regressors` columns. The sums are taken around the weighted means, so large counts lose no
// digits; a column without spread, or one that the others explain, gets 0.
std::array<double, kMaxRegressors + 1> WeightedLeastSquares(
    const std::vector<Observation>& data, std::size_t regressors)
{
    std::array<double, kMaxRegressors + 1> coefficients {};
    double weights = 0;
    std::array<double, kMaxRegressors> meanX {};
    double meanY = 0;
    for (const Observation& o : data) {
        weights += o.weight;
        for (std::size_t j = 0; j < regressors; ++j)
            meanX[j] += o.weight * o.x[j];
        meanY += o.weight * o.y;
    }
    if (weights <= 0)
        return coefficients;
    for (std::size_t j = 0; j < regressors; ++j)
        meanX[j] /= weights;
    meanY /= weights;

    std::array<std::array<double, kMaxRegressors>, kMaxRegressors> a {};
    std::array<double, kMaxRegressors> b {};
    for (const Observation& o : data) {
        const double dy = o.y - meanY;
        for (std::size_t j = 0; j < regressors; ++j) {
            const double dj = o.x[j] - meanX[j];
            b[j] += o.weight * dj * dy;
            for (std::size_t k = 0; k < regressors; ++k)
                a[j][k] += o.weight * dj * (o.x[k] - meanX[k]);
        }
    }
    // Gaussian elimination on the (at most 2 x 2) centred normal equations; a pivot that is
    // tiny against its column's own sum of squares marks a column without information.
    std::array<bool, kMaxRegressors> used {};
    std::array<double, kMaxRegressors> beta {};
    std::array<double, kMaxRegressors> scale {};
    for (std::size_t j = 0; j < regressors; ++j)
        scale[j] = a[j][j];
    for (std::size_t j = 0; j < regressors; ++j) {
        used[j] = a[j][j] > 1e-9 * std::max(scale[j], 1e-300) && a[j][j] > 0;
        if (!used[j])
            continue;
        for (std::size_t k = j + 1; k < regressors; ++k) {
            const double f = a[k][j] / a[j][j];
            for (std::size_t m = j; m < regressors; ++m)
                a[k][m] -= f * a[j][m];
            b[k] -= f * b[j];
        }
    }
    for (std::size_t j = regressors; j-- > 0;) {
        if (!used[j])
            continue;
        double rest = b[j];
        for (std::size_t k = j + 1; k < regressors; ++k)
            rest -= a[j][k] * beta[k];
        beta[j] = rest / a[j][j];
    }
    double intercept = meanY;
    for (std::size_t j = 0; j < regressors; ++j) {
        coefficients[j + 1] = beta[j];
        intercept -= beta[j] * meanX[j];
    }
    coefficients[0] = intercept;
    return coefficients;
}

CountModel Fit(std::span<const RunCounts> runs, bool withHazure)
{
    CountModel model;
    const std::size_t hazureColumns = withHazure ? 1 : 0;
    const auto hazureOf = [withHazure](const RunCounts& r) {
        return withHazure ? static_cast<double>(r.hazure) : 0.0;
    };

    // K | h: mean, then variance from the squared residuals.
    std::vector<Observation> data;
    data.reserve(runs.size());
    for (const RunCounts& r : runs)
        data.push_back({ { hazureOf(r), 0 }, static_cast<double>(r.big + r.reg), 1 });
    const auto mean = WeightedLeastSquares(data, hazureColumns);
    model.bonusMean = mean[0];
    model.bonusMeanPerHazure = mean[1];
    for (Observation& o : data) {
        const double residual = o.y - mean[0] - mean[1] * o.x[0];
        o.y = residual * residual;
    }
    const auto variance = WeightedLeastSquares(data, hazureColumns);
    model.bonusVariance = variance[0];
    model.bonusVariancePerHazure = variance[1];

    // BIG | K, h: the share, weighted by K (each bonus counts once), then the correlation.
    data.clear();
    for (const RunCounts& r : runs) {
        const double bonuses = r.big + r.reg;
        if (bonuses > 0)
            data.push_back({ { bonuses, hazureOf(r) }, r.big / bonuses, bonuses });
    }
    const auto share = WeightedLeastSquares(data, 1 + hazureColumns);
    model.bigShare = data.empty() ? 0.5 : share[0];
    model.bigSharePerBonus = share[1];
    model.bigSharePerHazure = share[2];
    double excess = 0;
    double pairs = 0;
    for (const Observation& o : data) {
        const double k = o.x[0];
        const double p
            = std::clamp(share[0] + share[1] * k + share[2] * o.x[1], kMinShare, 1 - kMinShare);
        const double deviation = o.y * k - k * p;
        excess += deviation * deviation - k * p * (1 - p);
        pairs += k * (k - 1) * p * (1 - p);
    }
    model.bigShareCorrelation = pairs > 0 ? std::clamp(excess / pairs, 0.0, kMaxCorrelation) : 0.0;
    return model;
}

} // namespace

SettingCountModel FitCountModel(std::span<const RunCounts> runs)
{
    return { Fit(runs, true), Fit(runs, false) };
}
