#include "exact/exact_test_support.h"
#include "exact/stretch_hazure_law.h"
#include "exact/stretch_law.h"

#include <boost/math/distributions/binomial.hpp>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr std::size_t kBig = EndIndex(kBonusBig, false);
constexpr std::size_t kBigSent = EndIndex(kBonusBig, true);
constexpr std::size_t kReg = EndIndex(kBonusReg, false);
constexpr std::size_t kRegSent = EndIndex(kBonusReg, true);

#ifdef NDEBUG
constexpr std::int32_t kSettings[] = { 1, 2, 3, 4, 5, 6 };
#else
// An unoptimised build (the sanitizer build) computes a low and the highest setting only.
constexpr std::int32_t kSettings[] = { 1, 6 };
#endif

double Binomial(int games, double p, int k)
{
    if (k < 0 || k > games)
        return 0;
    return boost::math::pdf(boost::math::binomial(games, p), k);
}

// A stretch of two games from no RT: game 1 free, game 2 wins. 純ハズレ 1/4, リプレイ 1/2 (an RT
// starts after one with 1/2), else 1/4. A game that shows 純ハズレ shows no replay, so game 1
// starts no RT then: P(H = 1, sent) = 1/4 · 1/4, not 1/4 · P(sent) = 1/4 · 7/16.
TEST(StretchHazureLaw, HazureShutsOutTheReplayOfItsGame)
{
    ExactMachine machine = HandMachine();
    for (ExactMachine::Setting& s : machine.settings) {
        s.smallRole = { { 0, 0, 0, 32768, 16384 }, 65536 };
        s.countdown.fill({ { 1 }, 1 });
    }
    machine.zoneBase = { 2 };
    machine.rtLength = { { 320 }, 640 };
    const StretchHazureLaw law = ComputeStretchHazureLaws(machine, 1, 3).drawn[0];
    ASSERT_EQ(law.longest, 2);
    const auto zero = law.Counts(1, kBig);
    for (double p : zero)
        EXPECT_EQ(p, 0);
    struct Case
    {
        std::size_t end;
        int hazure;
        double chance;
    };
    const Case cases[] = {
        { kBigSent, 1, 1. / 16 / 2 },
        { kBig, 1, 3. / 16 / 2 },
        { kBigSent, 0, 3. / 8 / 2 },
        { kBig, 0, 3. / 8 / 2 },
        { kRegSent, 1, 1. / 16 / 2 },
        { kReg, 0, 3. / 8 / 2 },
        { kBig, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.end << " hazure " << c.hazure);
        EXPECT_NEAR(law.Counts(2, c.end)[static_cast<std::size_t>(c.hazure)], c.chance, 1e-16);
    }
    // Before game 1 nothing is shown; after it, 純ハズレ 1/4; after game 2 the stretch is over.
    EXPECT_EQ(law.Running(0)[0], 1);
    EXPECT_NEAR(law.Running(1)[0], 0.75, 1e-16);
    EXPECT_NEAR(law.Running(1)[1], 0.25, 1e-16);
    EXPECT_EQ(law.Running(2)[0] + law.Running(2)[1], 0);
    EXPECT_TRUE(law.Running(3).empty());
}

// Countdown 33: game 1 alone may start a state. BIG flag 1/4 (hit 1/2), 純ハズレ 1/4 (its state
// always). The BIG state's game shows its own role: 純ハズレ with 1/4. A 純ハズレ without a state
// needs the flag that missed (1/8 · 1/4); with no flag it starts the state, and its bonus comes
// 32 games later. Either way game 1 counts, and games 2..32 show 純ハズレ with 1/4 each:
// P(L = 33, H = k) = 7/32 B(31, k - 1) + 21/32 B(31, k).
TEST(StretchHazureLaw, EligibleGameShowsHazureOnlyWithAMissedFlagOrItsState)
{
    ExactMachine machine = HandMachine();
    for (ExactMachine::Setting& s : machine.settings) {
        s.smallRole = { { 0, 0, 0, 0, 16384 }, 65536 };
        s.bonusFlag = { { 16384, 0 }, 65536 };
    }
    machine.zoneBase = { 33 };
    machine.bigControl = { { 2048 }, 4096 };
    machine.hazureControl = { { 4096 }, 4096 };
    const std::int32_t maxCount = 40;
    const StretchHazureLaw law = ComputeStretchHazureLaws(machine, 1, maxCount).drawn[1];
    for (int k = 0; k <= maxCount + 1; ++k) {
        SCOPED_TRACE(k);
        const auto i = static_cast<std::size_t>(k);
        EXPECT_NEAR(law.Counts(2, kBig)[i], k == 0 ? 3. / 32 : k == 1 ? 1. / 32 : 0, 1e-16);
        EXPECT_EQ(law.Counts(2, kReg)[i], 0);
        const double late = 7. / 32 * Binomial(31, 0.25, k - 1) + 21. / 32 * Binomial(31, 0.25, k);
        EXPECT_NEAR(law.Counts(33, kBig)[i], late / 2, 1e-16);
        EXPECT_NEAR(law.Counts(33, kReg)[i], late / 2, 1e-16);
        EXPECT_EQ(law.Counts(33, kBigSent)[i] + law.Counts(33, kRegSent)[i], 0);
        // Game 1 shows 純ハズレ with 1/4 whatever happens; after game 2 the 33-game stretches
        // alone are running.
        EXPECT_NEAR(law.Running(1)[i], Binomial(1, 0.25, k), 1e-16);
        for (int g = 2; g <= 32; ++g)
            EXPECT_NEAR(law.Running(g)[i],
                7. / 32 * Binomial(g - 1, 0.25, k - 1) + 21. / 32 * Binomial(g - 1, 0.25, k), 1e-16)
                << "game " << g;
    }
    for (double p : law.Running(33))
        EXPECT_EQ(p, 0);
}

