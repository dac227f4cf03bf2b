#include "machine/random_source.h"

#include <array>
#include <gtest/gtest.h>

TEST(RandomSource, KnownSequencesAfterSeeding)
{
    struct Case
    {
        std::uint32_t seed;
        std::array<std::int32_t, 5> numbers;
    };
    const Case cases[] = {
        { 0, { 346, 13854878, 1621890440, 816282396, 1778554774 } },
        { 1, { 1410184549, 672584604, 1915668986, 576821944, 167078712 } },
        { 12345, { 1220244142, 1374406965, 308141128, 1558318993, 598390725 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        RandomSource random;
        random.SeedRandom(c.seed);
        for (std::int32_t expected : c.numbers)
            EXPECT_EQ(random.NextRandom(), expected);
    }
}

TEST(RandomSource, SeedingKeepsTheHighHalfZeroAndStepsTheLowHalfOnce)
{
    RandomSource random;
    random.SeedRandom(0xffffffffu);
    EXPECT_EQ(random.state, static_cast<std::uint32_t>(0xffffffffu * 22695477u + 1u));
    // Reseeding replaces the whole state.
    random.NextRandom();
    random.SeedRandom(0);
    EXPECT_EQ(random.state, 1u);
}

TEST(RandomSource, NeverNegativeOverManyDraws)
{
    RandomSource random(0x80000000u);
    for (int i = 0; i < 100000; ++i)
        ASSERT_GE(random.NextRandom(), 0);
}
