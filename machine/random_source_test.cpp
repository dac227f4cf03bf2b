/*
 * Pins RandomSource to fixed output sequences and checks three properties. Seeding sets only the
 * low half, draws are never negative, and Jump matches stepping NextRandom one call at a time,
 * including jumps that wrap past 2^64.
 */
#include "machine/random_source.h"

#include <array>
#include <gtest/gtest.h>

// Seed 0 gives state 1; one step makes it 346 * 2^32 + 20022, whose high half, 346, is the first
// number.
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
    // 0xffffffff * 22695477 + 1 wraps in 32 bits, and the whole state equals that value, so its
    // high half is zero.
    EXPECT_EQ(random.state, static_cast<std::uint32_t>(0xffffffffu * 22695477u + 1u));
    // Reseeding replaces the whole state.
    random.NextRandom();
    // Seed 0 gives a state of exactly 1, whatever the draw before it left.
    random.SeedRandom(0);
    EXPECT_EQ(random.state, 1u);
}

TEST(RandomSource, NeverNegativeOverManyDraws)
{
    // A seed with the top bit set; NextRandom masks bit 31 of the high half, so no draw can fall
    // below zero.
    RandomSource random(0x80000000u);
    for (int i = 0; i < 100000; ++i)
        ASSERT_GE(random.NextRandom(), 0);
}

TEST(RandomSource, JumpEqualsThatManySteps)
{
    // Zero, small counts, and values near powers of two exercise each bit path of the squaring
    // loop; the next draw must match as well.
    const std::uint64_t cases[] = { 0, 1, 2, 3, 4, 7, 1000, 65537, 123456, 999983 };
    for (std::uint32_t seed : { 0u, 1u, 0x9e3779b9u }) {
        for (std::uint64_t steps : cases) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", steps " << steps);
            RandomSource stepped(seed);
            for (std::uint64_t i = 0; i < steps; ++i)
                stepped.NextRandom();
            RandomSource jumped(seed);
            jumped.Jump(steps);
            EXPECT_EQ(jumped.state, stepped.state);
            EXPECT_EQ(jumped.NextRandom(), stepped.NextRandom());
        }
    }
}

TEST(RandomSource, LongJumpsComposeAndWrapAroundThePeriod)
{
    // Twenty jumps of 2^40 must each equal one jump of i * 2^40, so jumps compose.
    constexpr std::uint64_t kStride = std::uint64_t { 1 } << 40;
    RandomSource repeated(7);
    for (std::uint64_t i = 1; i <= 20; ++i) {
        repeated.Jump(kStride);
        RandomSource direct(7);
        direct.Jump(i * kStride);
        ASSERT_EQ(direct.state, repeated.state) << i;
    }
    // Jumps add up modulo the period 2^64, and the full period returns to the start.
    RandomSource split(7);
    // The three jumps total 2^64 steps, which is 0 modulo 2^64, so the state returns to seed 7's.
    split.Jump(0xdeadbeefcafeull);
    split.Jump(~std::uint64_t { 0 } - 0xdeadbeefcafeull);
    split.Jump(1);
    EXPECT_EQ(split.state, RandomSource(7).state);
}
