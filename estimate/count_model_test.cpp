#include "estimate/count_model.h"
#include "estimate/count_runs.h"
#include "runs/stream_layout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Moments
{
    double total = 0;
    double mean = 0;
    double variance = 0;
};

template <class LogProbability>
Moments MomentsOf(std::int64_t last, LogProbability logProbability)
{
    Moments m;
    double square = 0;
    for (std::int64_t k = 0; k <= last; ++k) {
        const double p = std::exp(logProbability(k));
        m.total += p;
        m.mean += p * static_cast<double>(k);
        square += p * static_cast<double>(k) * static_cast<double>(k);
    }
    m.variance = square - m.mean * m.mean;
    return m;
}

TEST(CountModel, KatzLawHasTheStatedMoments)
{
    struct Case
    {
        double mean;
        double variance;
        double expectedVariance; // at or below the mean the law is Poisson
    };
    const Case cases[] = {
        { 3.0, 7.5, 7.5 }, // negative binomial, size 2
        { 40.0, 95.0, 95.0 }, // a long run's spread
        { 0.4, 0.4, 0.4 }, // Poisson
        { 5.0, 4.0, 5.0 }, // below the mean: Poisson with the mean
        { 2.0, 2.0 + 1e-12, 2.0 }, // a hair above the mean: still a proper law
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mean << " " << c.variance);
        const Moments m = MomentsOf(
            2000, [&](std::int64_t k) { return KatzLogProbability(k, c.mean, c.variance); });
        EXPECT_NEAR(m.total, 1.0, 1e-9);
        EXPECT_NEAR(m.mean, c.mean, 1e-7);
        EXPECT_NEAR(m.variance, c.expectedVariance, 1e-6);
    }
}

TEST(CountModel, BetaBinomialHasTheStatedMoments)
{
    struct Case
    {
        std::int64_t trials;
        double share;
        double correlation;
    };
    const Case cases[] = {
        { 10, 0.6, 0.05 },
        { 40, 0.55, 0.005 },
        { 7, 0.3, 0.0 }, // binomial
        { 1, 0.62, 0.2 }, // one trial: Bernoulli whatever the correlation
        { 12, 0.5, 0.4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trials << " " << c.share << " " << c.correlation);
        const Moments m = MomentsOf(c.trials, [&](std::int64_t k) {
            return BetaBinomialLogProbability(k, c.trials, c.share, c.correlation);
        });
        const auto n = static_cast<double>(c.trials);
        EXPECT_NEAR(m.total, 1.0, 1e-9);
        EXPECT_NEAR(m.mean, n * c.share, 1e-9);
        EXPECT_NEAR(m.variance, n * c.share * (1 - c.share) * (1 + (n - 1) * c.correlation), 1e-8);
    }
}

TEST(CountModel, ZeroTrialsAndZeroMeanAreCertain)
{
    EXPECT_EQ(BetaBinomialLogProbability(0, 0, 0.6, 0.1), 0.0);
    EXPECT_EQ(KatzLogProbability(0, 0.0, 0.0), 0.0);
    EXPECT_EQ(KatzLogProbability(1, 0.0, 0.0), -std::numeric_limits<double>::infinity());
}

// The 純ハズレ a run shows: Poisson with mean p (games - E[K]), because the small role is drawn
// in every normal game with the setting's weight and only the games without a bonus show it.
// Checked on the machine's runs for every setting: the mean within four standard errors, and
// a variance that a Poisson law allows.
TEST(CountModel, HazureCountFollowsItsLawOnTheMachine)
{
    constexpr std::int32_t kRuns = 1500;
    constexpr std::int32_t kGames = 4000;
    CountRunsRequest request;
    request.seed = 77;
    request.firstRun = 0;
    request.runs = kRuns;
    request.plan.kind = SettingPlan::Kind::All;
    request.games = kGames;
    request.checkpoints = { kGames };
    request.threads = 2;
    RunsControl control;
    const auto counted = CountRuns(request, control);
    ASSERT_TRUE(counted);
    for (std::int32_t setting = 1; setting <= 6; ++setting) {
        SCOPED_TRACE(setting);
        double hazure = 0;
        double square = 0;
        double bonuses = 0;
        for (std::size_t row = 0; row < counted->Rows(); ++row) {
            if (counted->settings[row] != setting)
                continue;
            const RunCounts& c = counted->At(row, 0);
            hazure += c.hazure;
            square += static_cast<double>(c.hazure) * c.hazure;
            bonuses += c.big + c.reg;
        }
        const double mean = hazure / kRuns;
        const double variance = square / kRuns - mean * mean;
        const double expected = HazureProbability(setting) * (kGames - bonuses / kRuns);
        EXPECT_NEAR(mean, expected, 4 * std::sqrt(expected / kRuns));
        EXPECT_NEAR(variance / expected, 1.0, 0.15);
    }
}

TEST(CountModel, LikelihoodAddsTheHazureFactorOnlyWhenCounted)
{
    SettingCountModel model;
    model.withHazure = { 10.0, 1.5, 20.0, 1.0, 0.55, 0.002, -0.004, 0.01 };
    model.withoutHazure = { 14.0, 0.0, 30.0, 0.0, 0.52, 0.003, 0.0, 0.02 };
    const ObservedCounts counted { 5000, 9, 6, true, 3 };
    const ObservedCounts uncounted { 5000, 9, 6, false, 0 };
    const double lambda = HazureProbability(4) * (5000 - 14.0);
    EXPECT_NEAR(CountLogLikelihood(model, 4, counted),
        PoissonLogProbability(3, lambda) + KatzLogProbability(15, 14.5, 23.0)
            + BetaBinomialLogProbability(9, 15, 0.55 + 0.03 - 0.012, 0.01),
        1e-12);
    EXPECT_NEAR(CountLogLikelihood(model, 4, uncounted),
        KatzLogProbability(15, 14.0, 30.0) + BetaBinomialLogProbability(9, 15, 0.565, 0.02), 1e-12);
}

} // namespace
