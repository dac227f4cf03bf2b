#include "estimate/count_model.h"

#include "machine/codes.h"
#include "machine/table_weights.h"

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

// The small-role table is drawn with the low 16 bits of a number.
constexpr double kSmallRoleRange = 65536.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A mean this small counts as zero: the count is then 0 for certain (0 games).
constexpr double kZeroMean = 1e-12;
// A variance this close above the mean is Poisson: the negative binomial's size would lose
// its digits in the difference of two log-gamma values.
constexpr double kPoissonMargin = 1e-9;
// The BIG share stays inside (0, 1) and the beta-binomial's correlation below 1, so that every
// split of a count keeps a positive probability.
constexpr double kMinShare = 0.005;
constexpr double kMaxCorrelation = 0.5;

// Boost's log-gamma is thread-safe (glibc's lgamma writes the global signgam).
double LogGamma(double x) { return boost::math::lgamma(x); }

double LogChoose(std::int64_t n, std::int64_t k)
{
    return LogGamma(static_cast<double>(n) + 1) - LogGamma(static_cast<double>(k) + 1)
        - LogGamma(static_cast<double>(n - k) + 1);
}

double LogBeta(double a, double b) { return LogGamma(a) + LogGamma(b) - LogGamma(a + b); }

} // namespace

double HazureProbability(std::int32_t setting)
{
    assert(IsValidSetting(setting));
    return table_weights::kSmallRole[static_cast<std::size_t>(setting - 1)]
                                    [SmallRoleIndex(kRoleHazure)]
        / kSmallRoleRange;
}

double PoissonLogProbability(std::int64_t k, double mean)
{
    if (mean <= kZeroMean)
        return k == 0 ? 0.0 : -kInfinity;
    const auto x = static_cast<double>(k);
    return x * std::log(mean) - mean - LogGamma(x + 1);
}

double BinomialLogProbability(std::int64_t k, std::int64_t trials, double p)
{
    assert(k >= 0 && k <= trials && p > 0 && p < 1);
    return LogChoose(trials, k) + static_cast<double>(k) * std::log(p)
        + static_cast<double>(trials - k) * std::log1p(-p);
}

double KatzLogProbability(std::int64_t k, double mean, double variance)
{
    if (mean <= kZeroMean || variance <= mean * (1 + kPoissonMargin))
        return PoissonLogProbability(k, mean);
    // Negative binomial with size r = mean^2 / (variance - mean) and success chance mean /
    // variance: P(k) = Gamma(k + r) / (Gamma(r) k!) (mean/variance)^r (1 - mean/variance)^k.
    const double size = mean * mean / (variance - mean);
    const double p = mean / variance;
    const auto x = static_cast<double>(k);
    return LogGamma(x + size) - LogGamma(size) - LogGamma(x + 1) + size * std::log(p)
        + x * std::log1p(-p);
}

double BetaBinomialLogProbability(
    std::int64_t successes, std::int64_t trials, double share, double correlation)
{
    assert(successes >= 0 && successes <= trials);
    if (trials == 0)
        return 0.0;
    share = std::clamp(share, kMinShare, 1 - kMinShare);
    correlation = std::clamp(correlation, 0.0, kMaxCorrelation);
    const double choose = LogChoose(trials, successes);
    const auto s = static_cast<double>(successes);
    const auto f = static_cast<double>(trials - successes);
    if (correlation == 0)
        return choose + s * std::log(share) + f * std::log1p(-share);
    // Beta(a, b) mixing with a + b = 1/correlation - 1: the pairwise correlation of two trials
    // of one run is then `correlation`.
    const double total = 1 / correlation - 1;
    const double a = share * total;
    const double b = (1 - share) * total;
    return choose + LogBeta(s + a, f + b) - LogBeta(a, b);
}

double CountLogLikelihood(
    const SettingCountModel& model, std::int32_t setting, const ObservedCounts& counts)
{
    assert(counts.big >= 0 && counts.reg >= 0);
    const std::int64_t bonuses = std::int64_t { counts.big } + counts.reg;
    const CountModel& m = counts.hazureKnown ? model.withHazure : model.withoutHazure;
    const double h = counts.hazureKnown ? counts.hazure : 0.0;
    double log = 0;
    if (counts.hazureKnown) {
        const double shownGames = std::max(0.0, counts.games - model.withoutHazure.bonusMean);
        log += PoissonLogProbability(counts.hazure, HazureProbability(setting) * shownGames);
    }
    const double mean = m.bonusMean + m.bonusMeanPerHazure * h;
    const double variance = m.bonusVariance + m.bonusVariancePerHazure * h;
    log += KatzLogProbability(bonuses, mean, variance);
    const double share
        = m.bigShare + m.bigSharePerBonus * static_cast<double>(bonuses) + m.bigSharePerHazure * h;
    log += BetaBinomialLogProbability(counts.big, bonuses, share, m.bigShareCorrelation);
    return log;
}
