#include "estimate/model_fit.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Small sets of runs whose fitted models can be worked out by hand.
TEST(ModelFit, FitsHandWorkedRuns)
{
    struct Case
    {
        const char* name;
        std::vector<RunCounts> runs; // big, reg, hazure
        CountModel withHazure;
        CountModel withoutHazure;
    };
    const Case cases[] = {
        // K = 4, 8 at h = 0 and 6, 14 at h = 1: mean 6 + 4h, squared residuals 4 and 16 so
        // variance 4 + 12h; without h, mean 8 and variance (16 + 0 + 4 + 36) / 4. Every run
        // splits half and half: share 0.5, no slopes, no correlation beyond the binomial.
        { "mean and variance on h", { { 2, 2, 0 }, { 4, 4, 0 }, { 3, 3, 1 }, { 7, 7, 1 } },
            { 6, 4, 4, 12, 0.5, 0, 0, 0 }, { 8, 0, 14, 0, 0.5, 0, 0, 0 } },
        // h never varies: its terms are 0. K = 2 for all; BIG 0, 2, 0, 2, 1, 1: share 0.5,
        // squared deviations 4 against a binomial 6 * 2 * 0.25 = 3, so the correlation is
        // (4 - 3) / (6 * 2 * 1 * 0.25) = 1/3.
        { "correlation",
            { { 0, 2, 0 }, { 2, 0, 0 }, { 0, 2, 0 }, { 2, 0, 0 }, { 1, 1, 0 }, { 1, 1, 0 } },
            { 2, 0, 0, 0, 0.5, 0, 0, 1.0 / 3 }, { 2, 0, 0, 0, 0.5, 0, 0, 1.0 / 3 } },
        // Share 1/2 at K = 2 and 3/4 at K = 4: the line 0.25 + 0.125 K fits exactly.
        { "share on K", { { 1, 1, 0 }, { 3, 1, 0 } }, { 3, 0, 1, 0, 0.25, 0.125, 0, 0 },
            { 3, 0, 1, 0, 0.25, 0.125, 0, 0 } },
        // Runs without a bonus say nothing about the share.
        { "no bonus", { { 0, 0, 0 }, { 0, 0, 1 } }, { 0, 0, 0, 0, 0.5, 0, 0, 0 },
            { 0, 0, 0, 0, 0.5, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingCountModel fitted = FitCountModel(c.runs);
        for (const auto& [got, want] : { std::pair { fitted.withHazure, c.withHazure },
                 std::pair { fitted.withoutHazure, c.withoutHazure } }) {
            EXPECT_NEAR(got.bonusMean, want.bonusMean, 1e-12);
            EXPECT_NEAR(got.bonusMeanPerHazure, want.bonusMeanPerHazure, 1e-12);
            EXPECT_NEAR(got.bonusVariance, want.bonusVariance, 1e-12);
            EXPECT_NEAR(got.bonusVariancePerHazure, want.bonusVariancePerHazure, 1e-12);
            EXPECT_NEAR(got.bigShare, want.bigShare, 1e-12);
            EXPECT_NEAR(got.bigSharePerBonus, want.bigSharePerBonus, 1e-12);
            EXPECT_NEAR(got.bigSharePerHazure, want.bigSharePerHazure, 1e-12);
            EXPECT_NEAR(got.bigShareCorrelation, want.bigShareCorrelation, 1e-12);
        }
    }
}

// Counts in the thousands (a long run) fit as well as small ones: the sums are centred.
TEST(ModelFit, KeepsItsDigitsForLargeCounts)
{
    std::vector<RunCounts> runs;
    for (std::int32_t i = 0; i < 1000; ++i) {
        const std::int32_t h = 100 + i % 5;
        const std::int32_t k = 3000 + 2 * h + (i % 2 == 0 ? 3 : -3);
        runs.push_back({ k / 2, k - k / 2, h });
    }
    const SettingCountModel fitted = FitCountModel(runs);
    EXPECT_NEAR(fitted.withHazure.bonusMean, 3000, 1e-6);
    EXPECT_NEAR(fitted.withHazure.bonusMeanPerHazure, 2, 1e-9);
    EXPECT_NEAR(fitted.withHazure.bonusVariance, 9, 0.05);
}

} // namespace
