#include "expected/expected_mixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kNaN = ExpectedPoint::kUndefined;

// A setting's figures at one g: 期待値 `medals` ± `halfWidth`, `games` per entry.
ExpectedPoint PointOf(std::int64_t entries, double medals, double halfWidth, double games)
{
    ExpectedPoint point;
    point.entries = entries;
    point.medals = medals;
    point.interval = { medals - halfWidth, medals + halfWidth };
    point.games = games;
    return point;
}

const std::array<ExpectedPoint, kMaxSetting> kPoints {
    PointOf(900, -50, 4, 370),
    PointOf(800, -15, 3, 350),
    PointOf(700, 20, 5, 340),
    PointOf(600, 55, 2, 300),
    PointOf(500, 85, 6, 300),
    PointOf(400, 115, 1, 260),
};

} // namespace

// Each case's figures follow from its weights by hand: Σ w R, Σ w G, half-width √(Σ w² h²)
// (the z of each setting's half-width and of the mixture's cancel), the fewest entries.
TEST(ExpectedMixture, MixesTheSettingsByTheirWeights)
{
    struct Case
    {
        const char* name;
        SettingChances weights;
        double medals;
        double halfWidth;
        double games;
        std::int64_t entries;
    };
    const Case cases[] = {
        { "one setting is that setting", { 0, 0, 1, 0, 0, 0 }, 20, 5, 340, 700 },
        { "weights are scaled to total 1", { 0, 0, 7, 0, 0, 0 }, 20, 5, 340, 700 },
        { "one to three", { 1, 0, 0, 0, 0, 3 }, 0.25 * -50 + 0.75 * 115,
            std::sqrt(0.0625 * 16 + 0.5625 * 1), 0.25 * 370 + 0.75 * 260, 400 },
        { "equal", { 2, 2, 2, 2, 2, 2 }, (-50 - 15 + 20 + 55 + 85 + 115) / 6.0,
            std::sqrt(16 + 9 + 25 + 4 + 36 + 1) / 6, (370 + 350 + 340 + 300 + 300 + 260) / 6.0,
            400 },
        { "the fewest entries among the weighted", { 0.5, 0.5, 0, 0, 0, 0 }, -32.5,
            std::sqrt(0.25 * 16 + 0.25 * 9), 360, 800 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpectedPoint mixed = MixExpected(kPoints, c.weights);
        EXPECT_NEAR(mixed.medals, c.medals, 1e-12);
        EXPECT_NEAR(mixed.interval.low, c.medals - c.halfWidth, 1e-12);
        EXPECT_NEAR(mixed.interval.high, c.medals + c.halfWidth, 1e-12);
        EXPECT_NEAR(mixed.games, c.games, 1e-12);
        EXPECT_EQ(mixed.entries, c.entries);
    }
}

// A setting without entries at g spoils the mixture only when it has weight.
TEST(ExpectedMixture, AnUndefinedSettingCountsOnlyWithWeight)
{
    std::array<ExpectedPoint, kMaxSetting> points = kPoints;
    points[0] = ExpectedPoint {};
    points[1] = PointOf(1, 30, kNaN, 200); // one run: a figure without an interval

    const ExpectedPoint without = MixExpected(points, { 0, 0, 1, 1, 0, 0 });
    EXPECT_DOUBLE_EQ(without.medals, 37.5);
    EXPECT_FALSE(std::isnan(without.interval.low));

    const ExpectedPoint empty = MixExpected(points, { 1, 0, 1, 1, 0, 0 });
    EXPECT_EQ(empty.entries, 0);
    EXPECT_TRUE(std::isnan(empty.medals) && std::isnan(empty.games));
    EXPECT_TRUE(std::isnan(empty.interval.low) && std::isnan(empty.interval.high));

    const ExpectedPoint thin = MixExpected(points, { 0, 1, 1, 0, 0, 0 });
    EXPECT_DOUBLE_EQ(thin.medals, 25);
    EXPECT_TRUE(std::isnan(thin.interval.low) && std::isnan(thin.interval.high));
}