// Counts beyond the kept ones are not lost: they gather in the last entry. With one count kept,
// "more than 1" of the 33-game stretches above is everything but 0 and 1.
TEST(StretchHazureLaw, LargerCountsGatherInTheLastEntry)
{
    ExactMachine machine = HandMachine();
    for (ExactMachine::Setting& s : machine.settings)
        s.smallRole = { { 0, 0, 0, 0, 16384 }, 65536 };
    const StretchHazureLaw law = ComputeStretchHazureLaws(machine, 1, 1).drawn[0];
    ASSERT_EQ(law.Width(), 3u);
    const std::span<const double> counts = law.Counts(40, kBig);
    EXPECT_NEAR(counts[0], Binomial(39, 0.25, 0) / 2, 1e-16);
    EXPECT_NEAR(counts[1], Binomial(39, 0.25, 1) / 2, 1e-16);
    EXPECT_NEAR(counts[2], (1 - Binomial(39, 0.25, 0) - Binomial(39, 0.25, 1)) / 2, 1e-15);
    EXPECT_NEAR(law.Running(39)[2], 1 - Binomial(39, 0.25, 0) - Binomial(39, 0.25, 1), 1e-15);
}

// Summed over the counts, every law of the machine is its stretch law: the same chance of each
// length and end, and the same survival.
TEST(StretchHazureLaw, SumsToTheStretchLaw)
{
    const ExactMachine machine = ShippedExactMachine();
    for (const std::int32_t s : kSettings) {
        const StretchLaws plain = ComputeStretchLaws(machine, s);
        const StretchHazureLaws laws = ComputeStretchHazureLaws(machine, s, kMaxStretchHazure);
        for (const StretchStart start : { StretchStart { 0, 0 }, StretchStart { 1, 0 },
                 StretchStart { kMode3, 0 }, StretchStart { 1, 2 } }) {
            SCOPED_TRACE(testing::Message()
                << "setting " << s << " mode " << start.mode << " stock " << start.stock);
            const StretchLaw& expected = plain.Of(start);
            const StretchHazureLaw& law = laws.Of(start);
            double worst = 0;
            for (std::size_t g = 1; g <= expected.chance.size(); ++g) {
                const auto games = static_cast<std::int32_t>(g);
                for (std::size_t end = 0; end < kEndCount; ++end) {
                    double total = 0;
                    for (double p : law.Counts(games, end)) {
                        EXPECT_GE(p, 0);
                        total += p;
                    }
                    worst = std::max(worst, std::abs(total - expected.chance[g - 1][end]));
                }
                double running = 0;
                for (double p : law.Running(games))
                    running += p;
                worst = std::max(worst, std::abs(running - expected.survival[g]));
            }
            EXPECT_LT(worst, 1e-13);
        }
    }
}

// The machine's stretches show more than kMaxStretchHazure 純ハズレ with a chance below 1e-38:
// keeping that many counts loses nothing a double can hold.
TEST(StretchHazureLaw, ShippedCountsBeyondTheKeptOnesAreNegligible)
{
    const ExactMachine machine = ShippedExactMachine();
    for (const std::int32_t s : kSettings) {
        const StretchHazureLaws laws = ComputeStretchHazureLaws(machine, s, kMaxStretchHazure);
        for (std::size_t m = 0; m <= static_cast<std::size_t>(kModeCount); ++m) {
            const StretchHazureLaw& law = m < laws.drawn.size() ? laws.drawn[m] : laws.stocked;
            const std::size_t more = law.Width() - 1;
            double beyond = 0;
            double running = 0;
            for (std::int32_t g = 1; g <= law.longest; ++g) {
                for (std::size_t end = 0; end < kEndCount; ++end)
                    beyond += law.Counts(g, end)[more];
                running = std::max(running, law.Running(g)[more]);
            }
            SCOPED_TRACE(testing::Message() << "setting " << s << " law " << m);
            EXPECT_LT(beyond, 1e-38);
            EXPECT_LT(running, 1e-38);
        }
    }
}

} // namespace
