#include "estimate/setting_model.h"

#include <gtest/gtest.h>

namespace {

CountModel Filled(double base)
{
    return { base, base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7 };
}

// Two grid points a setting apart in every field, so that a field read from the wrong place
// or the wrong setting shows.
SettingModel TwoPointModel()
{
    SettingModel model;
    model.grid.resize(2);
    model.grid[0].games = 1000;
    model.grid[1].games = 3000;
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        const double offset = 100.0 * static_cast<double>(s);
        model.grid[0].settings[s] = { Filled(offset), Filled(offset + 50) };
        model.grid[1].settings[s] = { Filled(offset + 10), Filled(offset + 60) };
    }
    return model;
}

TEST(SettingModel, InterpolatesBetweenGridPointsAndScalesBeyondThem)
{
    const SettingModel model = TwoPointModel();
    struct Case
    {
        std::int32_t setting;
        std::int32_t games;
        CountModel withHazure;
    };
    const CountModel last = Filled(310);
    const Case cases[] = {
        { 4, 1000, Filled(300) }, // on a grid point
        { 4, 3000, Filled(310) },
        { 4, 1500, Filled(302.5) }, // a quarter of the way
        { 1, 2000, Filled(5) },
        { 4, 500, Filled(300) }, // before the first point: the first point
        // Twice the last point's games: counts and their variance doubled at h = 0, the per-hazure
        // terms and the share's level kept, its slopes and correlation halved.
        { 4, 6000,
            { 2 * last.bonusMean, last.bonusMeanPerHazure, 2 * last.bonusVariance,
                last.bonusVariancePerHazure, last.bigShare, last.bigSharePerBonus / 2,
                last.bigSharePerHazure / 2, last.bigShareCorrelation / 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.games);
        const SettingCountModel m = CountModelAt(model, c.setting, c.games);
        const CountModel& w = m.withHazure;
        const CountModel& e = c.withHazure;
        EXPECT_DOUBLE_EQ(w.bonusMean, e.bonusMean);
        EXPECT_DOUBLE_EQ(w.bonusMeanPerHazure, e.bonusMeanPerHazure);
        EXPECT_DOUBLE_EQ(w.bonusVariance, e.bonusVariance);
        EXPECT_DOUBLE_EQ(w.bonusVariancePerHazure, e.bonusVariancePerHazure);
        EXPECT_DOUBLE_EQ(w.bigShare, e.bigShare);
        EXPECT_DOUBLE_EQ(w.bigSharePerBonus, e.bigSharePerBonus);
        EXPECT_DOUBLE_EQ(w.bigSharePerHazure, e.bigSharePerHazure);
        EXPECT_DOUBLE_EQ(w.bigShareCorrelation, e.bigShareCorrelation);
        // The model without 純ハズレ moves the same way, 50 above.
        EXPECT_DOUBLE_EQ(
            m.withoutHazure.bonusMean - w.bonusMean, c.games > 3000 ? 50.0 * c.games / 3000 : 50.0);
    }
}

} // namespace
